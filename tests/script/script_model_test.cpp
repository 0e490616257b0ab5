/*
 * Checks the pure helpers of the script model: decoding and encoding the three-character Start
 * Program option code, reading stored window, time and wait-join texts, looking up action names
 * and their help, telling which actions cost no time, and the defaults of a new item. Each test
 * feeds fixed texts or every offered choice through one helper and compares the result.
 */
#include "script/script_model.h"

#include <gtest/gtest.h>

namespace vtsk {
namespace {

// Each of the first three characters is read on its own, as wait flag, priority and window mode.
// Per this table, 1 in the first place waits, and 1, 2 and 3 in the second give Low, Normal and
// High. A character that is not recognised falls to that place's default, and places missing from
// a short code keep their defaults.
TEST(OptionCode, DecodesByPositionWithDefaultsForAnythingElse) {
  struct Case { const char* code; StartOptions want; };
  const Case cases[] = {
      {"", {false, ProcessPriority::kNormal, ShowMode::kNormal}},
      {"   ", {false, ProcessPriority::kNormal, ShowMode::kNormal}},
      // Position 3 "2" is "Start minimized with focus".
      {"132", {true, ProcessPriority::kHigh, ShowMode::kMinimised}},
      {"133", {true, ProcessPriority::kHigh, ShowMode::kMaximised}},
      {"0z9", {false, ProcessPriority::kNormal, ShowMode::kNormal}},
      {"121", {true, ProcessPriority::kNormal, ShowMode::kNormal}},
      {"217", {false, ProcessPriority::kLow, ShowMode::kMinimisedNoActivate}},
      {"1 8", {true, ProcessPriority::kNormal, ShowMode::kNoActivate}},
      {"0325", {false, ProcessPriority::kHigh, ShowMode::kMinimised}},  // only three count
      {"1", {true, ProcessPriority::kNormal, ShowMode::kNormal}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(DecodeOptionCode(c.code), c.want);
  }
}

// For every wait flag, priority name and window mode name, the names give the listed options, and
// SetOptionCode replaces any earlier text with a three-character code that decodes to the same
// options.
TEST(OptionCode, EveryChoiceOfTheWindowSurvivesEncoding) {
  for (bool wait : {false, true})
    for (const PriorityChoice& p : PriorityChoices())
      for (const WindowModeChoice& m : WindowModeChoices()) {
        SCOPED_TRACE(std::string(p.name) + " / " + std::string(m.name));
        const StartOptions options = OptionsFromNames(wait, p.name, m.name);
        EXPECT_EQ(options, (StartOptions{wait, p.priority, m.show}));
        Scripting item;
        item.DDEApplicationName = "leftover text";
        SetOptionCode(item, options);
        EXPECT_EQ(item.DDEApplicationName.size(), 3u);
        EXPECT_EQ(DecodeOptionCode(item.DDEApplicationName), options);
      }
  EXPECT_EQ(EncodeOptionCode(OptionsFromNames(true, "High", "Start minimized with focus")), "132");
  EXPECT_EQ(EncodeOptionCode(OptionsFromNames(false, "Fast", "Start fullscreen")), "021");
}

// Exists must appear after the first character; Window Doesn't Exist ends in Exist and so holds no
// Exists at all.
TEST(Conditions, WindowExistsNeedsExistsBeyondTheFirstCharacter) {
  const std::pair<const char*, bool> cases[] = {
      {"Window Exists", true},
      {"Window Doesn't Exist", false},  // exactly 20 characters
      {"Exists", false},                // only at the first character
      {"xExists", true},
      {"", false},
  };
  for (auto [text, exists] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(WindowConditionIsExists(text), exists);
  }
}

// Only the stored less-than text reads as less than; the new-item default Greater Than reads as
// greater.
TEST(Conditions, TimeElapsedIsLessOnlyWithLess) {
  const std::pair<const char*, bool> cases[] = {
      {"Time Elapsed is Less", true},
      {"Time Elapsed is Grea", false},
      {"Greater Than", false},
      {"", false},
  };
  for (auto [text, less] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(TimeConditionIsLessThan(text), less);
  }
}

// Trailing blanks are ignored but case is not, so or and Xor both read as And.
TEST(Wait, OnlyOrIsOrAndEverythingElseIsAnd) {
  const std::pair<const char*, bool> cases[] = {
      {"Or", true}, {"Or   ", true}, {"And", false}, {"", false}, {"or", false}, {"Xor", false}};
  for (auto [text, is_or] : cases) {
    Scripting item;
    item.DDEApplicationName = text;
    EXPECT_EQ(WaitIsOr(item), is_or) << text;
  }
}

// Lookups are exact and case-sensitive: trailing blanks are trimmed, but a leading blank gives
// kUnknown. Every action the editor offers must carry help text.
TEST(Actions, NamesAreExactAndTrailingBlanksDoNotCount) {
  for (const ActionInfo& info : ScriptActions()) {
    EXPECT_EQ(ActionFromName(info.name), info.action);
    EXPECT_EQ(ActionFromName(std::string(info.name) + "   "), info.action);
    EXPECT_EQ(ActionName(info.action), info.name);
  }
  EXPECT_EQ(ActionFromName("send keystrokes"), ScriptAction::kUnknown);
  EXPECT_EQ(ActionFromName(" Wait"), ScriptAction::kUnknown);
  // The editor offers the first eleven, in this order.
  EXPECT_EQ(ScriptActions()[0].name, "Send Keystrokes");
  EXPECT_EQ(ScriptActions()[kEditorActionCount - 1].name, "DDE (Dynamic Data Exchange)");
  for (int i = 0; i < kEditorActionCount; ++i)
    EXPECT_FALSE(ScriptActions()[i].help.empty()) << ScriptActions()[i].name;
  EXPECT_NE(HelpText(ScriptAction::kSetFocus).find("Enter one of the following:  |  (a)"),
            std::string_view::npos);
}

// Only the three block items, If Window, If Time Elapsed and End If, cost no time.
TEST(Actions, OnlyBlockItemsCostNoTime) {
  for (const ActionInfo& info : ScriptActions()) {
    const bool block = info.action == ScriptAction::kIfWindow ||
                       info.action == ScriptAction::kIfTimeElapsed ||
                       info.action == ScriptAction::kEndIf;
    EXPECT_EQ(ActionCostsNoTime(info.name), block) << info.name;
  }
}

// A new item is a Send Keystrokes row with the window and time conditions at their defaults and a
// time-out of 86400; every other field keeps its default value.
TEST(NewScriptItem, StartsAsDocumented) {
  const Scripting item = NewScriptItem(42, 7);
  Scripting want;
  want.ID = 42;
  want.Sequence = 7;
  want.Action = "Send Keystrokes";
  want.WindowExistance = "Window Exists";
  want.IfTimeElapsed = "Greater Than";
  want.TimeElapsed = 86400;
  EXPECT_EQ(item, want);
  // A "Start Program" made from it without the advanced window: no wait,
  // Normal priority, normal window.
  EXPECT_EQ(DecodeOptionCode(item.DDEApplicationName), StartOptions{});
}

}  // namespace
}  // namespace vtsk
