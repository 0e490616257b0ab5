/*
 * Tests the desktop-notification side of reminders. Each test starts a real dbus-daemon and
 * registers a fake notification server on a second connection to that private bus. Reminders are
 * opened through the fixture's QtReminders with the notifier attached, and the tests then read
 * back the D-Bus calls the fake server recorded. StartServer must run before any notification can
 * reach a server; without it, Send fails and the reminder window opens anyway.
 */
#include "shell/reminders/reminder_notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QStandardPaths>

#include "tests/shell/reminders/reminder_widget_fixture.h"

namespace vtsk {
namespace {

// A notification server on a private bus: records the calls it gets and
// gives each notification the next id.
class FakeNotificationServer final : public QDBusVirtualObject {
 public:
  // An empty introspection is enough, because handleMessage answers every call itself.
  QString introspect(const QString&) const override { return {}; }
  // Every call is recorded and answered. Notify gets the next id starting at 1, GetCapabilities
  // gets the capability list, and any other member gets an empty reply.
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    calls.push_back(message);
    QDBusMessage reply = message.createReply();
    if (message.member() == QLatin1String("Notify")) reply << ++last_id;
    if (message.member() == QLatin1String("GetCapabilities")) reply << capabilities;
    connection.send(reply);
    return true;
  }
  std::vector<QDBusMessage> calls;
  quint32 last_id = 0;
  // Only actions by default; one test adds body-markup to see the text escaped.
  QStringList capabilities{QStringLiteral("actions")};
};

class ReminderNotifierTest : public ReminderWidgetTest {
 protected:
  void SetUp() override {
    ReminderWidgetTest::SetUp();
    // Without dbus-daemon on the PATH, the test is skipped instead of failed.
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
      GTEST_SKIP() << "no dbus-daemon";
    }
    // --print-address writes the bus address as the first output line, which is read below.
    // --nofork keeps the daemon as this QProcess child, so kill stops it.
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address")});
    ASSERT_TRUE(daemon_.waitForReadyRead(5000));
    const QString address = QString::fromUtf8(daemon_.readLine()).trimmed();
    // Two named connections: the notifier talks over client_ and the fake server lives on server_,
    // so the notifier's calls cross the bus as real ones do.
    client_ = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(address, QStringLiteral("reminders")));
    server_ = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(address, QStringLiteral("server")));
    ASSERT_TRUE(client_->isConnected());
    ASSERT_TRUE(server_->isConnected());
    notifier_ = std::make_unique<ReminderNotifier>(*client_);
    reminders_->SetNotifier(notifier_.get());
  }

  void TearDown() override {
    // The base teardown resets reminders_, which holds a raw pointer to notifier_, so it must run
    // before notifier_ is destroyed.
    ReminderWidgetTest::TearDown();
    notifier_.reset();
    client_.reset();
    server_.reset();
    // Dropping the named connections lets the next test reuse the same names with its new daemon.
    QDBusConnection::disconnectFromBus(QStringLiteral("reminders"));
    QDBusConnection::disconnectFromBus(QStringLiteral("server"));
    daemon_.kill();
    daemon_.waitForFinished(5000);
  }

  void StartServer() {
    // This is the object path and service name that notification clients call.
    ASSERT_TRUE(server_->registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"),
                                               &server_object_));
    ASSERT_TRUE(server_->registerService(QStringLiteral("org.freedesktop.Notifications")));
  }

  std::vector<QDBusMessage> CallsOf(const char* member) const {
    std::vector<QDBusMessage> found;
    for (const QDBusMessage& m : server_object_.calls) {
      if (m.member() == QLatin1String(member)) found.push_back(m);
    }
    return found;
  }

  // Sends the ActionInvoked signal that a server emits when the default action of notification
  // `id` is used.
  void Click(quint32 id) {
    QDBusMessage clicked = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
    clicked << id << QStringLiteral("default");
    server_->send(clicked);
  }

  QProcess daemon_;
  FakeNotificationServer server_object_;
  std::unique_ptr<QDBusConnection> client_, server_;
  std::unique_ptr<ReminderNotifier> notifier_;
};

TEST_F(ReminderNotifierTest, EachReminderIsSentAndWithdrawnWhenItsWindowCloses) {
  StartServer();
  reminders_->Open(MakeReminder("Call Bob  ", "About lunch"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return CallsOf("Notify").size() == 1; }, 5000));
  const QList<QVariant> args = CallsOf("Notify")[0].arguments();
  ASSERT_EQ(args.size(), 8);
  // Notify takes eight arguments: app name, replaces id, icon, summary, body, actions, hints and
  // timeout. The summary arrives with the title's trailing spaces trimmed.
  EXPECT_EQ(args[0].toString(), "Vantaskel");
  EXPECT_EQ(args[3].toString(), "Call Bob");
  EXPECT_EQ(args[4].toString(), "About lunch");
  EXPECT_TRUE(args[5].toStringList().contains("default"));

  // This gives the Notify reply time to bring id 1 back to the notifier before the window closes.
  QTest::qWait(50);  // the id comes back
  ReminderWidgetTest::Click(OnlyShown("ShowMessage"), "Close");
  ASSERT_TRUE(QTest::qWaitFor([&] { return CallsOf("CloseNotification").size() == 1; }, 5000));
  // The withdrawn id is 1, the id the fake server gave to the first Notify.
  EXPECT_EQ(CallsOf("CloseNotification")[0].arguments().value(0).toUInt(), 1u);
}

TEST_F(ReminderNotifierTest, TheTextIsShownAsWrittenByAServerThatReadsMarkup) {
  // StartServer runs only in the first round. The second round keeps the same server with
  // body-markup added, so its Notify is the second one recorded.
  for (bool markup : {false, true}) {
    server_object_.capabilities =
        markup ? QStringList{"actions", "body-markup"} : QStringList{"actions"};
    if (!markup) StartServer();
    reminders_->Open(MakeReminder("Backup", "Run <b>backup</b> & check"));
    const size_t sent = markup ? 2 : 1;
    ASSERT_TRUE(QTest::qWaitFor([&] { return CallsOf("Notify").size() == sent; }, 5000));
    // With body-markup, the <, > and & are escaped so the text appears exactly as written; without
    // it, the text is sent unchanged.
    EXPECT_EQ(CallsOf("Notify").back().arguments().value(4).toString(),
              markup ? "Run &lt;b&gt;backup&lt;/b&gt; &amp; check" : "Run <b>backup</b> & check");
  }
}

TEST_F(ReminderNotifierTest, ClickingTheNotificationBringsItsWindowForward) {
  StartServer();
  reminders_->Open(MakeReminder("First", "one"));
  reminders_->Open(MakeReminder("Second", "two"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return CallsOf("Notify").size() == 2; }, 5000));
  QTest::qWait(50);
  QWidget* first = nullptr;
  QWidget* second = nullptr;
  for (QWidget* w : Shown("ShowMessage")) {
    (w->windowTitle() == "First" ? first : second) = w;
  }
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The second window is made active first, so only the click can make the first window active.
  second->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(second));

  // Id 1 was returned for the first Notify, which belongs to the "First" reminder.
  Click(1);  // the first reminder's notification
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == first; }, 5000));
}

TEST_F(ReminderNotifierTest, WithoutAServerTheReminderOpensAsUsual) {
  // Send returns false when no server owns the name, and the reminder window still opens.
  EXPECT_FALSE(notifier_->Send("Call Bob", "About lunch", {}));
  reminders_->Open(MakeReminder());
  EXPECT_NE(OnlyShown("ShowMessage"), nullptr);
}

}  // namespace
}  // namespace vtsk
