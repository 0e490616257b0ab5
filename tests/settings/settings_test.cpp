/*
 * Checks the settings model: reading numbers from stored text, the defaults of a new Settings,
 * each setting's load and save conversions, and the key listing built from a Settings value.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

namespace vtsk {
namespace {

// Leading blanks are skipped and a sign is accepted. Digits are read up to the first other
// character ("1.5" gives 1), no digits gives 0, and values outside int32 stick at the nearest
// limit rather than wrapping.
TEST(StoredNumber, ReadsTheLeadingNumber) {
  const std::pair<const char*, std::int32_t> cases[] = {
      {"", 0},          {"   ", 0},       {"50", 50},        {" 12abc", 12},
      {"-3", -3},       {"+7", 7},        {"abc", 0},        {"1.5", 1},
      {"99999999999", INT32_MAX},         {"-99999999999", INT32_MIN},
  };
  for (auto [text, want] : cases) EXPECT_EQ(StoredNumber(text), want) << '"' << text << '"';
}

// These defaults are what each setting gives for an empty stored value. StartUpSchedule and
// StartUpActive are inverted flags, so they read as true.
TEST(Settings, FreshObjectHoldsTheDefaultsOfAnEmptyStore) {
  const Settings s;
  EXPECT_TRUE(s.Get<StartUpSchedule>());
  EXPECT_TRUE(s.Get<StartUpActive>());
  EXPECT_EQ(s.Get<ScriptingDelay>(), 50);
  EXPECT_EQ(s.Get<BurstSize>(), 7);
  EXPECT_EQ(s.Get<DateFormat>(), "d3");
  EXPECT_EQ(s.Get<MaxClipboardEntries>(), 50);
  EXPECT_EQ(s.Get<MaxWindows>(), 100);
  EXPECT_EQ(s.Get<HistoryExpires>(), 0);
  EXPECT_FALSE(s.Get<LogEvents>());
  EXPECT_EQ(s.Get<UserID>(), "");
}

// Load rules seen here: a ScriptingDelay under 50 becomes 50, a BurstSize of 0 becomes the default
// 7, and MaxClipboardEntries tells "" (default 50) apart from "0" (kept).
TEST(SettingConversions, LoadingAndSavingRules) {
  // Inverted flags: the table holds 1 minus the flag.
  EXPECT_TRUE(StartUpSchedule::FromStored("0"));
  EXPECT_FALSE(StartUpSchedule::FromStored("1"));
  EXPECT_EQ(StartUpSchedule::ToStored(false), "1");
  EXPECT_EQ(StartUpActive::ToStored(true), "0");
  // Loading rules.
  EXPECT_EQ(ScriptingDelay::FromStored("10"), 50);
  EXPECT_EQ(ScriptingDelay::FromStored("120"), 120);
  EXPECT_EQ(BurstSize::FromStored("0"), 7);
  EXPECT_EQ(BurstSize::FromStored("3"), 3);
  EXPECT_EQ(BurstSize::FromStored("300"), 255);   // a byte: held at its end, not wrapped
  EXPECT_EQ(MaxClipboardEntries::FromStored("0"), 0);   // 0 = no limit, kept
  EXPECT_EQ(MaxClipboardEntries::FromStored(""), 50);
  // Saving rule: anything but 0 below 5 seconds becomes 5.
  const std::pair<int, const char*> repeat[] = {{0, "0"}, {1, "5"}, {3, "5"}, {4, "5"},
                                                {5, "5"}, {60, "60"}, {-3, "5"}};
  // Only exactly 0 is kept below 5. Every other value under 5, including negative ones, is saved
  // as 5.
  for (auto [value, stored] : repeat) EXPECT_EQ(RepeatAlarmInterval::ToStored(value), stored);
}

TEST(ListSettings, EveryKeyOnceInTableOrderWithItsValue) {
  Settings s;
  s.Set<LogEvents>(true);
  s.Set<UserID>("ann");
  s.Set<StartUpSchedule>(false);
  // The listing starts with HistoryExpires and holds each key once. It also includes keys that
  // contain spaces, such as "Monitor Windows", even when their value is empty.
  const std::vector<SettingLine> lines = ListSettings(s);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), (SettingLine{"HistoryExpires", "0"}));
  // Takes the last match, and gives "(missing)" for an absent key so that it cannot be confused
  // with an empty value.
  auto value_of = [&](std::string_view key) {
    std::string found = "(missing)";
    for (const SettingLine& l : lines) {
      if (l.key == key) found = l.value;
    }
    return found;
  };
  EXPECT_EQ(value_of("LogEvents"), "1");
  EXPECT_EQ(value_of("UserID"), "ann");
  EXPECT_EQ(value_of("StartUpSchedule"), "0");
  EXPECT_EQ(value_of("BurstSize"), "7");   // a number, not a character
  EXPECT_EQ(value_of("DateFormat"), "d3");
  EXPECT_EQ(value_of("Monitor Windows"), "");
  for (size_t i = 0; i < lines.size(); ++i) {
    for (size_t j = i + 1; j < lines.size(); ++j) EXPECT_NE(lines[i].key, lines[j].key);
  }
  const std::string text = FormatSettingsListing(s);
  // In the text listing, keys are padded to a fixed width before " = ".
  EXPECT_NE(text.find("LogEvents             = 1\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace vtsk
