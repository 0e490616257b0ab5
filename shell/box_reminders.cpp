#include "shell/box_reminders.h"

#include <QMessageBox>

#include "platform/qt/qt_dialogs.h"

namespace vtsk {

void BoxReminders::Open(const Reminder& reminder) {
  auto* box = new QMessageBox(QMessageBox::Information, QString::fromStdString(reminder.title),
                              BoxText(reminder.text.empty() ? reminder.title : reminder.text),
                              QMessageBox::Ok);
  box->setObjectName(QStringLiteral("Reminder"));
  box->setTextFormat(Qt::PlainText);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  ++open_;
  QObject::connect(box, &QObject::destroyed, &context_, [this] { --open_; });
  registry_.Add(box);
  // show(), not open(): open() makes a box without a parent modal to the
  // whole program.
  box->show();
}

}  // namespace vtsk
