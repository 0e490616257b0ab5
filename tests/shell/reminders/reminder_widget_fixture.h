/*
 * Shared fixture for reminder widget tests. It builds a QtReminders over the base fixture's store,
 * clock and dialogs plus the fakes declared here, and offers helpers to find shown top-level
 * windows by object name and click their buttons. RecordingPlacement logs each Restore and Save
 * with the placement name and the window's object name. TearDown closes every top-level window and
 * runs the event loop once before destroying reminders_, so self-deleting windows are gone first.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "platform/fake/fake_shell.h"
#include "platform/fake/fake_sound.h"
#include "settings/settings.h"
#include "shell/reminders/qt_reminders.h"
#include "shell/reminders/reminder_placement.h"
#include "tests/engine/engine_fakes.h"
#include "tests/engine/reminder_store_fixture.h"
#include "tests/widget_screenshots.h"

namespace vtsk {

// Records which windows asked for their place and when.
class RecordingPlacement final : public WindowPlacement {
 public:
  void Restore(QWidget& window, std::string_view name) override {
    // Entries read like "restore ShowMessage ShowMessage": the name asked for, then the window's
    // object name.
    calls.push_back("restore " + std::string(name) + " " + window.objectName().toStdString());
  }
  void Save(const QWidget& window, std::string_view name) override {
    calls.push_back("save " + std::string(name) + " " + window.objectName().toStdString());
  }
  std::vector<std::string> calls;
};

// The desktop's reminders over a real store, a clock standing still and
// recording fakes for everything else.
class ReminderWidgetTest : public ReminderStoreTest {
 protected:
  void SetUp() override {
    ReminderStoreTest::SetUp();
    reminders_ = std::make_unique<QtReminders>(
        QtReminderSeams{db(), clock_, sound_, dialogs_, log_, shell_, settings_});
    // Every window opened afterwards reports its placement calls to placement_.
    reminders_->SetPlacement(placement_);
  }

  void TearDown() override {
    // Screenshots are saved while the windows are still open, before they are closed below.
    test_support::SaveScreenshots();
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QTest::qWait(0);  // let the closed windows delete themselves
    // reminders_ is destroyed after its windows are gone and before the base store fixture tears
    // down.
    reminders_.reset();
    ReminderStoreTest::TearDown();
  }

  static Reminder MakeReminder(std::string title = "Call Bob", std::string text = "About lunch") {
    Reminder r;
    r.title = std::move(title);
    r.text = std::move(text);
    return r;
  }

  // The visible top-level windows named `name`, oldest first.
  static std::vector<QWidget*> Shown(const QString& name) {
    std::vector<QWidget*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == name && w->isVisible()) found.push_back(w);
    }
    return found;
  }
  static QWidget* OnlyShown(const QString& name) {
    std::vector<QWidget*> found = Shown(name);
    // Returns null when no window or more than one window matches, so an unexpected duplicate also
    // fails the caller's check.
    return found.size() == 1 ? found.front() : nullptr;
  }

  static void Click(QWidget* window, const char* button) {
    auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
    // A failing ASSERT only returns from Click; the calling test goes on unless it checks for
    // fatal failures.
    ASSERT_NE(b, nullptr) << button;
    ASSERT_TRUE(b->isEnabled()) << button;
    QTest::mouseClick(b, Qt::LeftButton);
  }

  Settings settings_;
  FakeSound sound_;
  FakeShell shell_;
  RecordingEventLog log_;
  RecordingPlacement placement_;
  std::unique_ptr<QtReminders> reminders_;
};

}  // namespace vtsk
