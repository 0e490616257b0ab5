#pragma once

#include <QPointer>
#include <QString>

#include "exchange/report.h"
#include "platform/dialogs.h"
#include "platform/status.h"

class QPrinter;
class QPrintDialog;
class QPrintPreviewDialog;
class QWidget;

namespace vtsk {

// Prints reports on the program's one printer, which the caller owns and
// passes in (the frame keeps it for the program's life, so the choices made
// in "Print Setup ..." hold for every report).
class ReportPrinter {
 public:
  ReportPrinter(QPrinter& printer, Dialogs& dialogs) : printer_(printer), dialogs_(dialogs) {}

  // Opens the print preview of `report` (a non-modal window that deletes
  // itself when closed); the user prints or closes from there. A report
  // without lines shows "Nothing to Preview." instead and returns nullptr.
  QPrintPreviewDialog* Preview(const Report& report, QWidget* parent = nullptr);

  // "Print Setup ...": the printer dialog over the program's printer, opened
  // with open(); what the user chooses stays in the printer.
  QPrintDialog* Setup(QWidget* parent = nullptr);

  QPrinter& printer() { return printer_; }

 private:
  QPrinter& printer_;
  Dialogs& dialogs_;
};

// Writes `report` as a PDF file at `path` (A4), through the same painter as
// printing. `pages` (optional) receives the number of pages.
Status WriteReportPdf(const Report& report, const QString& path, int* pages = nullptr);

}  // namespace vtsk
