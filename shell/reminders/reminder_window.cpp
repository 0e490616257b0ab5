/*
 * A top-level window showing one reminder, with Snooze, to-do, a disabled Reply in the reply
 * variant, and Close. The constructor names and sizes the window by variant and starts a
 * one-second timer that feeds RepeatAlarm. Present restores the saved place for the ordinary
 * variant and raises the window. closeEvent stops the timer and saves the place, and
 * WA_DeleteOnClose then deletes the window. Snooze and to-do write through the store and report
 * any failure through Dialogs, keeping the window open so the user can try again.
 */
#include "shell/reminders/reminder_window.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include "engine/calendar.h"
#include "engine/engine_text.h"
#include "engine/snooze.h"
#include "engine/todo_from_reminder.h"
#include "shell/reminders/reminder_placement.h"

namespace vtsk {
namespace {

constexpr int kTickMs = 1000;

// Sizes in dialog units: a quarter of the average character width across,
// an eighth of the line height down.
QSize DialogUnits(const QWidget& w, int x, int y) {
  // For example, an average width of 8 and a height of 16 turn (195, 105) into 195*8/4 = 390 by
  // 105*16/8 = 210 pixels. Integer division truncates the result.
  const QFontMetrics fm(w.font());
  return {x * fm.averageCharWidth() / 4, y * fm.height() / 8};
}

QString Trimmed(std::string_view text) {
  return QString::fromStdString(std::string(engine_text::TrimRight(text)));
}

// Lines in stored texts may end in CR LF or a lone CR.
QString DisplayText(std::string_view text) {
  QString shown = Trimmed(text);
  // CR LF is replaced before a lone CR, so each line break becomes exactly one "\n".
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

QPushButton* AddButton(QWidget* parent, QBoxLayout* row, const QString& caption,
                       const QString& name, QStyle::StandardPixmap icon) {
  auto* button = new QPushButton(parent->style()->standardIcon(icon), caption, parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  row->addWidget(button);
  return button;
}

}  // namespace

MessageBoxRequest ReminderInsertError(const Status& status) {
  // The request takes text first, then caption. For a status text "disk full", the text ends
  // "Error: disk full.".
  return {"An error was experienced during the update of record.  Error: " + status.text() + ".",
          "Record Insert Error", DialogIcon::kExclamation, kButtonOk, kButtonOk};
}

ReminderWindow::ReminderWindow(Reminder reminder, ReminderVariant variant,
                               const ReminderWindowSeams& seams)
    : QWidget(nullptr, Qt::Window),
      reminder_(std::move(reminder)),
      variant_(variant),
      seams_(seams),
      alarm_(reminder_.alarm_file, seams.settings.Get<RepeatAlarmInterval>(),
             CurrentMoment(seams.clock)),
      timer_(new QTimer(this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  // The kWindow name equals kPlacementName, the name its place is kept under.
  setObjectName(variant_ == ReminderVariant::kReplyWindow
                    ? QStringLiteral("ShowMessageWithReplyPath")
                : variant_ == ReminderVariant::kModalWindow ? QStringLiteral("ShowModalMessage")
                                                            : QStringLiteral("ShowMessage"));
  const QString title = Trimmed(reminder_.title);
  setWindowTitle(title.isEmpty() ? QStringLiteral("Vantaskel") : title);
  if (variant_ != ReminderVariant::kWindow) setWindowFlag(Qt::WindowStaysOnTopHint);
  BuildContents();

  const bool reply = variant_ == ReminderVariant::kReplyWindow;
  // The buttons' captions decide when the font makes them wider than the
  // window's usual size.
  const QSize usual = DialogUnits(*this, reply ? 223 : 195, 105);
  // Width is the larger of the usual width and the layout's hint, so long captions still fit.
  // Height is always the usual height.
  resize(std::max(usual.width(), sizeHint().width()), usual.height());
  setMinimumSize(DialogUnits(*this, 50, 50));

  timer_->setObjectName(QStringLiteral("RepeatAlarmTimer"));
  timer_->setInterval(kTickMs);
  connect(timer_, &QTimer::timeout, this, &ReminderWindow::OnTimer);
  // The timer runs from construction, before Present shows the window, until closeEvent stops it.
  timer_->start();
}

void ReminderWindow::BuildContents() {
  auto* layout = new QVBoxLayout(this);

  auto* panel = new QFrame(this);
  panel->setFrameShape(QFrame::StyledPanel);
  auto* panel_layout = new QVBoxLayout(panel);
  auto* title = new QLineEdit(Trimmed(reminder_.title), panel);
  title->setObjectName(QStringLiteral("Title"));
  title->setReadOnly(true);
  // Shows the start of a title too long for the field.
  title->setCursorPosition(0);
  panel_layout->addWidget(title);
  auto* text = new QPlainTextEdit(DisplayText(reminder_.text), panel);
  text->setObjectName(QStringLiteral("Message"));
  text->setReadOnly(true);
  text->setToolTip(QStringLiteral("Message to display"));
  panel_layout->addWidget(text, 1);
  layout->addWidget(panel, 1);

  const bool reply = variant_ == ReminderVariant::kReplyWindow;
  auto* row = new QHBoxLayout;
  QPushButton* snooze = AddButton(this, row, QStringLiteral("&Snooze"), QStringLiteral("Snooze"),
                                  QStyle::SP_BrowserReload);
  QPushButton* to_do =
      AddButton(this, row, reply ? QStringLiteral("&To Do") : QStringLiteral("&Add to To Do List"),
                QStringLiteral("AddToDo"), QStyle::SP_ArrowForward);
  if (reply) {
    // Replying opens the quick-add window, which this program does not
    // have yet: the button is there, but cannot be pressed.
    QPushButton* answer = AddButton(this, row, QStringLiteral("&Reply"), QStringLiteral("Reply"),
                                    QStyle::SP_FileDialogNewFolder);
    answer->setEnabled(false);
  }
  // The stretch pushes Close to the far end of the row.
  row->addStretch(1);
  QPushButton* close_button = AddButton(this, row, QStringLiteral("Cl&ose"),
                                        QStringLiteral("Close"), QStyle::SP_DialogCloseButton);
  layout->addLayout(row);

  connect(snooze, &QPushButton::clicked, this, &ReminderWindow::OnSnooze);
  connect(to_do, &QPushButton::clicked, this, &ReminderWindow::OnAddToDo);
  connect(close_button, &QPushButton::clicked, this, &QWidget::close);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
  // Focus starts on Close rather than on Snooze or the to-do button.
  close_button->setFocus();
}

void ReminderWindow::Present() {
  if (variant_ == ReminderVariant::kWindow) {
    // Only the ordinary window restores and saves a place. The modal and reply variants open where
    // the system puts them.
    seams_.placement.Restore(*this, kPlacementName);
  }
  show();
  raise();
  activateWindow();
  QApplication::alert(this);
}

void ReminderWindow::closeEvent(QCloseEvent* event) {
  // The timer is stopped before the window is deleted, so no tick runs during deletion.
  timer_->stop();
  if (variant_ == ReminderVariant::kWindow) seams_.placement.Save(*this, kPlacementName);
  event->accept();
}

void ReminderWindow::OnSnooze() {
  // The store's transaction has ended when Snooze returns: the error box
  // below never holds it open.
  const Status s = Snooze(seams_.db, reminder_, seams_.clock);
  // Only a successful snooze closes the window. On failure it stays open so the reminder is not
  // lost.
  if (s.ok()) {
    close();
    return;
  }
  seams_.dialogs.Show(ReminderInsertError(s));
}

void ReminderWindow::OnAddToDo() {
  const Status s = AddReminderToDo(seams_.db, reminder_);
  // The window stays open after either result, so a reminder can be both added to the list and
  // snoozed.
  seams_.dialogs.Show(s.ok() ? ToDoSavedMessage(reminder_) : ReminderInsertError(s));
}

void ReminderWindow::OnTimer() {
  // The interval is read on every tick, so a changed setting affects windows that are already
  // open.
  alarm_.Tick(CurrentMoment(seams_.clock), seams_.settings.Get<RepeatAlarmInterval>(),
              seams_.sound);
}

}  // namespace vtsk
