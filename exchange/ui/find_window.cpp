#include "exchange/ui/find_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "script/text_fields.h"

namespace vtsk {

FindWindow::FindWindow(const FindOptions& start, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SearchingText"));
  setWindowTitle(QStringLiteral("Searching Text..."));
  setAttribute(Qt::WA_DeleteOnClose);

  auto* label = new QLabel(QStringLiteral("Find What:"), this);
  what_ = new QLineEdit(QString::fromStdString(start.what), this);
  what_->setObjectName(QStringLiteral("FindWhat"));
  // maxLength counts UTF-16 units; the cut by characters happens in Options().
  what_->setMaxLength(2 * kFindWhatWidth);
  label->setBuddy(what_);
  whole_word_ = new QCheckBox(QStringLiteral("Match &Whole Word Only"), this);
  whole_word_->setObjectName(QStringLiteral("WholeWord"));
  whole_word_->setChecked(start.whole_word);
  match_case_ = new QCheckBox(QStringLiteral("Match &Case"), this);
  match_case_->setObjectName(QStringLiteral("MatchCase"));
  match_case_->setChecked(start.match_case);

  auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
  up_ = new QRadioButton(QStringLiteral("Up"), direction);
  up_->setObjectName(QStringLiteral("Up"));
  down_ = new QRadioButton(QStringLiteral("Down"), direction);
  down_->setObjectName(QStringLiteral("Down"));
  (start.up ? up_ : down_)->setChecked(true);
  auto* direction_layout = new QHBoxLayout(direction);
  direction_layout->addWidget(up_);
  direction_layout->addWidget(down_);

  auto* find = new QPushButton(QStringLiteral("Find"), this);
  find->setObjectName(QStringLiteral("FindButton"));
  find->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("Cancel"));
  connect(find, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* what_row = new QHBoxLayout;
  what_row->addWidget(label);
  what_row->addWidget(what_);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(find);
  buttons->addWidget(cancel);
  buttons->addStretch();
  auto* left = new QVBoxLayout;
  left->addLayout(what_row);
  left->addWidget(whole_word_);
  left->addWidget(match_case_);
  left->addWidget(direction);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(buttons);
}

FindOptions FindWindow::Options() const {
  FindOptions options;
  options.what = CutToWidth(what_->text().toStdString(), kFindWhatWidth);
  options.whole_word = whole_word_->isChecked();
  options.match_case = match_case_->isChecked();
  options.up = up_->isChecked();
  return options;
}

}  // namespace vtsk
