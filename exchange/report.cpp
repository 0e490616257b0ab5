/*
 * Small helpers for printed reports: the page footer, the box shown in place of an empty report,
 * and a report built from plain text lines.
 */
#include "exchange/report.h"

namespace vtsk {

std::string PageFooterText(int page) { return "Page " + std::to_string(page); }

std::optional<MessageBoxRequest> NothingToReport(const Report& report, bool preview) {
  if (!report.lines.empty()) return std::nullopt;
  return MessageBoxRequest{preview ? "Nothing to Preview." : "Nothing to Print.", "NOTE...",
                           DialogIcon::kInformation, kButtonOk, kButtonOk};
}

Report TextReport(std::string heading, const std::vector<std::string>& lines) {
  Report report;
  report.heading = std::move(heading);
  // One column, 255 characters wide and without a heading, so each text becomes a line's only
  // cell.
  report.columns = {{"", 255}};
  report.fixed_pitch = true;
  report.lines.reserve(lines.size());
  for (const std::string& line : lines) report.lines.push_back({line});
  return report;
}

}  // namespace vtsk
