/*
 * Exercises RunHousekeeping, which asks a Yes/No question through the dialogs and, on Yes, clears
 * disabled or completed tasks, the To Do list or the script queue, or blanks window positions in
 * the INI files. Each test gets an in-memory store with four tables opened, a data folder and a
 * config folder, fake dialogs answering with a queued reply, and a script queue. Helpers seed
 * rows, list IDs to see what survived, and separate the question from the boxes shown after it.
 */
#include "settings/housekeeping.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fake/fake_dialogs.h"
#include "settings/ini_file.h"
#include "store/open_table.h"
#include "store/store.h"
#include "store/table.h"
#include "tests/temp_folder.h"

namespace vtsk {
namespace {

namespace fs = std::filesystem;

using C = HousekeepingCommand;

// The store in memory with a few tasks, script items, links and to-do
// items; the two INI files in a temporary folder; a queued script.
class HousekeepingTest : public testing::Test {
 protected:
  // One test calls this again to start over. Assigning store_ drops the previous in-memory store
  // along with any trigger put on it, while dialogs_, queue_ and the folders carry over.
  void SetUp() override {
    store_ = Store::Create("", /*in_memory=*/true);
    ASSERT_NE(store_, nullptr);
    for (TableId id : {TableId::kSchedule, TableId::kScripting, TableId::kLink, TableId::kTodo}) {
      ASSERT_TRUE(OpenTable(*store_, id, {}, dialogs_, terminator_).ok());
    }
    paths_.data_folder = folder_ / "data";
    paths_.config_folder = folder_ / "config";
    fs::create_directories(paths_.data_folder);
    fs::create_directories(paths_.config_folder);
  }

  Database& db() { return store_->Main(); }

  // Fills the table's record buffer and adds it. An ASSERT inside a helper only returns from the
  // helper, so the calling test goes on after a failed add.
  template <class R>
  void Add(const R& row) {
    Table<R> table(db());
    table.rec = row;
    ASSERT_TRUE(table.Add().ok());
  }
  // Each task comes with one script item and one link under the same ID, so its removal can be
  // checked in all three tables. Date 1000 + id and Time 1 give every such task a date and a time.
  void AddTask(std::int32_t id, bool disabled, bool completed, std::string user = "") {
    Schedule t;
    t.ID = id;
    t.User = std::move(user);
    t.Description = "Task " + std::to_string(id);
    t.Disabled = disabled;
    t.Completed = completed;
    t.Date = 1000 + id;
    t.Time = 1;
    Add(t);
    Scripting item;
    item.ID = id;
    item.Sequence = 1;
    item.Action = "Send Keystrokes";
    Add(item);
    Link link;
    link.ID = id;
    link.ClientID = 100 + id;
    Add(link);
  }
  void AddTodo(std::string text) {
    Todo todo;
    todo.ToDo = std::move(text);
    todo.Priority = 5;
    todo.Category = "General";
    Add(todo);
  }

