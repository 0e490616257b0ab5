/*
 * Tests X11Windows against windows created on the test's own Xlib connection, so that the code
 * under test sees them as another program's. Make sets the title either as UTF-8 _NET_WM_NAME or
 * as Latin-1 WM_NAME, can add WM_DELETE_WINDOW and a window type, then maps the window and waits
 * until the fixture lists it. The tests check the listing order and titles, that Focus restores
 * minimised and maximised windows, how close requests behave, and that handles of destroyed
 * windows are handled without failing.
 */
#include "platform/linux/x11_windows.h"

#include <algorithm>

#include "tests/desktop/desktop_fixture.h"
// Last: Xlib's macros (None, Bool, Status) clash with gtest and our names.
#include "platform/linux/x11_ewmh.h"
#include "platform/linux/x11_includes.h"

namespace vtsk {
namespace {

using testing::WaitUntil;

// Test windows made on a connection of their own, as another program's.
class X11WindowsTest : public testing::DesktopTest {
 protected:
  void SetUp() override {
    d_ = XOpenDisplay(nullptr);
    ASSERT_NE(d_, nullptr);
  }
  void TearDown() override {
    if (d_) XCloseDisplay(d_);
    DesktopTest::TearDown();
  }
  // Interns the atom on the test connection, creating it if it does not exist yet.
  Atom A(const char* name) { return XInternAtom(d_, name, False); }

  enum Naming { kNetWmName, kWmNameOnly };
  Window Make(const std::string& title, Naming naming = kNetWmName, bool accepts_close = true,
              const char* type = nullptr) {
    // A 200x100 window at (10,10) with no border, made directly under the root as a top-level.
    Window w = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 10, 10, 200, 100, 0, 0, 0);
    if (naming == kNetWmName) {
      XChangeProperty(d_, w, A("_NET_WM_NAME"), A("UTF8_STRING"), 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(title.data()),
                      static_cast<int>(title.size()));
    } else {
      // Latin-1 in WM_NAME (type STRING), as old clients set it.
      std::string latin1;
      // Turns each two-byte UTF-8 sequence that starts with 0xC3 into one Latin-1 byte. For "é"
      // (C3 A9): (0xA9 & 0x3F) | 0xC0 = 0xE9. All other bytes are copied unchanged, so only
      // U+00C0..U+00FF are converted.
      for (std::size_t i = 0; i < title.size(); ++i) {
        unsigned char c = title[i];
        if (c == 0xC3 && i + 1 < title.size()) {
          latin1 += static_cast<char>((title[++i] & 0x3F) | 0xC0);
        } else {
          latin1 += static_cast<char>(c);
        }
      }
      XChangeProperty(d_, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(latin1.data()),
                      static_cast<int>(latin1.size()));
    }
    // Without this protocol a window cannot be asked to close; the Stubborn test relies on that.
    if (accepts_close) {
      Atom del = A("WM_DELETE_WINDOW");
      XSetWMProtocols(d_, w, &del, 1);
    }
    if (type) {
      Atom t = A(type);
      XChangeProperty(d_, w, A("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&t), 1);
    }
    XSelectInput(d_, w, StructureNotifyMask | PropertyChangeMask);
    XMapWindow(d_, w);
    XSync(d_, False);
    // Typed windows such as the dock are left out of the listing, so waiting for them would only
    // time out.
    if (type == nullptr) {
      EXPECT_NE(WaitForWindow(title), 0u) << title;
    }
    return w;
  }
  // Keeps only titles that begin with "Vtsk ", in List's order, so other windows on the desktop do
  // not disturb the comparisons.
  std::vector<std::string> Titles() {
    std::vector<std::string> out;
    for (const WindowEntry& e : windows_.List()) {
      if (e.title.rfind("Vtsk ", 0) == 0) out.push_back(e.title);
    }
    return out;
  }
  bool HasState(Window w, const char* state) {
    Atom type;
    int format;
    unsigned long n = 0, after;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(d_, w, A("_NET_WM_STATE"), 0, 64, False, XA_ATOM, &type, &format, &n,
                           &after, &data) == Success && data) {
      auto* atoms = reinterpret_cast<Atom*>(data);
      found = std::find(atoms, atoms + n, A(state)) != atoms + n;
    }
    if (data) XFree(data);
    return found;
  }
  // Whether a WM_DELETE_WINDOW request reached `w` on our connection.
  bool ReceivedClose(Window w, double seconds) {
    return WaitUntil([&] {
      XEvent e;
      // Drains the ClientMessages queued for w on each poll, and is true once one carries
      // WM_DELETE_WINDOW in data.l[0].
      while (XCheckTypedWindowEvent(d_, w, ClientMessage, &e)) {
        if (static_cast<Atom>(e.xclient.data.l[0]) == A("WM_DELETE_WINDOW")) return true;
      }
      return false;
    }, seconds);
  }
  Display* d_ = nullptr;
};

TEST_F(X11WindowsTest, ListsTitledWindowsFrontToBackWithUtf8Titles) {
  Window alpha = Make("Vtsk Alpha");
  Window beta = Make("Vtsk Beta ä € ж");
  Make("Vtsk Gamma é", kWmNameOnly);
  Make("Vtsk Dock", kNetWmName, true, "_NET_WM_WINDOW_TYPE_DOCK");
  // Has no name at all and must be missing from the list.
  Window untitled = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 0, 0, 50, 50, 0, 0, 0);
  XMapWindow(d_, untitled);
  XSync(d_, False);

  // Each new window went on top; the dock and the untitled window are left out.
  EXPECT_TRUE(WaitUntil([&] {
    // Newest first: Gamma, made last, leads. Its WM_NAME was set in Latin-1 but must come back as
    // UTF-8 "é".
    return Titles() == std::vector<std::string>{"Vtsk Gamma é", "Vtsk Beta ä € ж", "Vtsk Alpha"};
  })) << ::testing::PrintToString(Titles());

