/*
 * Tests the window-position helpers along the path ReadPosition takes a parsed INI section to,
 * then PlanRestore, which turns it into a plan against the designed rectangle and the screens.
 * They also cover WritePosition, which edits the section in place, FitOnScreens, which pulls
 * rectangles onto a screen, and the list-layout text with its choice between a saved and a
 * designed layout. Every rectangle is written as x, y, width, height.
 */
#include "settings/positions.h"

#include <gtest/gtest.h>

namespace vtsk {
namespace {

// One 1920x1080 screen, so a rectangle 500 wide can start no further right than x = 1920 - 500 =
// 1420.
const std::vector<WindowRect> kOneScreen = {{0, 0, 1920, 1080}};
// The designed size is used whenever a saved size is missing or the window cannot be resized.
const WindowRect kDesigned = {100, 100, 400, 300};

// A plan is {touch, place, maximize}, and {} means leave the window alone. A blank or unreadable
// XPosit gives {}, while a missing YPosit keeps only the maximise state. Off-screen values are
// clamped: XPosit 5000 becomes 1420 and YPosit -900 becomes 0.
TEST(Positions, RestorePlansFromTheSectionText) {
  struct Case {
    const char* name;
    const char* section;   // the body of [BrowseWindowLookup]
    bool resizable;
    RestorePlan want;
  };
  const Case cases[] = {
      {"no section", "", true, {}},
      {"blank XPosit", "XPosit=\nYPosit=5\nWidth=500\nHeight=400\n", true, {}},
      {"left and top edge", "Maximize=No\nXPosit=0\nYPosit=0\nWidth=500\nHeight=400\n", true,
       {true, WindowRect{0, 0, 500, 400}, false}},
      {"maximised", "Maximize=Yes\nXPosit=10\nYPosit=20\nWidth=500\nHeight=400\n", true,
       {true, WindowRect{10, 20, 500, 400}, true}},
      {"no YPosit: state only", "Maximize=Yes\nXPosit=10\n", true, {true, std::nullopt, true}},
      {"width 0 keeps the designed place", "XPosit=10\nYPosit=20\nWidth=0\nHeight=400\n", true,
       {true, std::nullopt, false}},
      {"no height keeps the size", "XPosit=10\nYPosit=20\nWidth=500\n", true,
       {true, WindowRect{10, 20, 400, 300}, false}},
      {"fixed size only moves", "XPosit=10\nYPosit=20\nWidth=500\nHeight=400\n", false,
       {true, WindowRect{10, 20, 400, 300}, false}},
      {"garbage is none", "XPosit=left\nYPosit=20\n", true, {}},
      {"off every screen", "XPosit=5000\nYPosit=-900\nWidth=500\nHeight=400\n", true,
       {true, WindowRect{1420, 0, 500, 400}, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const IniFile ini = IniFile::Parse(std::string("[BrowseWindowLookup]\n") + c.section);
    const SavedPosition saved = ReadPosition(ini, "BrowseWindowLookup");
    // The third argument is false in every case here. The next test shows that setting it to true
    // keeps a stored rectangle from being placed.
    EXPECT_EQ(PlanRestore(saved, c.resizable, false, kDesigned, kOneScreen), c.want);
  }
}

// With the third argument true, the plan still touches the window but neither places nor maximises
// it, even though a full rectangle is stored.
TEST(Positions, AMaximisedWindowIsOnlyMaximisedAgain) {
  const IniFile ini = IniFile::Parse("[Main]\nMaximize=No\nXPosit=1\nYPosit=2\nWidth=3\nHeight=4\n");
  const RestorePlan plan = PlanRestore(ReadPosition(ini, "Main"), true, true, kDesigned, kOneScreen);
  EXPECT_TRUE(plan.touch);
  EXPECT_FALSE(plan.place);
  EXPECT_FALSE(plan.maximize);
}

// A minimised window leaves the section unchanged. Otherwise keys that already exist are rewritten
// where they stand, missing ones are appended after the unrelated SRCF line, and the fourth
// argument being true writes Maximize=Yes.
TEST(Positions, SavingWritesTheNormalRectangleAndNothingWhenMinimised) {
  IniFile ini = IniFile::Parse("[ViewToDo]\nXPosit=7\nSRCF?Browse:1=Title:70\n");
  WritePosition(ini, "ViewToDo", {0, 0, 640, 480}, true, /*minimized=*/true);
  EXPECT_EQ(ini.Text(), "[ViewToDo]\nXPosit=7\nSRCF?Browse:1=Title:70\n");
  WritePosition(ini, "ViewToDo", {0, 15, 640, 480}, true, false);
  EXPECT_EQ(ini.Text(),
            "[ViewToDo]\nXPosit=0\nSRCF?Browse:1=Title:70\nMaximize=Yes\nYPosit=15\nWidth=640\n"
            "Height=480\n");
  // What was written reads back to the same place.
  const RestorePlan plan = PlanRestore(ReadPosition(ini, "ViewToDo"), true, false, kDesigned,
                                       kOneScreen);
  EXPECT_EQ(plan.place, (WindowRect{0, 15, 640, 480}));
  EXPECT_TRUE(plan.maximize);
}

// A rectangle stays put if enough of it shows on some screen, and 10 visible pixels are not
// enough. Off the right of the second screen, whose right edge is 1920 + 1280 = 3200, x becomes
// 3200 - 400 = 2800. A rectangle larger than every screen becomes the whole nearest screen.
TEST(Positions, RectanglesThatNoScreenShowsMoveOntoTheNearest) {
  const std::vector<WindowRect> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct Case { WindowRect in, want; };
  const Case cases[] = {
      {{100, 100, 400, 300}, {100, 100, 400, 300}},       // on the first screen
      {{3000, 500, 400, 300}, {3000, 500, 400, 300}},     // on the second
      {{1900, 10, 400, 300}, {1900, 10, 400, 300}},       // across both
      {{3500, 100, 400, 300}, {2800, 100, 400, 300}},     // off the right of the second
      {{-390, 100, 400, 300}, {0, 100, 400, 300}},        // 10 pixels showing: too few
      {{100, -50, 400, 300}, {100, 0, 400, 300}},         // title bar above the top
      {{100, 2000, 4000, 3000}, {0, 0, 1920, 1080}},      // larger than any screen
  };
  for (const Case& c : cases) {
    // All the x values differ, so x alone identifies the failing case.
    SCOPED_TRACE(c.in.x);
    EXPECT_EQ(FitOnScreens(c.in, two), c.want);
  }
}

// The layout text is name:width pairs joined by "|". Blank text, a missing or non-numeric width, a
// trailing bar and a negative width all parse to no value.
TEST(Positions, ListLayoutTextReadsBackAndBadTextIsNone) {
  const std::vector<ColumnLayout> columns = {{"Title", 280}, {"Date", 80}, {"Time", 60}};
  EXPECT_EQ(FormatListLayout(columns), "Title:280|Date:80|Time:60");
  EXPECT_EQ(ParseListLayout("Title:280|Date:80|Time:60"), columns);
  for (const char* bad : {"", "  ", "Title", "Title:wide", "Title:280|", "Title:-3"})
    EXPECT_FALSE(ParseListLayout(bad)) << bad;
}

// The designed layout is noted under kDesignedLayoutKey. A saved layout is returned only while the
// design matches the noted one. A changed design returns no value once and records the new design,
// so the next saved layout applies again.
TEST(Positions, AChangedDesignReplacesTheSavedLayoutOnce) {
  IniFile ini;
  // First run: the design is noted, the list stays as designed.
  EXPECT_FALSE(ChooseListLayout(ini, "BrowseWindowLookup", "Title:280|Date:80"));
  SaveListLayout(ini, "BrowseWindowLookup", "Date:90|Title:200");
  EXPECT_EQ(ChooseListLayout(ini, "BrowseWindowLookup", "Title:280|Date:80"),
            "Date:90|Title:200");
  // The program's columns changed: the user's layout is ignored once.
  EXPECT_FALSE(ChooseListLayout(ini, "BrowseWindowLookup", "Title:280|Date:80|Time:60"));
  EXPECT_EQ(ini.Get("BrowseWindowLookup", kDesignedLayoutKey), "Title:280|Date:80|Time:60");
  SaveListLayout(ini, "BrowseWindowLookup", "Time:60|Title:280|Date:80");
  EXPECT_EQ(ChooseListLayout(ini, "BrowseWindowLookup", "Title:280|Date:80|Time:60"),
            "Time:60|Title:280|Date:80");
}

}  // namespace
}  // namespace vtsk
