/*
 * Holds the frame's fixed command tables. Each function builds its vector on the first call and
 * returns that same vector afterwards. MenuBarLines feeds the menu bar, ToolBarLines the toolbar
 * and TrayMenuLines the tray popup. A command such as kAddMessage appears in all three tables
 * under the same enum value.
 */
#include "shell/frame_commands.h"

namespace vtsk {

using C = FrameCommand;

// Table order is menu order. A line with submenu set holds the lines after it that are one level
// deeper. So "&Import" at depth 1 holds the three depth-2 lines below it, and "&Export", back at
// depth 1, starts the next entry.
const std::vector<MenuLine>& MenuBarLines() {
  // Each depth-0 line opens one menu of the bar, five in all: File, Browse, Reports, Window and
  // Help. Two of them, File and Reports, nest a third level.
  static const std::vector<MenuLine> lines = {
      {0, true, "&File", "", C::kExit},
      {1, false, "&Setup", "Set preferences", C::kSetup},
      {1, false, "Print Setup ...", "Setup printer", C::kPrintSetup},
      {1, true, "&Import", "Import From Comma-Delimited Files", C::kExit},
      {2, false, "&Schedule", "", C::kImportSchedule},
      {2, false, "&Contacts", "", C::kImportContacts},
      {2, false, "&To Do", "", C::kImportToDo},
      {1, true, "&Export", "Export to Comma-Delimited Files", C::kExit},
      {2, false, "&Schedule", "", C::kExportSchedule},
      {2, false, "&Contacts", "", C::kExportContacts},
      {2, false, "&To Do", "", C::kExportToDo},
      {1, false, "View &Log", "Browse the Usage Log", C::kViewLog},
      {1, false, "E&xit", "Exit this application", C::kExit},
      {0, true, "&Browse", "", C::kExit},
      {1, false, "&View Schedule", "Browse Schedule", C::kViewSchedule},
      {1, true, "&Wizards", "Quickly make schedule additions and changes", C::kExit},
      {2, false, "Add &Message", "Add a message to be displayed", C::kAddMessage},
      {2, false, "Add &Program", "Add a program to the schedule", C::kAddProgram},
      {2, false, "Generic &Add ", "Add a message, program, both or neither", C::kGenericAdd},
      {1, false, "&To Do List", "", C::kToDoList},
      {1, false, "&Contacts", "Browse Contacts", C::kContacts},
      {1, false, "Clip&board Saver", "Browse Clipboard Saver", C::kClipboardSaver},
      {1, false, "Schedule Cate&gories", "Browse Categories", C::kScheduleCategories},
      {1, false, "Contact Categories", "Browse Contact Categories", C::kContactCategories},
      {0, true, "&Reports", "Report data", C::kExit},
      {1, true, "&Schedule", "", C::kExit},
      {2, false, "&Date Order", "", C::kReportDateOrder},
      {2, false, "&Category Order", "", C::kReportCategoryOrder},
      {2, false, "&Brief Schedule", "", C::kReportBriefSchedule},
      {2, false, "&For Specific Category", "", C::kReportSpecificCategory},
      {1, false, "&Contacts", "", C::kReportContacts},
      {1, false, "Cate&gories", "", C::kReportCategories},
      {1, true, "&To Do List", "", C::kExit},
      {2, false, "&Priority", "", C::kReportToDoPriority},
      {2, false, "&Category", "", C::kReportToDoCategory},
      {0, true, "&Window", "Create and Arrange windows", C::kExit},
      {1, false, "T&ile", "", C::kTile},
      {1, false, "&Cascade", "", C::kCascade},
      {1, false, "&Arrange Icons", "", C::kArrangeIcons},
      {0, true, "&Help", "Windows Help", C::kExit},
      {1, false, "&Contents", "", C::kHelpContents},
      {1, false, "&Search for Help On...", "", C::kHelpSearch},
      {1, false, "&How to Use Help", "", C::kHelpHowToUse},
      {1, false, "&About", "About this program", C::kAbout},
  };
  return lines;
}

const std::vector<ToolLine>& ToolBarLines() {
  // Each button runs a command the menus also offer: the two wizards, View Schedule and To Do
  // List.
  static const std::vector<ToolLine> lines = {
      {"Program Wizard", "Add a task to run a program", C::kAddProgram},
      {"Message Wizard", "Add a task to display a message", C::kAddMessage},
      {"View Schedule", "View the schedule of tasks with options to add or modify",
       C::kViewSchedule},
      {"To Do List", "View the To Do List with options to add or modify", C::kToDoList},
  };
  return lines;
}

const std::vector<TrayLine>& TrayMenuLines() {
  // The two empty-text lines split the menu into three groups. restores_first is set on the four
  // adding and viewing commands and on "&Restore", so the frame comes back before they run. About,
  // Stop Running Script and Exit run without restoring it.
  static const std::vector<TrayLine> lines = {
      {"Add &Message", C::kAddMessage, true},
      {"Add &Program", C::kAddProgram, true},
      {"&View To Do", C::kToDoList, true},
      {"&Options", C::kSetup, true},
      {"", C::kExit, false},
      {"&Restore", C::kRestore, true},
      {"", C::kExit, false},
      {"&About", C::kAbout, false},
      {"&Stop Running Script", C::kStopRunningScript, false},
      {"E&xit Vantaskel", C::kExitFromTray, false},
  };
  return lines;
}

}  // namespace vtsk
