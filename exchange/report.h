#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace vtsk {

// A printed report, independent of any printer: what goes on each page is
// decided by the renderer from the page's size (report_pages.h).
struct ReportColumn {
  std::string heading;  // "" for none
  int width = 0;        // in characters of the report's font
};

struct Report {
  std::string heading;                          // at the top of every page
  std::vector<ReportColumn> columns;            // one entry per cell of a line
  std::vector<std::vector<std::string>> lines;  // one cell per column
  bool fixed_pitch = false;                     // lines set in a fixed-pitch font
};

// The footer of page `page` (counted from 1): "Page 3".
std::string PageFooterText(int page);

// The box a report without lines shows instead of opening the preview
// ("Nothing to Preview.") or printing ("Nothing to Print."), both captioned
// "NOTE..."; nothing when there are lines.
std::optional<MessageBoxRequest> NothingToReport(const Report& report, bool preview);

// A report whose lines are the given texts, one cell each: how a text file
// (the key list, the event log) is printed.
Report TextReport(std::string heading, const std::vector<std::string>& lines);

}  // namespace vtsk
