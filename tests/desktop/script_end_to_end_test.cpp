// One script through the real seams: start a test editor, wait for its
// window, type into it, test for it, close it; then check what the editor
// received.
#include <filesystem>

#include "engine/event_log.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_frame.h"
#include "platform/linux/system_clock.h"
#include "platform/linux/xtest_keyboard.h"
#include "platform/qt/dbus_ipc.h"
#include "script/script_runner.h"
#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/key_record.h"

namespace vtsk {
namespace {

using testing::ReadFile;
using testing::WaitUntil;

// Keeps each logged event in memory as "label: data" instead of writing it to a file.
class NullLog final : public EventLog {
 public:
  void LogEvent(std::string_view data, std::string_view label) override {
    events.push_back(std::string(label) + ": " + std::string(data));
  }
  std::vector<std::string> events;
};

// A script item with ID 1 and the given action; Sequence is numbered later, in one pass over the
// whole list.
Scripting Item(const char* action) {
  Scripting s;
  s.ID = 1;
  s.Action = action;
  return s;
}

TEST(ScriptEndToEndTest, StartWaitTypeTestAndCloseAnEditor) {
  testing::TempFolder tmp;
  // Short names: the command is cut to 119 characters.
  std::filesystem::create_symlink(KEY_RECORDER_PATH, tmp / "editor");

  std::vector<Scripting> items;
  Scripting start = Item("Start Program");
  // start.Path is the temp folder, which holds the relative ./editor link, and the record is read
  // back from tmp/keys.
  start.Command = "./editor --title 'Vtsk Editor' --record keys";
  start.Path = tmp.path();
  items.push_back(start);
  Scripting wait = Item("Wait");
  wait.SecondsToWait = 0;
  wait.WaitForWindow = "Vtsk Editor";
  items.push_back(wait);
  Scripting keys = Item("Send Keystrokes");
  // Expected in the record as Hello, Return, World, then F5 with exactly Ctrl and Shift held.
  keys.Keystrokes = "Hello[Enter]World[CtrlShiftF5]";
  items.push_back(keys);
  Scripting test = Item("If Window...");
  test.WindowExistance = "Window Exists";
  // Per the expected result, this lower-case wildcard matches "Vtsk Editor", so the "!" below is
  // sent. The second If names a window that does not exist, so "never" is not sent.
  test.WindowTitleToCheckFor = "vtsk ed*";
  items.push_back(test);
  Scripting more = Item("Send Keystrokes");
  more.Keystrokes = "!";
  items.push_back(more);
  items.push_back(Item("...End If"));
  Scripting absent = Item("If Window...");
  absent.WindowExistance = "Window Exists";
  absent.WindowTitleToCheckFor = "No Such Window";
  items.push_back(absent);
  Scripting never = Item("Send Keystrokes");
  never.Keystrokes = "never";
  items.push_back(never);
  items.push_back(Item("...End If"));
  items.push_back(Item("Close Program"));
  // Sequence runs 1..N in list order.
  for (std::size_t i = 0; i < items.size(); ++i) items[i].Sequence = static_cast<int>(i + 1);

  SystemClock clock;
  FakeDialogs dialogs;
  X11Windows windows([](const std::string&) {});
  XTestKeyboard keyboard([](const std::string&) {});
  PosixProcesses processes;
  DBusIpc ipc;
  FakeFrame frame;
  NullLog log;
  // The clock, windows, keyboard, processes and D-Bus are real; the dialogs and the frame are
  // fakes.
  ScriptSeams seams{clock, dialogs, windows, keyboard, processes, ipc, frame, log};
  ScriptOptions options;
  options.ScriptingDelay = 50;
  // The loader returns the same items for any task ID and always reports success.
  ScriptRunner runner(seams, options, [&](std::int32_t, std::vector<Scripting>* out) {
    *out = items;
    return Status();
  });

  runner.QueueTaskScript(1);
  // Each ScriptTick advances the queued script. The loop ends when no entries remain, or gives up
  // after 60 seconds.
  bool finished = WaitUntil([&] {
    runner.ScriptTick();
    return !runner.HasEntries();
  }, 60);
  EXPECT_TRUE(finished);

  const std::string record = tmp / "keys";
  // The recorder writes "closed" from its close handler, so the record is complete only once that
  // line appears after Close Program.
  ASSERT_TRUE(WaitUntil([&] { return ReadFile(record).find("closed") != std::string::npos; }))
      << ReadFile(record);
  std::string seen;
  for (const testing::Press& p : testing::ParsePresses(ReadFile(record))) {
    if (p.key == testing::kQtReturn) {
      seen += "<Enter>";
    } else if (p.key == testing::kQtF5) {
      // Any modifier set other than exactly Ctrl+Shift shows as <F5?> and fails the comparison
      // below.
      seen += p.mods == (testing::kQtCtrl | testing::kQtShift) ? "<C-S-F5>" : "<F5?>";
    } else {
      // TypedText on a single press drops control characters and Ctrl/Alt combinations.
      seen += testing::TypedText({p});
    }
  }
  EXPECT_EQ(seen, "Hello<Enter>World<C-S-F5>!");
  // No step raised a dialog along the way.
  EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace vtsk
