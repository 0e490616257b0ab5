#pragma once

#include <cstddef>
#include <vector>

namespace vtsk {

// Which lines go on which page, from the page's height and the heights of
// the parts every page repeats; all in one unit (device pixels).
struct PageSpace {
  int page_height = 0;
  int header_height = 0;  // heading and column headings
  int footer_height = 0;  // the page number
  int line_height = 1;
};

// Lines that fit between header and footer; at least 1, so that a page too
// small for its header still makes progress.
int LinesPerPage(const PageSpace& space);

struct PageLines {
  std::size_t first = 0;
  std::size_t count = 0;
  friend bool operator==(const PageLines&, const PageLines&) = default;
};

// The pages of a report of `line_count` lines; a report without lines still
// has one page (its heading).
std::vector<PageLines> PaginateReport(std::size_t line_count, int lines_per_page);

}  // namespace vtsk
