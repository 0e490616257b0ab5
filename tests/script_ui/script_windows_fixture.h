/*
 * Gives each script window test a new store in a temporary folder of its own, the fakes, and the
 * context the windows under test are built with. SetUp opens the Schedule and Scripting tables and
 * points the position file and the key list into the folder. TearDown closes every top-level
 * window and runs the deferred deletions, so no window outlives its test. The order of the members
 * matters: the folder comes first, the store is created in it, the report printer uses the printer
 * and dialogs declared above it, and the context is built last from all of them.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrinter>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "exchange/ui/report_printer.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_file_dialogs.h"
#include "platform/fake/fake_windows.h"
#include "script/script_rows.h"
#include "script/ui/script_window_context.h"
#include "store/schedule.h"
#include "store/open_table.h"
#include "store/store.h"
#include "store/table.h"
#include "tests/temp_folder.h"

namespace vtsk::test_support {

// A store file in a folder of its own, the fakes, and the context the
// script windows are given. Every window is closed after each test.
class ScriptWindowsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Opening the tables uses open_dialogs_, not dialogs_, so dialogs_.shown holds only what the
    // windows under test show.
    for (TableId id : {TableId::kSchedule, TableId::kScripting})
      ASSERT_TRUE(OpenTable(*store_, id, {}, open_dialogs_, terminator_).ok());
    context_.position_file = folder_ / "POSITION.INI";
    context_.keys_folder = folder_.path();
  }

  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    // qWait(0) lets the close events be handled before the deletions they post are run.
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  Database& db() { return store_->Main(); }

  void AddTask(std::int32_t id, const std::string& category, const std::string& description,
               const std::string& command) {
    Table<Schedule> tasks(db());
    tasks.rec.ID = id;
    tasks.rec.Category = category;
    tasks.rec.Description = description;
    tasks.rec.Command = command;
    ASSERT_TRUE(tasks.Add().ok());
  }

  // Returns the new row's pointer, which the form tests pass in to open a row for change. EXPECT
  // is used rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
  std::int64_t AddItem(std::int32_t task, std::int32_t sequence, const std::string& keys) {
    Table<Scripting> rows(db());
    rows.rec.ID = task;
    rows.rec.Sequence = sequence;
    rows.rec.Action = "Send Keystrokes";
    rows.rec.Keystrokes = keys;
    EXPECT_TRUE(rows.Add().ok());
    return rows.Pointer();
  }

  // The tests read the result in sequence order, for example when they compare sequences after a
  // move.
  std::vector<Scripting> Items(std::int32_t task) {
    std::vector<Scripting> items;
    EXPECT_TRUE(ReadTaskScript(db(), task, &items).ok());
    return items;
  }

  template <class W>
  static W* Child(QWidget* parent, const char* name) {
    W* w = parent->findChild<W*>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  // A picture for people, kept only when VTSK_TEST_PICTURES names a folder.
  static void KeepPicture(QWidget* window, const QString& name) {
    if (const char* folder = std::getenv("VTSK_TEST_PICTURES"))
      window->grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
  }

  // Used in the context's initialiser, which would otherwise dereference a null store if
  // Store::Create failed.
  static Store& Opened(const std::unique_ptr<Store>& store) {
    if (!store) std::abort();   // nothing can run without the store file
    return *store;
  }

  TempFolder folder_;
  std::unique_ptr<Store> store_ = Store::Create(folder_.path());
  FakeDialogs open_dialogs_;
  FakeTerminator terminator_;
  FakeDialogs dialogs_;
  FakeFileDialogs files_;
  FakeWindows windows_;
  QPrinter qprinter_;
  ReportPrinter printer_{qprinter_, dialogs_};
  ScriptExchangeMemory exchange_;
  ScriptWindowContext context_{Opened(store_).Main(), dialogs_, files_, windows_, printer_,
                               exchange_};
};

}  // namespace vtsk::test_support
