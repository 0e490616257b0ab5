/*
 * Round-trips text between QtClipboard and the xclip client in both directions: text we set must
 * come out of `xclip -o` unchanged, and text fed to `xclip -i` must come back through
 * QtClipboard::Text. Both waits pump our own Qt events, since the owner of the selection answers
 * the other side's request through them.
 */
#include "platform/qt/qt_clipboard.h"

#include <QCoreApplication>
#include <QProcess>

#include "tests/desktop/desktop_fixture.h"

namespace vtsk {
namespace {

using testing::WaitUntil;

// Waits while serving our own event loop: the clipboard's owner must answer
// the other client's request meanwhile.
bool PumpUntil(const std::function<bool()>& done, double seconds = 10) {
  return WaitUntil([&] {
    QCoreApplication::processEvents();
    return done();
  }, seconds);
}

TEST(QtClipboardTest, RoundTripWithAnotherClient) {
  QtClipboard clipboard;
  // Non-ASCII letters, the euro sign and a newline check that the text passes as UTF-8 with
  // nothing altered.
  const std::string ours = "Grüße € from Vantaskel\nline 2";
  ASSERT_TRUE(clipboard.SetText(ours).ok());

  QProcess reader;
  reader.start("xclip", {"-selection", "clipboard", "-o"});
  ASSERT_TRUE(PumpUntil([&] { return reader.state() == QProcess::NotRunning; }));
  EXPECT_EQ(reader.readAllStandardOutput().toStdString(), ours);

  const std::string theirs = "set by xclip: ж ä";
  QProcess writer;
  // With -quiet, xclip stays in the foreground and keeps owning the selection until it is killed
  // below.
  writer.start("xclip", {"-quiet", "-selection", "clipboard", "-i"});
  ASSERT_TRUE(writer.waitForStarted(5000));
  writer.write(theirs.c_str());
  writer.closeWriteChannel();
  EXPECT_TRUE(PumpUntil([&] { return clipboard.Text() == theirs; }))
      << clipboard.Text().value_or("(none)");
  writer.kill();
  writer.waitForFinished(5000);
}

}  // namespace
}  // namespace vtsk
