/*
 * Checks the Qt message-box adapter. First it tests the pure helpers EscapeButton and BoxText,
 * then real boxes shown by QtDialogs::Show. Show does not return until the box is answered or the
 * program is marked closing. So each box is answered from inside its own loop by a polling timer
 * that is started before Show is called.
 */
#include "platform/qt/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace vtsk {
namespace {

TEST(QtDialogsTest, EscapeButtonIsCancelThenNoThenOk) {
  const struct {
    unsigned buttons;
    DialogButton escape;
  } cases[] = {
      {kButtonOk, kButtonOk},
      {kButtonYes | kButtonNo, kButtonNo},
      {kButtonYes | kButtonNo | kButtonCancel, kButtonCancel},
      {kButtonOk | kButtonCancel, kButtonCancel},
      {kButtonRetry | kButtonCancel, kButtonCancel},
      {kButtonAbort | kButtonRetry | kButtonIgnore, kButtonNone},
  };
  // EscapeButton picks Cancel if it is offered, else No, else Ok. Abort, Retry and Ignore include
  // none of these, so Escape maps to kButtonNone.
  for (const auto& c : cases) EXPECT_EQ(EscapeButton(c.buttons), c.escape) << c.buttons;
}

TEST(QtDialogsTest, LineEndsBecomeLineBreaks) {
  // A \r\n pair and a lone \r each become a single \n, so no empty line appears between "one" and
  // "two".
  EXPECT_EQ(BoxText("one\r\ntwo\rthree\nfour"), QStringLiteral("one\ntwo\nthree\nfour"));
}

// Runs `act` on the box once it is up.
void WhenBoxShows(std::function<void(QMessageBox*)> act) {
  // The timer has no parent and deletes itself only after it finds a visible QMessageBox. Until
  // then it polls every 10 ms.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      // Only a visible box counts; hidden QMessageBox widgets are passed over.
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
        // Stopping first means the lambda acts on exactly one box.
        poll->stop();
        poll->deleteLater();
        act(box);
        return;
      }
    }
  });
  poll->start(10);
}

TEST(QtDialogsTest, BoxShowsPlainTextCaptionButtonsAndDefault) {
  QtDialogs dialogs;
  QString text, caption;
  Qt::TextFormat format = Qt::AutoText;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton default_button = QMessageBox::NoButton;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // The box's state is copied while the box is open, so it can be checked after Show returns.
  WhenBoxShows([&](QMessageBox* box) {
    text = box->text();
    caption = box->windowTitle();
    format = box->textFormat();
    buttons = box->standardButtons();
    default_button = box->standardButton(box->defaultButton());
    icon = box->icon();
    box->button(QMessageBox::Yes)->click();
  });
  // The text holds markup and a \r\n. The box should show the markup literally as plain text with
  // the line end folded, map kExclamation to Warning, and make kButtonNo the default.
  const DialogButton answer = dialogs.Show({"Run <b>backup</b>\r\nnow?", "Confirm Task",
                                            DialogIcon::kExclamation, kButtonYes | kButtonNo,
                                            kButtonNo});
  EXPECT_EQ(answer, kButtonYes);
  EXPECT_EQ(text, QStringLiteral("Run <b>backup</b>\nnow?"));
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(caption, QStringLiteral("Confirm Task"));
  EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(default_button, QMessageBox::No);
  EXPECT_EQ(icon, QMessageBox::Warning);
}

// Calling set_closing while a box is up makes that Show return kButtonNone. The second Show has no
// timer to answer it, so it too must return kButtonNone without waiting.
TEST(QtDialogsTest, ClosingProgramGetsNoAnswer) {
  QtDialogs dialogs;
  // The program closes while the box is up: nobody answered.
  WhenBoxShows([&](QMessageBox*) { dialogs.set_closing(); });
  EXPECT_EQ(dialogs.Show({"Missed?", "Missed Task", DialogIcon::kExclamation,
                          kButtonYes | kButtonNo, kButtonYes}),
            kButtonNone);
  EXPECT_EQ(dialogs.Show({"Again?", "Missed Task", DialogIcon::kExclamation,
                          kButtonYes | kButtonNo, kButtonYes}),
            kButtonNone);
  // No box counts as open after either call.
  EXPECT_EQ(dialogs.open_boxes(), 0);
}

}  // namespace
}  // namespace vtsk
