/*
 * Maps setting keys to one-line help texts by scanning a fixed table, and names in words where
 * each kind of setting store keeps its value. Both functions return views of string literals, so
 * what they return stays valid for the life of the program; an unmatched key or store value gives
 * an empty view.
 */
#include "app/cli/setting_help.h"

namespace vtsk::cli {
namespace {

// One help entry: the key exactly as the settings use it, and its text.
struct About {
  std::string_view key;
  std::string_view text;
};

// Lookups scan this table from the top, so if a key appeared twice only its first entry would ever
// be returned.
constexpr About kAbout[] = {
    {"HistoryExpires", "days after which history copies are removed (0: never; at most 36500)"},
    {"RemoveUncompleted", "expiry also removes switched-off tasks, not only history copies"},
    {"StartUpSchedule", "the desktop program shows the schedule at start"},
    {"StartUpToDo", "the desktop program shows the to-do list at start"},
    {"StartUpContacts", "the desktop program shows the contacts at start"},
    {"StartUpClipboardSaver", "the desktop program shows the clipboard saver at start"},
    {"StartUpMinimized", "the desktop program starts minimized"},
    {"StartUpActive", "the scheduler runs due tasks (0: it only waits)"},
    {"LogEvents", "write every event to VTSKEvnt.LOG in the data folder"},
    {"FullSchedule", "the schedule window shows the full schedule at first"},
    {"NoTray", "a minimized desktop program stays off the tray"},
    {"MaximizeOnRun", "restore the desktop program before running a program task"},
    {"UseModalMessage", "a reminder must be acknowledged before the scheduler goes on"},
    {"UseExternalMessage", "reminders are shown by the separate VTMsg program"},
    {"UseWinMessage", "reminders are shown as plain message boxes"},
    {"MonitorClipboard", "the clipboard saver records copied texts"},
    {"MaxClipboardEntries", "clipboard texts kept (0: no limit)"},
    {"RepeatAlarmInterval", "seconds between repeated alarms (0: no repeat; 1-4 become 5)"},
    {"ScriptingDelay", "hundredths of a second between keystroke groups of a script"},
    {"BurstSize", "characters typed per keystroke group"},
    {"DateFormat", "how dates are shown: d1 to d18 (d3: OCT 31,1959)"},
    {"MultiUser", "record the user name with clipboard texts and in window titles"},
    {"UserID", "the user name of multi-user mode (blank: the login name)"},
    {"LastWAVFile", "the alarm sound chosen last in the task editor"},
    {"Debug", "show diagnostic boxes while scripts run"},
    {"Monitor Windows", "non-blank: record the titles of windows that open"},
    {"MaxWindows", "window titles kept while Monitor Windows is set"},
    {"CurrentUser", "the user name in use (follows UserID in multi-user mode)"},
};

}  // namespace

// Linear, case-sensitive comparison of the whole key: "logevents" finds nothing, and "Monitor
// Windows" matches only with its blank.
std::string_view SettingDescription(std::string_view key) {
  for (const About& a : kAbout) {
    if (a.key == key) return a.text;
  }
  return {};
}

std::string_view StoreDescription(SettingStore store) {
  // The switch names every enumerator of SettingStore, so any declared store gets its text here.
  switch (store) {
    case SettingStore::kStore: return "table, else VTSK.INI";
    case SettingStore::kStoreWinIni: return "table, else WIN.INI";
    case SettingStore::kVtskIni: return "VTSK.INI [Settings]";
    case SettingStore::kWinIniVantaskel: return "WIN.INI [Vantaskel]";
    case SettingStore::kMemory: return "not stored";
  }
  // Reached only by a value outside the named enumerators; the caller gets an empty view.
  return {};
}

}  // namespace vtsk::cli
