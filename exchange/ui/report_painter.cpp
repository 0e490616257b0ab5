#include "exchange/ui/report_painter.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <vector>

#include "exchange/report.h"
#include "exchange/report_pages.h"

namespace vtsk {
namespace {

constexpr double kBodyPoints = 10;
constexpr double kHeadingPoints = 12;

QString Text(const std::string& s) { return QString::fromStdString(s); }

bool HasColumnHeadings(const Report& report) {
  return std::any_of(report.columns.begin(), report.columns.end(),
                     [](const ReportColumn& c) { return !c.heading.empty(); });
}

// Left edges of the columns, in device pixels, plus the right edge of the
// last. Widths in characters become pixels by the font's average character,
// scaled down together when the line is wider than the page.
std::vector<int> ColumnEdges(const Report& report, const QFontMetrics& metrics, int page_width) {
  const int char_width = std::max(1, metrics.averageCharWidth());
  std::vector<double> widths;
  double total = 0;
  for (const ReportColumn& c : report.columns) {
    widths.push_back(std::max(1, c.width) * static_cast<double>(char_width));
    total += widths.back();
  }
  const double scale = total > page_width ? page_width / total : 1.0;
  std::vector<int> edges{0};
  if (report.columns.empty()) {   // lines without columns: one cell across the page
    edges.push_back(page_width);
    return edges;
  }
  double x = 0;
  for (double w : widths) {
    x += w * scale;
    edges.push_back(static_cast<int>(x));
  }
  edges.back() = page_width;   // the last column takes the rest
  return edges;
}

}  // namespace

int PaintReport(const Report& report, QPagedPaintDevice& device) {
  QPainter painter;
  if (!painter.begin(&device)) return 0;

  QFont body = report.fixed_pitch ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont();
  body.setPointSizeF(kBodyPoints);
  QFont bold = body;
  bold.setBold(true);
  QFont heading;
  heading.setPointSizeF(kHeadingPoints);
  heading.setBold(true);
  const QFontMetrics body_metrics(body, &device);
  const QFontMetrics heading_metrics(heading, &device);

  const int width = device.width();
  const int line = body_metrics.lineSpacing();
  const bool column_headings = HasColumnHeadings(report);
  const int header_height =
      heading_metrics.lineSpacing() + line / 2 + (column_headings ? line + line / 2 : 0);
  const int footer_height = line + line / 2;
  const int lines_per_page =
      LinesPerPage({device.height(), header_height, footer_height, line});
  const std::vector<int> edges = ColumnEdges(report, body_metrics, width);
  const int gap = body_metrics.averageCharWidth();

  auto draw_cells = [&](int y, const auto& cell_text, std::size_t cells) {
    for (std::size_t c = 0; c < cells && c + 1 < edges.size(); ++c) {
      const int cell_width = std::max(0, edges[c + 1] - edges[c] - (c + 2 < edges.size() ? gap : 0));
      const QString text = body_metrics.elidedText(cell_text(c), Qt::ElideRight, cell_width);
      painter.drawText(QRect(edges[c], y, cell_width, line), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
  };

  const std::vector<PageLines> pages = PaginateReport(report.lines.size(), lines_per_page);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    if (p > 0 && !device.newPage()) return static_cast<int>(p);
    int y = 0;
    painter.setFont(heading);
    painter.drawText(QRect(0, y, width, heading_metrics.lineSpacing()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     heading_metrics.elidedText(Text(report.heading), Qt::ElideRight, width));
    y += heading_metrics.lineSpacing() + line / 2;
    if (column_headings) {
      painter.setFont(bold);
      draw_cells(y, [&](std::size_t c) { return Text(report.columns[c].heading); },
                 report.columns.size());
      y += line;
      painter.drawLine(0, y + line / 4, width, y + line / 4);
      y += line / 2;
    }
    painter.setFont(body);
    for (std::size_t i = pages[p].first; i < pages[p].first + pages[p].count; ++i) {
      const std::vector<std::string>& cells = report.lines[i];
      draw_cells(y, [&](std::size_t c) { return Text(cells[c]); }, cells.size());
      y += line;
    }
    painter.drawText(QRect(0, device.height() - line, width, line), Qt::AlignHCenter | Qt::AlignVCenter,
                     Text(PageFooterText(static_cast<int>(p) + 1)));
  }
  painter.end();
  return static_cast<int>(pages.size());
}

}  // namespace vtsk