  // Starts at the first row in key order and collects id_of of each record until Next stops
  // returning ok, so an empty table yields an empty vector.
  template <class R, class F>
  std::vector<std::int32_t> Ids(typename R::Key key, F id_of) {
    std::vector<std::int32_t> ids;
    Table<R> table(db());
    table.SetFirst(key);
    while (table.Next().ok()) ids.push_back(id_of(table.rec));
    return ids;
  }
  std::vector<std::int32_t> Tasks() {
    return Ids<Schedule>(Schedule::KeyID, [](const Schedule& s) { return s.ID; });
  }
  std::vector<std::int32_t> ScriptOwners() {
    return Ids<Scripting>(Scripting::KeyID, [](const Scripting& s) { return s.ID; });
  }
  // Sorted so the comparison with an ascending list does not depend on the order in which
  // KeySchedule walks the links.
  std::vector<std::int32_t> LinkOwners() {
    std::vector<std::int32_t> ids =
        Ids<Link>(Link::KeySchedule, [](const Link& l) { return l.ID; });
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  std::int64_t TodoCount() { return Table<Todo>(db()).Count(); }

  // Queues the one reply, which the fake dialogs give to the question that opens every command.
  void Answer(DialogButton reply) { dialogs_.replies = {reply}; }
  bool Run(C command) {
    return RunHousekeeping(command, {db(), queue_, paths_}, dialogs_);
  }
  // The boxes shown after the question.
  std::vector<std::pair<std::string, std::string>> After() {
    std::vector<std::pair<std::string, std::string>> boxes;
    // Index 0 is the question, so counting starts at 1; each later box is reduced to its text and
    // caption.
    for (std::size_t i = 1; i < dialogs_.shown.size(); ++i)
      boxes.emplace_back(dialogs_.shown[i].text, dialogs_.shown[i].caption);
    return boxes;
  }

  // A temporary trigger aborts every DELETE on the named table with the message disk I/O error,
  // which the failure test looks for in the box shown. The name is quoted because it is pasted
  // into SQL.
  void RefuseDeletes(const char* table) {
    ASSERT_TRUE(db().Exec(std::string("CREATE TEMP TRIGGER refuse BEFORE DELETE ON \"") + table +
                          "\" BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")
                    .ok());
  }

  void QueueScript() {
    Scripting item;
    item.ID = 1;
    item.Sequence = 1;
    item.Action = "Send Keystrokes";
    queue_.AppendScript(std::span<const Scripting>(&item, 1), {1000, 1}, 50);
    ASSERT_FALSE(queue_.empty());
  }

  std::string PositionIni() { return paths_.data_folder + "/POSITION.INI"; }
  std::string ProgramIni() { return paths_.config_folder + "/VTSK.INI"; }
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  test_support::TempFolder folder_;
  Paths paths_;
  FakeDialogs dialogs_;
  FakeTerminator terminator_;
  ScriptQueue queue_;
  std::unique_ptr<Store> store_;
};

// Each entry of kHousekeepingCommands is answered No and then Cancel. Each time, Run returns false
// and shows only a Yes/No question with No as the default. The seeded task, to-do item, queued
// script and POSITION.INI stay as they were, and VTSK.INI is never created.
TEST_F(HousekeepingTest, EveryCommandAsksWithNoAsTheDefaultAndNoChangesNothing) {
  AddTask(1, true, true);
  AddTodo("Buy milk");
  QueueScript();
  Write(PositionIni(), "[Main]\r\nXPosit=12\r\n");
  for (const HousekeepingText& text : kHousekeepingCommands) {
    SCOPED_TRACE(text.button);
    for (DialogButton reply : {kButtonNo, kButtonCancel}) {
      dialogs_.shown.clear();
      Answer(reply);
      EXPECT_FALSE(Run(text.command));
      ASSERT_EQ(dialogs_.shown.size(), 1u);   // the question and nothing after it
      const MessageBoxRequest& question = dialogs_.shown[0];
      EXPECT_EQ(question.text, text.question);
      EXPECT_EQ(question.caption, "Housekeeping");
      EXPECT_EQ(question.icon, DialogIcon::kExclamation);
      EXPECT_EQ(question.buttons, kButtonYes | kButtonNo);
      EXPECT_EQ(question.default_button, kButtonNo);
    }
  }
  EXPECT_EQ(Tasks(), std::vector<std::int32_t>{1});
  EXPECT_EQ(TodoCount(), 1);
  EXPECT_FALSE(queue_.empty());
  EXPECT_EQ(Read(PositionIni()), "[Main]\r\nXPosit=12\r\n");
  EXPECT_FALSE(fs::exists(ProgramIni()));
}

TEST_F(HousekeepingTest, ClearDisabledTasksTakesTheirScriptsAndLinksAlong) {
  // Tasks 2, 3 and 5 are disabled (3 also completed, 5 with no date or
  // time and another user's); 1 and 4 are not.
  AddTask(1, false, false);
  AddTask(2, true, false);
  AddTask(3, true, true);
  AddTask(4, false, true);
  Schedule undated;
  undated.ID = 5;
  undated.User = "bob";
  undated.Disabled = true;
  Add(undated);
  Answer(kButtonYes);

  // Tasks 1 and 4 stay along with their script items and links. Task 5 was added without either,
  // so its removal is seen only in the Schedule table.
  EXPECT_TRUE(Run(C::kClearDisabledTasks));

  EXPECT_EQ(Tasks(), (std::vector<std::int32_t>{1, 4}));
  EXPECT_EQ(ScriptOwners(), (std::vector<std::int32_t>{1, 4}));
  EXPECT_EQ(LinkOwners(), (std::vector<std::int32_t>{1, 4}));
  EXPECT_EQ(After(), (std::vector<std::pair<std::string, std::string>>{
                         {"Disabled tasks removed.", "Housekeeping"}}));
}

// Task 4 gets Completed 2 straight through SQL, so a stored value other than 1 must count as
// completed. Task 5 is completed with no date or time. Tasks 1 and 2, whose Completed flag is
// false, are the only ones left.
TEST_F(HousekeepingTest, ClearCompletedTasksTakesAnyNonZeroFlagEvenWithoutADate) {
  AddTask(1, false, false);
  AddTask(2, true, false);
  AddTask(3, true, true);
  AddTask(4, false, false);
  Schedule undated;   // no flag, date or time: left out of the date key
  undated.ID = 5;
  undated.Completed = true;
  Add(undated);
  ASSERT_TRUE(db().Exec("UPDATE \"Schedule\" SET \"Completed\"=2 WHERE \"ID\"=4").ok());
  Answer(kButtonYes);

  EXPECT_TRUE(Run(C::kClearCompletedTasks));

  EXPECT_EQ(Tasks(), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(ScriptOwners(), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(After(), (std::vector<std::pair<std::string, std::string>>{
                         {"Completed tasks removed.", "Housekeeping"}}));
}

// No task is disabled, yet the same result box is shown right after Yes.
TEST_F(HousekeepingTest, WithNothingToRemoveTheResultFollowsAtOnce) {
  AddTask(1, false, false);
  Answer(kButtonYes);
  EXPECT_TRUE(Run(C::kClearDisabledTasks));
  EXPECT_EQ(Tasks(), std::vector<std::int32_t>{1});
  EXPECT_EQ(After(), (std::vector<std::pair<std::string, std::string>>{
                         {"Disabled tasks removed.", "Housekeeping"}}));
}

TEST_F(HousekeepingTest, ClearToDoListRemovesEveryItem) {
  AddTodo("Buy milk");
  AddTodo("Buy milk");
  AddTodo("Call Ann");
  Answer(kButtonYes);
  EXPECT_TRUE(Run(C::kClearToDoList));
  EXPECT_EQ(TodoCount(), 0);
  EXPECT_EQ(After(), (std::vector<std::pair<std::string, std::string>>{
                         {"To Do list removed.", "Housekeeping"}}));
}

// Each case rebuilds the store with SetUp, so the trigger of the previous case goes with the old
// store; dialogs_ survives SetUp and is cleared by hand. Whichever table refuses, both tasks,
// their script items and the to-do item remain, and no transaction is left open. The one box after
// the question carries the trigger's message, the case's text and its caption.
TEST_F(HousekeepingTest, AFailedDeleteRemovesNothingAndSaysSoInsteadOfTheResult) {
  struct Case {
    C command;
    const char* table;
    std::string text, caption;
  };
  const Case cases[] = {
      {C::kClearDisabledTasks, "Schedule", " error while removing history",
       "Cannot Remove History"},
      {C::kClearCompletedTasks, "Schedule", " error while removing history",
       "Cannot Remove History"},
      {C::kClearToDoList, "Todo", " error while removing To Do entry",
       "Cannot Remove To Do List"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    SetUp();
    AddTask(1, true, true);
    AddTask(2, true, true);
    AddTodo("Buy milk");
    RefuseDeletes(c.table);
    dialogs_.shown.clear();
    Answer(kButtonYes);

    EXPECT_FALSE(Run(c.command));

    EXPECT_EQ(Tasks(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(ScriptOwners(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(TodoCount(), 1);
    EXPECT_FALSE(db().InTransaction());
    const auto boxes = After();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].first.find("disk I/O error"), std::string::npos) << boxes[0].first;
    EXPECT_TRUE(boxes[0].first.ends_with(c.text)) << boxes[0].first;
    EXPECT_EQ(boxes[0].second, c.caption);
  }
}

// Every window in kResetWindowNames gets each key of kResetWindowKeys as an empty value in both
// files, even in VTSK.INI, which started with only a Settings section. The SRCF entries of
// BrowseSchedule, the whole BrowseContacts section and LogEvents keep their values.
TEST_F(HousekeepingTest, ResetWindowSettingsBlanksOnlyTheListedWindowsPositions) {
  Write(PositionIni(),
        "[BrowseSchedule]\r\n"
        "Maximize=Yes\r\n"
        "XPosit=10\r\n"
        "Width=300\r\n"
        "SRCFOriginal?Browse:1=design\r\n"
        "SRCF?Browse:1=user layout\r\n"
        "[BrowseContacts]\r\n"
        "XPosit=5\r\n"
        "Width=200\r\n");
  Write(ProgramIni(), "[Settings]\r\nLogEvents=1\r\n");
  Answer(kButtonYes);

  EXPECT_TRUE(Run(C::kResetWindowSettings));

  EXPECT_TRUE(After().empty());   // no result box
  for (const std::string& path : {PositionIni(), ProgramIni()}) {
    SCOPED_TRACE(path);
    IniFile ini;
    ASSERT_TRUE(IniFile::Load(path, &ini).ok());
    for (std::string_view window : kResetWindowNames) {
      for (std::string_view key : kResetWindowKeys) {
        EXPECT_EQ(ini.Get(window, key), std::optional<std::string>("")) << window << " " << key;
      }
    }
  }
  IniFile positions;
  ASSERT_TRUE(IniFile::Load(PositionIni(), &positions).ok());
  EXPECT_EQ(positions.Get("BrowseSchedule", "SRCFOriginal?Browse:1"), "design");
  EXPECT_EQ(positions.Get("BrowseSchedule", "SRCF?Browse:1"), "user layout");
  EXPECT_EQ(positions.Get("BrowseContacts", "XPosit"), "5");
  EXPECT_EQ(positions.Get("BrowseContacts", "Width"), "200");
  EXPECT_EQ(GetProfileString(ProgramIni(), "Settings", "LogEvents"), "1");
}

// With POSITION.INI a folder that cannot be read, Run returns false and VTSK.INI stays byte for
// byte as it was. The single box after the question names POSITION.INI.
TEST_F(HousekeepingTest, ResetWindowSettingsWritesNeitherFileWhenOneCannotBeRead) {
  Write(ProgramIni(), "[Settings]\r\nLogEvents=1\r\n");
  fs::create_directories(PositionIni());   // exists, but no file can be read there
  Answer(kButtonYes);

  EXPECT_FALSE(Run(C::kResetWindowSettings));

  EXPECT_EQ(Read(ProgramIni()), "[Settings]\r\nLogEvents=1\r\n");
  const auto boxes = After();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].first.find("POSITION.INI"), std::string::npos) << boxes[0].first;
}

TEST_F(HousekeepingTest, ClearScriptQueueEmptiesItWhateverItHeld) {
  QueueScript();
  QueueScript();
  Answer(kButtonYes);
  EXPECT_TRUE(Run(C::kClearScriptQueue));
  EXPECT_TRUE(queue_.empty());
  EXPECT_EQ(After(), (std::vector<std::pair<std::string, std::string>>{
                         {"All active scripts have been removed", "Housekeeping"}}));
}

}  // namespace
}  // namespace vtsk
