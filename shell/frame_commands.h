#pragma once

#include <string_view>
#include <vector>

namespace vtsk {

// Every command the frame offers from its menus, toolbar and tray menu.
enum class FrameCommand {
  kSetup, kPrintSetup,
  kImportSchedule, kImportContacts, kImportToDo,
  kExportSchedule, kExportContacts, kExportToDo,
  kViewLog, kExit,
  kViewSchedule, kAddMessage, kAddProgram, kGenericAdd,
  kToDoList, kContacts, kClipboardSaver, kScheduleCategories, kContactCategories,
  kReportDateOrder, kReportCategoryOrder, kReportBriefSchedule, kReportSpecificCategory,
  kReportContacts, kReportCategories, kReportToDoPriority, kReportToDoCategory,
  kTile, kCascade, kArrangeIcons,
  kHelpContents, kHelpSearch, kHelpHowToUse, kAbout,
  kRestore, kStopRunningScript, kExitFromTray,
  kWindowLookup,   // the window-lookup list (from the About box's picture)
};

// One line of the menu bar: a menu or submenu opens (`depth` levels deep)
// or an item at that depth. The frame builds its menu bar from this table.
struct MenuLine {
  int depth;                  // 0 = a menu of the bar, 1 = its item or submenu, 2 = submenu item
  bool submenu;               // opens the items of depth + 1 that follow
  std::string_view text;      // with its & access key
  std::string_view tip;       // shown in status zone 1; may be empty
  FrameCommand command;       // items only
};

const std::vector<MenuLine>& MenuBarLines();

// The toolbar's four buttons, left to right.
struct ToolLine {
  std::string_view name;      // the button's object name and text
  std::string_view tip;
  FrameCommand command;
};
const std::vector<ToolLine>& ToolBarLines();

// The tray's popup menu; "&Stop Running Script" only while scripts are
// queued. An empty text is a separator.
struct TrayLine {
  std::string_view text;
  FrameCommand command;
  bool restores_first;        // the frame is restored before the command runs
};
const std::vector<TrayLine>& TrayMenuLines();

}  // namespace vtsk
