#pragma once

class QPagedPaintDevice;

namespace vtsk {

struct Report;

// Paints `report` on `device` (a QPrinter for printing and the preview, a
// QPdfWriter for PDF files): the heading and column headings at the top of
// every page, the lines, "Page N" centred at the bottom. Starts a new page
// on the device for each page after the first. Returns the number of pages
// painted; 0 when the device cannot be painted on.
int PaintReport(const Report& report, QPagedPaintDevice& device);

}  // namespace vtsk
