/*
 * Tests the tray menu of FrameTray and the window list of WindowRegistry. VisibleItems turns a
 * menu into a string list: hidden items are skipped, a separator becomes "-", and a disabled
 * item's text gets a leading "~". FrameTray is built from two callbacks: one says whether scripts
 * are queued, the other whether a command is enabled. TileCell's grid is checked cell by cell.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "shell/frame_tray.h"
#include "shell/window_registry.h"

namespace vtsk {
namespace {

QStringList VisibleItems(QMenu* menu) {
  QStringList items;
  for (QAction* a : menu->actions()) {
    if (!a->isVisible()) continue;
    items << (a->isSeparator() ? QStringLiteral("-")
                               : (a->isEnabled() ? a->text() : QStringLiteral("~") + a->text()));
  }
  return items;
}

// The enabled callback allows only About and To Do, yet Restore and Exit show enabled, so those
// two do not depend on it. Stop Running Script appears only after `queued` turns true and
// UpdateMenu runs again.
TEST(FrameTrayTest, StopRunningScriptOnlyWhileScriptsAreQueued) {
  bool queued = false;
  FrameTray tray([&] { return queued; },
                 [](FrameCommand c) { return c == FrameCommand::kAbout || c == FrameCommand::kToDoList; });
  tray.UpdateMenu();
  EXPECT_EQ(VisibleItems(tray.menu()),
            QStringList({"~Add &Message", "~Add &Program", "&View To Do", "~&Options", "-",
                         "&Restore", "-", "&About", "E&xit Vantaskel"}));
  queued = true;
  tray.UpdateMenu();
  EXPECT_EQ(VisibleItems(tray.menu()),
            QStringList({"~Add &Message", "~Add &Program", "&View To Do", "~&Options", "-",
                         "&Restore", "-", "&About", "&Stop Running Script", "E&xit Vantaskel"}));
}

// With everything enabled and queued, triggering every item in order gives each command with its
// restore flag: the first five restore, the last three do not.
TEST(FrameTrayTest, FourCommandsRestoreFirstAboutDoesNot) {
  FrameTray tray([] { return true; }, [](FrameCommand) { return true; });
  std::vector<std::pair<FrameCommand, bool>> chosen;
  QObject::connect(&tray, &FrameTray::commandChosen,
                   [&](FrameCommand c, bool restore) { chosen.emplace_back(c, restore); });
  for (QAction* a : tray.menu()->actions())
    if (!a->isSeparator()) a->trigger();
  EXPECT_THAT(chosen, testing::ElementsAre(
                          std::pair{FrameCommand::kAddMessage, true},
                          std::pair{FrameCommand::kAddProgram, true},
                          std::pair{FrameCommand::kToDoList, true},
                          std::pair{FrameCommand::kSetup, true},
                          std::pair{FrameCommand::kRestore, true},
                          std::pair{FrameCommand::kAbout, false},
                          std::pair{FrameCommand::kStopRunningScript, false},
                          std::pair{FrameCommand::kExitFromTray, false}));
}

// Three windows make a 2×2 grid with the last cell empty; five make 3 columns by 2 rows, each 1200
// / 3 = 400 wide and 900 / 2 = 450 high.
TEST(WindowRegistryTest, TileCellsCoverTheAreaWithoutOverlap) {
  const QRect area(0, 0, 1200, 900);
  const struct {
    int count;
    std::vector<QRect> cells;
  } cases[] = {
      {1, {QRect(0, 0, 1200, 900)}},
      {2, {QRect(0, 0, 600, 900), QRect(600, 0, 600, 900)}},
      {3, {QRect(0, 0, 600, 450), QRect(600, 0, 600, 450), QRect(0, 450, 600, 450)}},
      {5, {QRect(0, 0, 400, 450), QRect(400, 0, 400, 450), QRect(800, 0, 400, 450),
           QRect(0, 450, 400, 450), QRect(400, 450, 400, 450)}},
  };
  for (const auto& c : cases) {
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(TileCell(area, i, c.count), c.cells[static_cast<std::size_t>(i)])
          << c.count << " windows, #" << i;
    }
  }
}

// Deleting a must drop it from the list, ArrangeIcons must restore the minimised b, and CloseAll
// must hide it. The registry does not delete b, so the test does.
TEST(WindowRegistryTest, ForgetsDestroyedWindowsAndArrangesTheRest) {
  WindowRegistry registry;
  auto* a = new QWidget;
  auto* b = new QWidget;
  registry.Add(a);
  registry.Add(b);
  a->show();
  b->showMinimized();
  delete a;
  ASSERT_EQ(registry.Windows(), std::vector<QWidget*>{b});
  registry.ArrangeIcons();
  EXPECT_FALSE(b->isMinimized());
  registry.CloseAll();
  EXPECT_FALSE(b->isVisible());
  delete b;
}

}  // namespace
}  // namespace vtsk
