
/*
 * Starts the key recorder through the fixture's Start with each ShowMode and checks the result as
 * the window manager reports it. Minimised and maximised starts are read from the _NET_WM_STATE
 * atoms on a separate Xlib connection; normal and no-activate starts are judged by the foreground
 * window. Each window is found by its title, so every start uses a different one.
 */
#include <algorithm>

#include "tests/desktop/desktop_fixture.h"
// Last: Xlib's macros (None, Bool, Status) clash with gtest and our names.
#include "platform/linux/x11_includes.h"

namespace vtsk {
namespace {

using testing::WaitUntil;

class WindowShowTest : public testing::DesktopTest {
 protected:
  // A connection of the test's own, for reading window properties; the test stops if it cannot be
  // opened.
  void SetUp() override { d_ = XOpenDisplay(nullptr); ASSERT_NE(d_, nullptr); }
  void TearDown() override {
    if (d_) XCloseDisplay(d_);
    DesktopTest::TearDown();
  }
  // Reads up to 64 atoms of _NET_WM_STATE. The result is false when the property is missing or
  // cannot be read.
  bool HasState(Window w, const char* state) {
    Atom type;
    int format;
    unsigned long n = 0, after;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(d_, w, XInternAtom(d_, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM,
                           &type, &format, &n, &after, &data) == Success && data) {
      auto* atoms = reinterpret_cast<Atom*>(data);
      found = std::find(atoms, atoms + n, XInternAtom(d_, state, False)) != atoms + n;
    }
    if (data) XFree(data);
    return found;
  }
  // Returns 0 when no window with that title appears within WaitForWindow's time.
  WindowHandle StartWindow(const std::string& title, ShowMode show) {
    Start(std::string("'") + KEY_RECORDER_PATH + "' --title '" + title + "'", show);
    return WaitForWindow(title);
  }
  Display* d_ = nullptr;
};

TEST_F(WindowShowTest, StartsAProgramMinimisedOrMaximised) {
  WindowHandle minimised = StartWindow("Vtsk Started Minimised", ShowMode::kMinimised);
  ASSERT_NE(minimised, 0u);
  // Being hidden is how the window manager marks a minimised window.
  EXPECT_TRUE(WaitUntil([&] { return HasState(minimised, "_NET_WM_STATE_HIDDEN"); }));

  WindowHandle maximised = StartWindow("Vtsk Started Maximised", ShowMode::kMaximised);
  ASSERT_NE(maximised, 0u);
  EXPECT_TRUE(WaitUntil([&] {
    return HasState(maximised, "_NET_WM_STATE_MAXIMIZED_VERT") &&
           HasState(maximised, "_NET_WM_STATE_MAXIMIZED_HORZ");
  }));
  // A maximised start must also be visible, not maximised and minimised at once.
  EXPECT_FALSE(HasState(maximised, "_NET_WM_STATE_HIDDEN"));

  WindowHandle normal = StartWindow("Vtsk Started Normal", ShowMode::kNormal);
  ASSERT_NE(normal, 0u);
  EXPECT_TRUE(WaitUntil([&] { return windows_.Foreground() == normal; }));
  EXPECT_FALSE(HasState(normal, "_NET_WM_STATE_HIDDEN"));
}

TEST_F(WindowShowTest, WithoutFocusGivesTheFocusBack) {
  WindowHandle first = StartWindow("Vtsk Keeps Focus", ShowMode::kNormal);
  ASSERT_NE(first, 0u);
  windows_.Focus(first);
  ASSERT_TRUE(WaitUntil([&] { return windows_.Foreground() == first; }));

  // A kNoActivate start must leave "first" in the foreground and must not leave the new window
  // hidden either.
  WindowHandle quiet = StartWindow("Vtsk No Activate", ShowMode::kNoActivate);
  ASSERT_NE(quiet, 0u);
  // It may take the focus for a moment when it maps; it is handed back.
  EXPECT_TRUE(WaitUntil([&] { return windows_.Foreground() == first; }));
  EXPECT_FALSE(HasState(quiet, "_NET_WM_STATE_HIDDEN"));
}

}  // namespace
}  // namespace vtsk
