#include "platform/linux/xtest_keyboard.h"

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/key_record.h"
// Last: Xlib's macros (None, Bool, Status) clash with gtest and our names.
#include "platform/linux/x11_includes.h"

namespace vtsk {
namespace {

using testing::ReadFile;
using testing::WaitUntil;

using testing::kQtAlt;
using testing::kQtCtrl;
using testing::kQtF4;
using testing::kQtF5;
using testing::kQtShift;
using testing::Press;

// Types `text` the way the script's sender does: a key code per character
// (letters corrected for Caps Lock), the character itself where the layout
// has no key for it.
std::vector<PlaybackEntry> EntriesFor(const Keyboard& keyboard, const std::u32string& text,
                                      bool caps) {
  std::vector<PlaybackEntry> out;
  for (char32_t c : text) {
    if (auto code = keyboard.KeyForCharacter(c)) {
      KeyCode k = *code;
      if (caps && (k & 0xFF) >= 0x41 && (k & 0xFF) <= 0x5A) k ^= kShiftBit;
      out.push_back({k, 0});
    } else {
      out.push_back({0, c});
    }
  }
  return out;
}

class XTestKeyboardTest : public testing::DesktopTest {
 protected:
  void SetUp() override {
    record_ = tmp_ / "keys";
    Start(std::string("'") + KEY_RECORDER_PATH + "' --title 'Vtsk Keys' --record '" + record_ + "'");
    window_ = WaitForWindow("Vtsk Keys");
    ASSERT_NE(window_, 0u);
    windows_.Focus(window_);
    ASSERT_TRUE(WaitUntil([&] { return windows_.Foreground() == window_; }));
    // The first key events can arrive before Qt has taken the focus: press a
    // key that types nothing (F12) until it shows.
    ASSERT_TRUE(WaitUntil([&] {
      PlaybackEntry probe{0x7B, 0};
      keyboard_.Play({&probe, 1});
      return !ReadFile(record_).empty();
    }));
    skip_ = ReadFile(record_).size();
  }
  void TearDown() override {
    if (keyboard_.CapsLockOn()) {
      PlaybackEntry caps{kCapsLockVk, 0};
      keyboard_.Play({&caps, 1});
    }
    DesktopTest::TearDown();
  }
  std::vector<Press> Presses() { return testing::ParsePresses(ReadFile(record_).substr(skip_)); }
  // The text typed since the last Clear(), as an editor would show it.
  std::string Typed() { return testing::TypedText(Presses()); }
  void Clear() { skip_ = ReadFile(record_).size(); }
  bool TypedBecomes(const std::string& expected) {
    return WaitUntil([&] { return Typed() == expected; }, 10);
  }
  void Play(std::vector<PlaybackEntry> entries) {
    Status s = keyboard_.Play(entries);
    ASSERT_TRUE(s.ok()) << s.text();
  }
  unsigned HeldModifiers() {
    Display* d = XOpenDisplay(nullptr);
    XkbStateRec state;
    XkbGetState(d, XkbUseCoreKbd, &state);
    XCloseDisplay(d);
    return state.base_mods & (ShiftMask | ControlMask | Mod1Mask);
  }

  std::string record_;
  WindowHandle window_ = 0;
  std::size_t skip_ = 0;
  XTestKeyboard keyboard_{[](const std::string&) {}};
};

TEST_F(XTestKeyboardTest, TypesTextAsWrittenWithOrWithoutCapsLock) {
  const std::pair<std::u32string, std::string> texts[] = {
      {U"Hello [W]~!", "Hello [W]~!"},
      {U"ä é €", "ä é €"},
      {U"Mixed ж, q@#$%^&*()_+{}|:\"<>?", "Mixed ж, q@#$%^&*()_+{}|:\"<>?"},
  };
  for (bool caps : {false, true}) {
    if (caps) {
      Play({{kCapsLockVk, 0}});
      ASSERT_TRUE(WaitUntil([&] { return keyboard_.CapsLockOn(); }));
    } else {
      ASSERT_FALSE(keyboard_.CapsLockOn());
    }
    for (const auto& [text, expected] : texts) {
      Clear();
      Play(EntriesFor(keyboard_, text, caps));
      EXPECT_TRUE(TypedBecomes(expected)) << "caps " << caps << ": got \"" << Typed() << "\"";
      EXPECT_EQ(keyboard_.CapsLockOn(), caps);
    }
  }
  Play({{kCapsLockVk, 0}});
  EXPECT_TRUE(WaitUntil([&] { return !keyboard_.CapsLockOn(); }));
}

TEST_F(XTestKeyboardTest, LooksCharactersUpInTheKeymap) {
  EXPECT_EQ(keyboard_.KeyForCharacter(U'a'), KeyCode(0x41));
  EXPECT_EQ(keyboard_.KeyForCharacter(U'A'), KeyCode(0x41 | kShiftBit));
  EXPECT_EQ(keyboard_.KeyForCharacter(U'5'), KeyCode(0x35));
  EXPECT_EQ(keyboard_.KeyForCharacter(U'%'), KeyCode(0x35 | kShiftBit));
  EXPECT_EQ(keyboard_.KeyForCharacter(U'~'), KeyCode(0xC0 | kShiftBit));
  EXPECT_EQ(keyboard_.KeyForCharacter(U'['), KeyCode(0xDB));
  EXPECT_EQ(keyboard_.KeyForCharacter(U' '), KeyCode(0x20));
  EXPECT_EQ(keyboard_.KeyForCharacter(U'€'), std::nullopt);  // not on a US keymap
}

TEST_F(XTestKeyboardTest, PlaysModifierCombinationsAndReleasesThem) {
  Play({{0x374, 0}, {0x473, 0}, {0x241, 0}});  // Ctrl+Shift+F5, Alt+F4, Ctrl+A

  auto saw = [&](int key, int mods) {
    for (const Press& p : Presses()) {
      if (p.key == key && p.mods == mods) return true;
    }
    return false;
  };
  EXPECT_TRUE(WaitUntil([&] { return saw(kQtF5, kQtCtrl | kQtShift); }));
  EXPECT_TRUE(WaitUntil([&] { return saw(kQtF4, kQtAlt); }));
  EXPECT_TRUE(WaitUntil([&] { return saw('A', kQtCtrl); }));
  // Nothing stays held after the batch, and Alt+F4 reached the window
  // (the window manager took no part in it): it is still open.
  EXPECT_EQ(HeldModifiers(), 0u);
  EXPECT_EQ(ReadFile(record_).find("closed"), std::string::npos);
  EXPECT_NE(WaitForWindow("Vtsk Keys", 1), 0u);
}

TEST_F(XTestKeyboardTest, RefusesMoreThanTheQueueHolds) {
  std::vector<PlaybackEntry> many(XTestKeyboard::kMaxPending + 1, PlaybackEntry{0x41, 0});
  Status s = keyboard_.Play(many);
  EXPECT_EQ(s.code(), ErrorCode::kOther);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(Typed(), "");  // nothing was played
}

}  // namespace
}  // namespace vtsk
