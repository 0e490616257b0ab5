/*
 * Tests for StartCommand and RunProgram, driven by a FakeShell that gives back its queued results
 * in turn and then success, and records each open as file, arguments and folder. StartCommand
 * opens the whole trimmed command first. If the answer is 32 or below, it retries with the command
 * split into program and arguments: it removes the quotes of a quoted program, otherwise splits at
 * the first blank, and then at each remaining blank from the right. RunProgram logs the command
 * and starts it in the trimmed folder. On success it queues the task's script, and on failure it
 * shows an error box.
 */
#include "engine/run_program.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_shell.h"
#include "tests/engine/engine_fakes.h"

namespace vtsk {
namespace {

using Call = FakeShell::Call;

// Each case sets how many failing answers the shell gives and lists every open StartCommand should
// make, in order, until one succeeds.
TEST(StartCommand, TriesSplitsUntilAProgramStarts) {
  struct Case {
    const char* name;
    const char* command;
    std::vector<int> results;       // the shell's answers in turn, then success
    std::vector<Call> want_calls;
  };
  const Case cases[] = {
      {"a plain command starts at once", "backup.sh", {}, {{"backup.sh", "", "/w"}}},
      {"trailing blanks are not part of the file", "backup.sh   ", {}, {{"backup.sh", "", "/w"}}},
      {"program name, blank, document path",
       "gedit /home/me/notes.txt",
       {2},
       {{"gedit /home/me/notes.txt", "", "/w"}, {"gedit", "/home/me/notes.txt", "/w"}}},
      {"quoted program path with a blank, then an option",
       "\"/opt/My App/run\" -x ",
       {2},
       {{"\"/opt/My App/run\" -x", "", "/w"}, {"/opt/My App/run", "-x", "/w"}}},
      {"a quote without its pair is dropped for the retry",
       "\"/opt/run",
       {2},
       {{"\"/opt/run", "", "/w"}, {"/opt/run", "", "/w"}}},
      {"each blank from the right when the first split fails",
       "/opt/My Tools/run /tmp/a b.txt",
       {2, 2, 2},
       {{"/opt/My Tools/run /tmp/a b.txt", "", "/w"},
        {"/opt/My", "Tools/run /tmp/a b.txt", "/w"},
        {"/opt/My Tools/run /tmp/a", "b.txt", "/w"},
        {"/opt/My Tools/run", "/tmp/a b.txt", "/w"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeShell shell;
    shell.results.assign(c.results.begin(), c.results.end());
    // A code above 32 means the program started, so every case here ends in success.
    EXPECT_GT(StartCommand(shell, c.command, "/w"), 32);
    EXPECT_EQ(shell.opened, c.want_calls);
  }
}

TEST(StartCommand, GivesUpWithTheLastCode) {
  FakeShell shell;
  // Trace: the four opens use up 2, 2, 5 and 31. The blank at position 2 was already tried as the
  // first split, so the search ends there. The answer 3 is never read, and the last code, 31, is
  // returned.
  shell.results = {2, 2, 5, 31, 3};
  EXPECT_EQ(StartCommand(shell, "a b c d", ""), 31);
  // whole, first blank, then the blanks at positions 6 and 4 (2 is below 3)
  EXPECT_EQ(shell.opened, (std::vector<Call>{{"a b c d", "", ""},
                                             {"a", "b c d", ""},
                                             {"a b c", "d", ""},
                                             {"a b", "c d", ""}}));
}

TEST(StartCommand, NoSplitMeansOneRetryOnly) {
  FakeShell shell;
  shell.results = {2, 2};
  // With no blank to split at, the command is tried twice and the second failing code is returned.
  EXPECT_EQ(StartCommand(shell, "missing", ""), 2);
  EXPECT_EQ(shell.opened.size(), 2u);
}

class RunProgramTest : public testing::Test {
 protected:
  // Bundles the four fakes in the order RunProgram takes them, so each test passes only the
  // command, folder and task number.
  bool Run(const char* command, const char* folder, std::int32_t id) {
    return RunProgram({shell_, dialogs_, log_, scripts_}, command, folder, id);
  }
  FakeShell shell_;
  FakeDialogs dialogs_;
  RecordingEventLog log_;
  FakeTaskScripts scripts_;
};

TEST_F(RunProgramTest, NotApplicableStartsNothingAndQueuesTheScript) {
  // "n/a" counts as success without opening anything. It is still logged, and the task's script is
  // still queued.
  EXPECT_TRUE(Run("n/a", "/w", 12));
  EXPECT_TRUE(shell_.opened.empty());
  EXPECT_EQ(scripts_.queued, std::vector<std::int32_t>{12});
  EXPECT_EQ(log_.events, (decltype(log_.events){{"Run Program", "n/a"}}));
}

TEST_F(RunProgramTest, StartsInTheFolderThenQueuesTheScript) {
  // The folder's trailing blanks are trimmed before it is given to the shell as the working
  // folder.
  EXPECT_TRUE(Run("backup.sh", "/srv/data  ", 5));
  EXPECT_EQ(shell_.opened, (std::vector<Call>{{"backup.sh", "", "/srv/data"}}));
  EXPECT_EQ(scripts_.queued, std::vector<std::int32_t>{5});
  EXPECT_TRUE(dialogs_.shown.empty());
}

// Both opens fail with 2, and that code appears in the dialog caption and in the second log entry.
TEST_F(RunProgramTest, FailureShowsTheCodeAndQueuesNothing) {
  shell_.results = {2, 2};
  EXPECT_FALSE(Run("nosuchprogram", "", 5));
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text, "Could not start nosuchprogram.");
  EXPECT_EQ(dialogs_.shown[0].caption, "Error Code 2");
  EXPECT_EQ(dialogs_.shown[0].buttons, kButtonOk);
  EXPECT_TRUE(scripts_.queued.empty());
  EXPECT_EQ(log_.events, (decltype(log_.events){{"Run Program", "nosuchprogram"},
                                                 {"Could Not Start", "Error Code 2: nosuchprogram"}}));
}

// Task number 0 means no task, so a successful start queues no script.
TEST_F(RunProgramTest, TaskZeroQueuesNoScript) {
  EXPECT_TRUE(Run("vtmsg", "", 0));
  EXPECT_TRUE(scripts_.queued.empty());
}

}  // namespace
}  // namespace vtsk
