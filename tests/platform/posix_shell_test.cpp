#include "platform/linux/posix_shell.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/platform/test_files.h"

namespace vtsk {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WaitUntil;
using testing::WriteFile;

// A program that writes its working folder and its arguments, one per line
// in brackets, to `out` (renamed into place, so a reader sees all or nothing).
std::string RecorderScript(const std::string& out) {
  return "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > '" + out +
         ".tmp' && mv '" + out + ".tmp' '" + out + "'\n";
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

class PosixShellTest : public ::testing::Test {
 protected:
  bool Arrived(const std::string& path) {
    return WaitUntil([&] { return std::filesystem::exists(path); });
  }
  TempFolder tmp;
  std::vector<std::string> log;
  PosixShell shell{[this](const std::string& line) { log.push_back(line); }};
};

TEST_F(PosixShellTest, StartsAProgramInAFolderWithBlanksWithQuotedParameters) {
  // Given a program in a folder whose name has blanks, and a start folder
  // that has blanks too.
  const std::string out = tmp / "out";
  const std::string program = tmp / "My Programs/record";
  WriteFile(program, RecorderScript(out), 0755);
  std::filesystem::create_directories(tmp / "Work Folder");

  int code = shell.Open(program, "one \"two words\" 'it''s' $HOME *", tmp / "Work Folder");

  EXPECT_GT(code, 32);
  ASSERT_TRUE(Arrived(out));
  EXPECT_EQ(ReadFile(out), tmp / "Work Folder" + "\n[one]\n[two words]\n[its]\n[$HOME]\n[*]\n");
}

TEST_F(PosixShellTest, FindsAProgramInTheStartFolderThenOnPath) {
  const std::string out1 = tmp / "out1";
  WriteFile(tmp / "Tools Dir/rec1", RecorderScript(out1), 0755);
  EXPECT_GT(shell.Open("rec1", "x", tmp / "Tools Dir"), 32);
  ASSERT_TRUE(Arrived(out1));
  EXPECT_EQ(ReadFile(out1), tmp / "Tools Dir" + "\n[x]\n");

  const std::string out2 = tmp / "out2";
  WriteFile(tmp / "bin/vtsk-rec-on-path", RecorderScript(out2), 0755);
  ScopedEnv path("PATH", tmp / "bin" + ":" + std::getenv("PATH"));
  EXPECT_GT(shell.Open("vtsk-rec-on-path", "", tmp.path()), 32);
  ASSERT_TRUE(Arrived(out2));
  EXPECT_EQ(ReadFile(out2), tmp.path() + "\n");
}

TEST_F(PosixShellTest, AFileWhoseNameHasAColonIsNoUrl) {
  const std::string out = tmp / "out";
  WriteFile(tmp / "Tools/backup:v2", RecorderScript(out), 0755);
  EXPECT_GT(shell.Open("backup:v2", "x", tmp / "Tools"), 32);
  ASSERT_TRUE(Arrived(out));
  EXPECT_EQ(ReadFile(out), tmp / "Tools" + "\n[x]\n");
}

TEST_F(PosixShellTest, OpensADocumentWithItsHandlerThroughGio) {
  // Given a private handler for text/plain.
  const std::string out = tmp / "handled";
  WriteFile(tmp / "handler", RecorderScript(out), 0755);
  WriteFile(tmp / "data/applications/vtsk-test-handler.desktop",
            "[Desktop Entry]\nType=Application\nName=Handler\nExec='" + tmp / "handler" +
                "' %f\nMimeType=text/plain;\n");
  WriteFile(tmp / "config/mimeapps.list",
            "[Default Applications]\ntext/plain=vtsk-test-handler.desktop\n");
  WriteFile(tmp / "Some Docs/notes.txt", "hello\n");
  ScopedEnv data("XDG_DATA_HOME", tmp / "data");
  ScopedEnv config("XDG_CONFIG_HOME", tmp / "config");

  EXPECT_GT(shell.Open("notes.txt", "", tmp / "Some Docs"), 32);
  ASSERT_TRUE(Arrived(out));
  EXPECT_NE(ReadFile(out).find("[" + tmp / "Some Docs/notes.txt" + "]"), std::string::npos)
      << ReadFile(out);
}

TEST_F(PosixShellTest, ASlowOpenerCountsAsStartedAndLeavesNoZombie) {
  // A gio that takes longer than the shell waits for it.
  const std::string pid_file = tmp / "gio.pid";
  WriteFile(tmp / "bin/gio", "#!/bin/sh\necho $$ > '" + pid_file + ".tmp'; mv '" + pid_file +
                                 ".tmp' '" + pid_file + "'\nsleep 1\n", 0755);
  WriteFile(tmp / "doc.txt", "text\n");
  ScopedEnv path("PATH", tmp / "bin" + ":" + std::getenv("PATH"));
  PosixShell impatient([](const std::string&) {}, 100);

  EXPECT_GT(impatient.Open(tmp / "doc.txt", "", ""), 32);

  ASSERT_TRUE(testing::WaitUntil([&] { return testing::Written(pid_file); }));
  const std::string stat = "/proc/" + std::to_string(std::stoi(ReadFile(pid_file))) + "/stat";
  // Once it has ended, it is reaped: no entry left, not even a zombie.
  EXPECT_TRUE(WaitUntil([&] { return !std::filesystem::exists(stat); }, 5)) << ReadFile(stat);
}

TEST_F(PosixShellTest, FailuresMapToClassicCodes) {
  WriteFile(tmp / "not-executable.sh", "#!/bin/sh\nexit 0\n", 0644);
  WriteFile(tmp / "orphan.vtskunknown", "data\n");
  std::filesystem::create_directories(tmp / "empty");
  // No handler for anything: the document has no association.
  ScopedEnv data("XDG_DATA_HOME", tmp / "empty");
  ScopedEnv dirs("XDG_DATA_DIRS", tmp / "empty");
  ScopedEnv config("XDG_CONFIG_HOME", tmp / "empty");

  struct Case {
    std::string file, folder;
    int code;
  } cases[] = {
      {tmp / "missing-program", "", 2},
      {"vtsk-no-such-program-anywhere", "", 2},
      {tmp / "no folder/program", "", 3},
      {"program", tmp / "no such folder", 3},
      {"", "", 2},
      {tmp / "not-executable.sh", "", 5},
      {tmp / "orphan.vtskunknown", "", 31},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shell.Open(c.file, "", c.folder), c.code) << "'" << c.file << "' in '" << c.folder << "'";
  }
}

TEST_F(PosixShellTest, NeverHandsParametersToAShell) {
  // A parameter that a shell would run as a command stays one argument.
  const std::string out = tmp / "out";
  const std::string marker = tmp / "marker";
  WriteFile(tmp / "record", RecorderScript(out), 0755);
  EXPECT_GT(shell.Open(tmp / "record", "\"; touch " + marker + "\" `touch " + marker + "`",
                       ""),
            32);
  ASSERT_TRUE(Arrived(out));
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_NE(ReadFile(out).find("[; touch " + marker + "]"), std::string::npos);
}

}  // namespace
}  // namespace vtsk
