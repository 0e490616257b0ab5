// VTMsg: a desktop notification when a notification service answers, its
// own small window when none does.
#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include "tests/desktop/desktop_fixture.h"

namespace vtsk {
namespace {

using testing::ReadFile;
using testing::WaitUntil;

class VTMsgTest : public testing::DesktopTest {
 protected:
  // Polls until the process leaves kRunning or the time runs out. It returns the last status seen,
  // which is still kRunning after a timeout.
  ProcessStatus WaitForExit(ProcessHandle h, double seconds = 15) {
    ProcessStatus s;
    WaitUntil([&] {
      s = processes_.Poll(h);
      return s.state != ProcessState::kRunning;
    }, seconds);
    return s;
  }
};

TEST_F(VTMsgTest, SendsTheTextAsADesktopNotification) {
  const std::string record = tmp_ / "notifications";
  // A test D-Bus service takes the notifications name and records the calls it receives into
  // `record`. Each path is single-quoted so that it reaches the command as one argument.
  Start(std::string("'") + DBUS_TEST_SERVICE_PATH + "' '" + record +
        "' org.freedesktop.Notifications /org/freedesktop/Notifications");
  // VTMsg starts only after the name is registered; starting it earlier would let it find no
  // service and fall back to its own window.
  ASSERT_TRUE(WaitUntil([] {
    return QDBusConnection::sessionBus()
        .interface()
        ->isServiceRegistered("org.freedesktop.Notifications")
        .value();
  }));

  ProcessHandle h = Start(std::string("'") + VTMSG_PATH + "' 'Call Bob ä'");
  ProcessStatus s = WaitForExit(h);
  EXPECT_EQ(s.state, ProcessState::kExited);
  EXPECT_EQ(s.exit_code, 0);
  // The Notify arguments, in the standard order: application name Vantaskel, replaces-id 0, an
  // empty icon, summary Vantaskel, and the body text.
  EXPECT_NE(ReadFile(record).find("org.freedesktop.Notifications.Notify QString:Vantaskel|uint:0|"
                                  "QString:|QString:Vantaskel|QString:Call Bob ä|"),
            std::string::npos)
      << ReadFile(record);
  // A 1-second wait; 0 means no window titled Vantaskel appeared.
  EXPECT_EQ(WaitForWindow("Vantaskel", 1), 0u);  // no window of its own
}

TEST_F(VTMsgTest, ATitleGivenIsTheNotificationsSummary) {
  const std::string record = tmp_ / "notifications";
  Start(std::string("'") + DBUS_TEST_SERVICE_PATH + "' '" + record +
        "' org.freedesktop.Notifications /org/freedesktop/Notifications");
  ASSERT_TRUE(WaitUntil([] {
    return QDBusConnection::sessionBus()
        .interface()
        ->isServiceRegistered("org.freedesktop.Notifications")
        .value();
  }));

  // --title replaces the default summary "Vantaskel", while the body stays the message text.
  ProcessHandle h = Start(std::string("'") + VTMSG_PATH + "' --title Dentist 'Call to rebook'");
  ProcessStatus s = WaitForExit(h);
  EXPECT_EQ(s.exit_code, 0);
  EXPECT_NE(ReadFile(record).find("org.freedesktop.Notifications.Notify QString:Vantaskel|uint:0|"
                                  "QString:|QString:Dentist|QString:Call to rebook|"),
            std::string::npos)
      << ReadFile(record);
}

TEST_F(VTMsgTest, ShowsItsOwnWindowWhenNoServiceAnswers) {
  // No notification service is started in this test, so VTMsg must show a window titled Vantaskel
  // and keep running until that window is closed.
  ProcessHandle h = Start(std::string("'") + VTMSG_PATH + "' Call Bob");
  WindowHandle w = WaitForWindow("Vantaskel");
  ASSERT_NE(w, 0u);
  EXPECT_EQ(processes_.Poll(h).state, ProcessState::kRunning);

  // Closing the window (politely) ends it.
  EXPECT_TRUE(windows_.RequestClose(w).ok());
  // The program must end by itself with exit code 0, not be killed.
  ProcessStatus s = WaitForExit(h);
  EXPECT_EQ(s.state, ProcessState::kExited);
  EXPECT_EQ(s.exit_code, 0);
}

}  // namespace
}  // namespace vtsk
