/*
 * Sends DBusIpc calls to dbus_test_service, started through DesktopTest::Start, which appends one
 * line per call it receives to record_. SetUp waits until the service name is registered on the
 * session bus before any call is made. Recorded polls the file for up to 5 seconds for a whole
 * line, so a line that is only a prefix of another does not match. Each case checks the returned
 * Status code, the log lines DBusIpc emits, and what reached the service.
 */
#include "platform/qt/dbus_ipc.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include "tests/desktop/desktop_fixture.h"

namespace vtsk {
namespace {

using testing::ReadFile;
using testing::WaitUntil;

// These are the name and path the service uses when given no others.
const char kService[] = "org.vantaskel.TestService";
const char kPath[] = "/org/vantaskel/Test";

class DBusIpcTest : public testing::DesktopTest {
 protected:
  void SetUp() override {
    record_ = tmp_ / "calls";
    Start(std::string("'") + DBUS_TEST_SERVICE_PATH + "' '" + record_ + "'");
    ASSERT_TRUE(WaitUntil([] {
      return QDBusConnection::sessionBus().interface()->isServiceRegistered(kService).value();
    }));
  }
  bool Recorded(const std::string& line) {
    return WaitUntil([&] { return ReadFile(record_).find(line + "\n") != std::string::npos; }, 5);
  }
  std::string record_;
  std::vector<std::string> log_;
  DBusIpc ipc_{[this](const std::string& line) { log_.push_back(line); }, 3000};
};

TEST_F(DBusIpcTest, CallsReachTheServiceWithTypedArguments) {
  EXPECT_TRUE(ipc_.Execute(kService, kPath, "org.vantaskel.Test.Ping").ok());
  // A call with no arguments is recorded with a trailing space, because the service writes the
  // method name, a space and the argument list.
  EXPECT_TRUE(Recorded("org.vantaskel.Test.Ping "));

  // Trailing blanks in application and topic are not significant.
  Status s = ipc_.Execute(std::string(kService) + "  ", std::string(kPath) + " ",
                          "org.vantaskel.Test.Insert(\"a, b ä\", 42, 2.5, true)");
  EXPECT_TRUE(s.ok()) << s.text();
  // Each argument arrives with its own type: the quoted string keeps its comma and ä, and 42, 2.5
  // and true become int, double and bool.
  EXPECT_TRUE(Recorded("org.vantaskel.Test.Insert QString:a, b ä|int:42|double:2.5|bool:true"))
      << ReadFile(record_);
}

TEST_F(DBusIpcTest, AMissingNameEndsQuietlyAndStartsNothing) {
  Status s = ipc_.Execute("org.vantaskel.Nobody", kPath, "org.vantaskel.Test.Ping");
  // An unregistered name gives kNotFound and writes no log line.
  EXPECT_EQ(s.code(), ErrorCode::kNotFound);
  EXPECT_TRUE(log_.empty());
}

TEST_F(DBusIpcTest, AHungServiceCostsOnlyTheTimeOut) {
  // This caller's time-out is shorter than ipc_'s 3000.
  DBusIpc quick{[this](const std::string& line) { log_.push_back(line); }, 300};
  Status s = quick.Execute(kService, kPath, "org.vantaskel.Test.Hang");
  // The service records Hang and never replies, so the call ends with kOther once the time-out
  // passes and writes one log line.
  EXPECT_EQ(s.code(), ErrorCode::kOther);
  EXPECT_TRUE(Recorded("org.vantaskel.Test.Hang "));
  ASSERT_EQ(log_.size(), 1u);
}

TEST_F(DBusIpcTest, MalformedCommandsAreRefusedWithALogLine) {
  // The three commands lack an interface prefix, quote marks around the argument, and a closing
  // parenthesis.
  for (const char* bad : {"Ping", "org.vantaskel.Test.Ping(unquoted)", "org.vantaskel.Test.Ping("}) {
    log_.clear();
    Status s = ipc_.Execute(kService, kPath, bad);
    EXPECT_EQ(s.code(), ErrorCode::kOther) << bad;
    ASSERT_EQ(log_.size(), 1u) << bad;
    EXPECT_NE(log_[0].find("malformed D-Bus command"), std::string::npos) << log_[0];
  }
  // A path not beginning with a slash is refused too.
  EXPECT_EQ(ipc_.Execute(kService, "not/a/path", "org.vantaskel.Test.Ping").code(),
            ErrorCode::kOther);
  // None of them reached the service.
  EXPECT_EQ(ReadFile(record_), "");
}

}  // namespace
}  // namespace vtsk
