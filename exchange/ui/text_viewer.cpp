#include "exchange/ui/text_viewer.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "exchange/report.h"
#include "exchange/ui/find_window.h"
#include "exchange/ui/report_printer.h"

namespace vtsk {

TextViewer::TextViewer(const QString& title, std::vector<std::string> lines, Dialogs& dialogs,
                       ReportPrinter& printer, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), printer_(printer) {
  setWindowTitle(title);
  setAttribute(Qt::WA_DeleteOnClose);

  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("Lines"));
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  list_->setUniformItemSizes(true);   // long logs: no per-row measuring
  list_->setSelectionMode(QAbstractItemView::SingleSelection);

  auto button = [this](const char* caption, const char* name) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromUtf8(name));
    b->setAutoDefault(false);
    return b;
  };
  QPushButton* print = button("&Print", "Print");
  QPushButton* find = button("&Find...", "Find");
  QPushButton* next = button("Find Next", "FindNext");
  QPushButton* close = button("&Close", "Close");
  connect(print, &QPushButton::clicked, this, [this] { Print(); });
  connect(find, &QPushButton::clicked, this, [this] { OpenFind(); });
  connect(next, &QPushButton::clicked, this, [this] { FindNext(); });
  connect(close, &QPushButton::clicked, this, &QWidget::close);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {print, find, next}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  resize(640, 480);

  SetLines(std::move(lines));
}

void TextViewer::SetLines(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  list_->clear();
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(lines_.size()));
  for (const std::string& line : lines_) texts << QString::fromStdString(line);
  list_->addItems(texts);
  list_->setCurrentRow(-1);
}

std::optional<std::size_t> TextViewer::CurrentLine() const {
  const int row = list_->currentRow();
  if (row < 0) return std::nullopt;
  return static_cast<std::size_t>(row);
}

void TextViewer::OpenFind() {
  auto* window = new FindWindow(find_, this);
  connect(window, &QDialog::accepted, this, [this, window] {
    find_ = window->Options();
    FindNext();
  });
  window->open();
}

void TextViewer::FindNext() {
  if (find_.what.empty()) {
    OpenFind();
    return;
  }
  // The questions may run an event loop in which this window is closed.
  QPointer<TextViewer> alive(this);
  const std::optional<std::size_t> found = FindLine(lines_, CurrentLine(), find_, dialogs_);
  if (!alive || !found) return;
  list_->setCurrentRow(static_cast<int>(*found));
  list_->scrollToItem(list_->currentItem(), QAbstractItemView::PositionAtCenter);
}

void TextViewer::Print() {
  printer_.Preview(TextReport(windowTitle().toStdString(), lines_), this);
}

}  // namespace vtsk
