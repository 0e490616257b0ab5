#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/dialogs.h"
#include "platform/status.h"
#include "script/script_queue.h"
#include "settings/paths.h"
#include "store/database.h"

namespace vtsk {

// The bulk clean-up commands of the settings window's "Housekeeping" page.
enum class HousekeepingCommand {
  kClearDisabledTasks,
  kClearCompletedTasks,
  kClearToDoList,
  kResetWindowSettings,
  kClearScriptQueue,
};

struct HousekeepingText {
  HousekeepingCommand command;
  std::string_view button;
  std::string_view question;
  std::string_view result;   // empty: the command shows no result
};

// In the order of the page's buttons.
inline constexpr std::array<HousekeepingText, 5> kHousekeepingCommands = {{
    {HousekeepingCommand::kClearDisabledTasks, "Clear all disabled tasks",
     "Remove disabled tasks?", "Disabled tasks removed."},
    {HousekeepingCommand::kClearCompletedTasks, "Clear all completed tasks",
     "Remove completed tasks?", "Completed tasks removed."},
    {HousekeepingCommand::kClearToDoList, "Clear To Do list", "Clear To Do list?",
     "To Do list removed."},
    {HousekeepingCommand::kResetWindowSettings, "Reset saved window settings",
     "Reset saved window settings?", ""},
    {HousekeepingCommand::kClearScriptQueue, "Clear current script queue",
     "Remove active scripts?", "All active scripts have been removed"},
}};

const HousekeepingText& TextOf(HousekeepingCommand command);

// The windows whose saved position "Reset saved window settings" blanks,
// and the entries it blanks in each. Every other window keeps its own.
inline constexpr std::array<std::string_view, 18> kResetWindowNames = {
    "BrowseSchedule", "Main",           "About",           "Calendar",        "ViewToDo",
    "UpdateTodo",     "Setup",          "AddProgramWizard", "AddMessageWizard", "BrowseTodo",
    "UpdateSchedule", "UpdateScripting", "ViewScriptKeys",  "AddScripting",    "ShowMessage",
    "SystemInfo",     "AddTaskWizard",  "SpecialEventWizard"};
inline constexpr std::array<std::string_view, 8> kResetWindowKeys = {
    "Maximize", "XPosit", "YPosit", "Width", "Height", "?Browse:1", "?Browse:2", "WindowScaled"};

// The confirmation: the command's question, captioned "Housekeeping", with
// the exclamation icon, Yes and No, No the default.
MessageBoxRequest HousekeepingQuestion(HousekeepingCommand command);

// The work of each command, without boxes. The store commands run in one
// transaction of their own: on any failure nothing is removed and the
// store's error comes back. REQUIRES: no transaction open on `db`.
//
// Tasks of every user are removed; removing a task removes its script
// items and contact links with it, so that no orphan attaches itself to a
// later task that gets the same number.
Status ClearDisabledTasks(Database& db);
Status ClearCompletedTasks(Database& db);   // any non-zero completed flag
Status ClearToDoList(Database& db);
// Writes an empty value under every kResetWindowKeys entry of every
// kResetWindowNames section, into the program INI file and then into
// POSITION.INI, leaving every other line of both files as it was. A file
// that exists but cannot be read is not rewritten (an error, nothing
// written to either file).
Status ResetWindowSettings(const Paths& paths);

// Everything one command needs.
struct HousekeepingTargets {
  Database& db;
  ScriptQueue& script_queue;
  const Paths& paths;
};

// Runs one button of the page: asks, and on Yes does the work, then shows
// the result box, or the error box when the work failed (boxes only once
// the transaction has ended). Returns whether the command was carried out.
bool RunHousekeeping(HousekeepingCommand command, const HousekeepingTargets& targets,
                     Dialogs& dialogs);

}  // namespace vtsk