  // Raising one moves it to the front, and it becomes the foreground window.
  windows_.Focus(static_cast<WindowHandle>(alpha));
  EXPECT_TRUE(WaitUntil([&] {
    return Titles() == std::vector<std::string>{"Vtsk Alpha", "Vtsk Gamma é", "Vtsk Beta ä € ж"};
  })) << ::testing::PrintToString(Titles());
  EXPECT_TRUE(WaitUntil([&] { return windows_.Foreground() == alpha; }));

  windows_.Focus(static_cast<WindowHandle>(beta));
  // Focusing a second window must move it to the front in turn.
  EXPECT_TRUE(WaitUntil([&] { return Titles().front() == "Vtsk Beta ä € ж"; }));
  EXPECT_TRUE(WaitUntil([&] { return windows_.Foreground() == beta; }));

  std::string why;
  // Available fills `why` with the reason when it reports false.
  EXPECT_TRUE(windows_.Available(&why)) << why;
}

TEST_F(X11WindowsTest, FocusRestoresAMinimisedWindowAndActivatesIt) {
  Window w = Make("Vtsk Minimised");
  Make("Vtsk Other");
  // XIconifyWindow asks the window manager to minimise the window, which it marks as
  // _NET_WM_STATE_HIDDEN.
  XIconifyWindow(d_, w, DefaultScreen(d_));
  XSync(d_, False);
  ASSERT_TRUE(WaitUntil([&] { return HasState(w, "_NET_WM_STATE_HIDDEN"); }));
  // Minimised windows are still listed.
  EXPECT_NE(WaitForWindow("Vtsk Minimised"), 0u);

  windows_.Focus(static_cast<WindowHandle>(w));

  EXPECT_TRUE(WaitUntil([&] { return !HasState(w, "_NET_WM_STATE_HIDDEN"); }));
  // _NET_ACTIVE_WINDOW read back from the root.
  EXPECT_TRUE(WaitUntil([&] { return windows_.Foreground() == w; }));
}

TEST_F(X11WindowsTest, FocusRestoresAMaximisedWindowToItsNormalSize) {
  Window w = Make("Vtsk Maximised");
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = A("_NET_WM_STATE");
  e.xclient.format = 32;
  // An EWMH state request sent to the root: l[0] = 1 adds the two states in l[1] and l[2]. The
  // window manager acts only on events sent with these substructure masks.
  e.xclient.data.l[0] = 1;
  e.xclient.data.l[1] = static_cast<long>(A("_NET_WM_STATE_MAXIMIZED_VERT"));
  e.xclient.data.l[2] = static_cast<long>(A("_NET_WM_STATE_MAXIMIZED_HORZ"));
  XSendEvent(d_, DefaultRootWindow(d_), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XSync(d_, False);
  ASSERT_TRUE(WaitUntil([&] { return HasState(w, "_NET_WM_STATE_MAXIMIZED_VERT"); }));

  // Focus must also take the window out of both maximised states.
  windows_.Focus(static_cast<WindowHandle>(w));

  EXPECT_TRUE(WaitUntil([&] {
    return !HasState(w, "_NET_WM_STATE_MAXIMIZED_VERT") &&
           !HasState(w, "_NET_WM_STATE_MAXIMIZED_HORZ");
  }));
}

TEST_F(X11WindowsTest, CloseIsARequestOnlyToWindowsThatAcceptIt) {
  Window polite = Make("Vtsk Polite");
  Window stubborn = Make("Vtsk Stubborn", kNetWmName, /*accepts_close=*/false);

  // A window that offers WM_DELETE_WINDOW gets the request and RequestClose reports success.
  EXPECT_TRUE(windows_.RequestClose(static_cast<WindowHandle>(polite)).ok());
  EXPECT_TRUE(ReceivedClose(polite, 5));

  Status s = windows_.RequestClose(static_cast<WindowHandle>(stubborn));
  // A window without the protocol gets kOther and no message at all.
  EXPECT_EQ(s.code(), ErrorCode::kOther);
  EXPECT_FALSE(ReceivedClose(stubborn, 0.5));
  // Left alone: still there, still listed (the connection was not killed).
  EXPECT_NE(WaitForWindow("Vtsk Stubborn"), 0u);
  EXPECT_NE(WaitForWindow("Vtsk Polite"), 0u);

  // Handle 0 is never a window and gives kNotFound.
  EXPECT_EQ(windows_.RequestClose(0).code(), ErrorCode::kNotFound);
}

TEST_F(X11WindowsTest, AWindowThatVanishedIsIgnoredNotFatal) {
  // The handle was listed, then the window went away before it was used:
  // the X errors this causes must not end the program.
  Window gone = Make("Vtsk Vanishing");
  // Destroyed and synced, so the server already treats the handle as gone before it is used.
  XDestroyWindow(d_, gone);
  XSync(d_, False);
  const auto handle = static_cast<WindowHandle>(gone);

  // Focus returns nothing to check; reaching the next lines shows that the X errors it causes were
  // not fatal.
  windows_.Focus(handle);
  EXPECT_EQ(windows_.RequestClose(handle).code(), ErrorCode::kNotFound);
  // The title of a destroyed window reads as empty.
  EXPECT_EQ(x11::Title(d_, gone), "");
  // The destroyed window must drop out of the list.
  EXPECT_TRUE(WaitUntil([&] {
    auto titles = Titles();
    return std::find(titles.begin(), titles.end(), "Vtsk Vanishing") == titles.end();
  }));
}

}  // namespace
}  // namespace vtsk
