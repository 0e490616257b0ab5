/*
 * Splits a report's lines into pages: LinesPerPage finds how many lines fit on one page, and
 * PaginateReport cuts the line list into runs of that size.
 */
#include "exchange/report_pages.h"

#include <algorithm>

namespace vtsk {

int LinesPerPage(const PageSpace& space) {
  const int room = space.page_height - space.header_height - space.footer_height;
  if (space.line_height <= 0) return 1;
  return std::max(1, room / space.line_height);
}

std::vector<PageLines> PaginateReport(std::size_t line_count, int lines_per_page) {
  const std::size_t per_page = static_cast<std::size_t>(std::max(1, lines_per_page));
  std::vector<PageLines> pages;
  for (std::size_t first = 0; first < line_count; first += per_page)
    pages.push_back({first, std::min(per_page, line_count - first)});
  if (pages.empty()) pages.push_back({0, 0});
  return pages;
}

}  // namespace vtsk
