#include "exchange/ui/report_printer.h"

#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <memory>

#include "exchange/ui/report_painter.h"

namespace vtsk {

QPrintPreviewDialog* ReportPrinter::Preview(const Report& report, QWidget* parent) {
  if (auto nothing = NothingToReport(report, /*preview=*/true)) {
    dialogs_.Show(*nothing);
    return nullptr;
  }
  auto* preview = new QPrintPreviewDialog(&printer_, parent);
  preview->setObjectName(QStringLiteral("ReportPreview"));
  preview->setAttribute(Qt::WA_DeleteOnClose);
  preview->setWindowTitle(QString::fromStdString(report.heading));
  // The preview repaints whenever the user changes the page set-up.
  auto kept = std::make_shared<const Report>(report);
  QObject::connect(preview, &QPrintPreviewDialog::paintRequested, preview,
                   [kept](QPrinter* printer) { PaintReport(*kept, *printer); });
  preview->setWindowModality(Qt::NonModal);
  preview->show();
  return preview;
}

QPrintDialog* ReportPrinter::Setup(QWidget* parent) {
  auto* dialog = new QPrintDialog(&printer_, parent);
  dialog->setObjectName(QStringLiteral("PrintSetup"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
  return dialog;
}

Status WriteReportPdf(const Report& report, const QString& path, int* pages) {
  QPdfWriter writer(path);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setTitle(QString::fromStdString(report.heading));
  const int painted = PaintReport(report, writer);
  if (pages) *pages = painted;
  if (painted == 0)
    return Status::Error(ErrorCode::kOther, "Could not write " + path.toStdString());
  return {};
}

}  // namespace vtsk
