/*
 * Tests the Send Keys path. CutKeystrokes splits text into steps: plain groups, bracketed named
 * keys, and pauses that send nothing. SendKeystrokes plays each step as one keyboard batch after a
 * pause of the delay, while animating the tray icon. Describe renders steps as strings so the
 * cases read as text, and K and Ch build expected entries for a key code or for a character that
 * has no key.
 */
#include "script/keystrokes.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_frame.h"
#include "platform/fake/fake_keyboard.h"
#include "script/text_fields.h"

namespace vtsk {
namespace {

// OR'd into a code to mark a shifted key.
constexpr KeyCode S = kShiftBit;

PlaybackEntry K(int code) { return {KeyCode(code), 0}; }
PlaybackEntry Ch(char32_t c) { return {0, c}; }

// Steps written as text: a plain group as itself, a named key as "[name]",
// a pause that sends nothing as "|".
std::vector<std::string> Describe(const std::vector<KeystrokeStep>& steps) {
  std::vector<std::string> out;
  for (const KeystrokeStep& s : steps) {
    if (s.kind == KeystrokeStep::kPauseOnly)
      out.push_back("|");
    else if (s.kind == KeystrokeStep::kNamed)
      out.push_back("[" + EncodeUtf8(s.text) + "]");
    else
      out.push_back(EncodeUtf8(s.text));
  }
  return out;
}

struct Case {
  const char* text;
  int burst;
  bool caps_lock;
  std::vector<std::string> steps;
  std::vector<PlaybackEntry> played;
};

TEST(Keystrokes, TextToGroupsToCodes) {
  // Text in brackets that isn't a key name is typed without its brackets: "[Hello]" shifts the H,
  // and "[[x]" types "[" then x. A "[" with no closing bracket becomes a pause. Blanks after the
  // last named key are dropped, while blanks before one are kept. Caps Lock on flips the shift for
  // letters only. With a burst of 2, "ab cd  " cuts into "ab", " c", "d " and " ".
  const Case cases[] = {
      {"abc", 7, false, {"abc"}, {K(0x41), K(0x42), K(0x43)}},
      {"abc", 1, false, {"abc"}, {K(0x41), K(0x42), K(0x43)}},  // no "[": one group
      {"abcdefghij[Enter]", 7, false, {"abcdefg", "hij", "[Enter]"},
       {K(0x41), K(0x42), K(0x43), K(0x44), K(0x45), K(0x46), K(0x47), K(0x48), K(0x49),
        K(0x4A), K(0x0D)}},
      {"[AltF4]", 7, false, {"[AltF4]"}, {K(0x473)}},
      {"[ctrlshifttab]", 7, false, {"[ctrlshifttab]"}, {K(0x309)}},
      {"[Hello]", 7, false, {"[Hello]"}, {K(S | 0x48), K(0x45), K(0x4C), K(0x4C), K(0x4F)}},
      {"[A]", 7, false, {"[A]"}, {K(S | 0x41)}},
      {"[AKEY]", 7, false, {"[AKEY]"}, {K(0x41)}},
      {"a[b", 7, false, {"a", "|", "b"}, {K(0x41), K(0x42)}},
      {"[[x]", 7, false, {"[[x]"}, {K(0xDB), K(0x58)}},
      {"[Enter]   ", 7, false, {"[Enter]"}, {K(0x0D)}},
      {"[Enter]   x", 7, false, {"[Enter]", "   x"}, {K(0x0D), K(0x20), K(0x20), K(0x20), K(0x58)}},
      {"[ Enter]", 7, false, {"[ Enter]"}, {K(0x20), K(S | 0x45), K(0x4E), K(0x54), K(0x45), K(0x52)}},
      {"ab[", 7, false, {"ab", "|"}, {K(0x41), K(0x42)}},
      {"Hello", 7, true, {"Hello"}, {K(0x48), K(S | 0x45), K(S | 0x4C), K(S | 0x4C), K(S | 0x4F)}},
      {"[CapsLockKey]abc", 7, false, {"[CapsLockKey]", "abc"},
       {K(0x14), K(S | 0x41), K(S | 0x42), K(S | 0x43)}},
      {"1!", 7, true, {"1!"}, {K(0x31), K(S | 0x31)}},  // Caps Lock leaves non-letters alone
      {"x\xC3\xA9", 7, false, {"x\xC3\xA9"}, {K(0x58), Ch(U'\u00E9')}},  // é: no key
      {"   ", 7, false, {}, {}},
      {"", 7, false, {}, {}},
      {"ab cd  [Tab]", 2, false, {"ab", " c", "d ", " ", "[Tab]"},
       {K(0x41), K(0x42), K(0x20), K(0x43), K(0x44), K(0x20), K(0x20), K(0x09)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" burst " << c.burst);
    EXPECT_EQ(Describe(CutKeystrokes(c.text, c.burst)), c.steps);

    FakeClock clock(50000, 3600001);
    FakeKeyboard keyboard;
    keyboard.caps_lock = c.caps_lock;
    FakeFrame frame;
    ASSERT_TRUE(SendKeystrokes(c.text, {50, c.burst}, clock, keyboard, frame).ok());
    EXPECT_EQ(keyboard.played, c.played);
    // One pause of the delay before every step.
    EXPECT_EQ(clock.paused_total, 50LL * static_cast<long long>(c.steps.size()));
  }
}

// The five batches are "abcdefg", "hij", "[Enter]", "[Tab]" and "x", each after a pause of 60. The
// icon cycles through one frame per batch, then goes back to the icon shown before the text.
TEST(Keystrokes, EachGroupIsItsOwnBatchAndTheTrayIconAnimates) {
  FakeClock clock(50000, 3600001);
  FakeKeyboard keyboard;
  FakeFrame frame;
  frame.tray_icon = "trayp_ico";
  ASSERT_TRUE(SendKeystrokes("abcdefghij[Enter][Tab]x", {60, 7}, clock, keyboard, frame).ok());
  EXPECT_EQ(keyboard.batches.size(), 5u);
  EXPECT_EQ(clock.paused_total, 5 * 60);
  EXPECT_EQ(frame.icons, (std::vector<std::string>{"tray_ico", "traybr_ico", "trayc_ico",
                                                   "traydr_ico", "tray_ico", "trayp_ico"}));
  EXPECT_EQ(frame.tray_tip, "\"Send Keys\" in progress");
}

TEST(Keystrokes, WithoutATrayIconNothingAnimates) {
  FakeClock clock(50000, 3600001);
  FakeKeyboard keyboard;
  FakeFrame frame;
  frame.has_tray_icon = false;
  ASSERT_TRUE(SendKeystrokes("[Enter]", {50, 7}, clock, keyboard, frame).ok());
  EXPECT_TRUE(frame.icons.empty());
  EXPECT_EQ(keyboard.played, std::vector<PlaybackEntry>{K(0x0D)});
}

TEST(Keystrokes, PausesThatWouldReachMidnightAreLeftOut) {
  // The clock starts 60 short of the day's end. The first pause of 50 fits, but the second would
  // cross midnight and is skipped, though its key is still played.
  FakeClock clock(50000, kTimeOfDayEnd - 60);
  FakeKeyboard keyboard;
  FakeFrame frame;
  ASSERT_TRUE(SendKeystrokes("[Tab][Tab]", {50, 7}, clock, keyboard, frame).ok());
  // The first pause ends at 23:59:59.89; the second would end past midnight.
  EXPECT_EQ(clock.paused_total, 50);
  EXPECT_EQ(keyboard.played.size(), 2u);
}

// The keyboard's error comes back unchanged. Only the first group's pause is taken, and the icon
// ends on "tray_ico".
TEST(Keystrokes, ARefusedBatchStopsTheTextAndPutsTheIconBack) {
  FakeClock clock(50000, 3600001);
  FakeKeyboard keyboard;
  keyboard.fail_with = Status::Error(ErrorCode::kOther, "no XTest");
  FakeFrame frame;
  const Status s = SendKeystrokes("ab[Enter]", {50, 7}, clock, keyboard, frame);
  EXPECT_EQ(s.text(), "no XTest");
  EXPECT_EQ(clock.paused_total, 50);  // stopped after the first group
  EXPECT_EQ(frame.tray_icon, "tray_ico");
}

}  // namespace
}  // namespace vtsk
