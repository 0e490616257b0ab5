#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/date_time.h"
#include "settings/advance_warning.h"
#include "store/schedule.h"

namespace vtsk {

// The task editor's rules, without widgets: which controls a task shows, the
// values a new task or a copy starts with, and the corrections made while
// the user edits. The window binds its widgets to these results.

// The controls that follow the task type.
struct TaskTypeView {
  std::string_view task_type;
  bool time;           // "&Time:" and its spin
  bool command;        // "Comma&nd:", its hint, "&Browse", "Start &in:"
  bool command_page;   // the "&Command" page
  bool message;        // the message text
  bool message_page;   // the "&Message" page
  friend bool operator==(const TaskTypeView&, const TaskTypeView&) = default;
};

inline constexpr TaskTypeView kTaskTypeViews[] = {
    {"Run Program", true, true, true, false, false},
    {"Display Message", true, false, false, true, true},
    {"Both", true, true, true, true, true},
    {"None", false, false, false, true, true},
};

// The row of kTaskTypeViews for `task_type`; a type that is none of the four
// (a blank reserved row) shows everything, as "Both".
const TaskTypeView& TaskTypeViewOf(std::string_view task_type);

// The time a task without an action is given when "None" is chosen.
inline constexpr Time kNoActionTime = 8639500;   // 23:59:55

// The user chose `task_type` in the "Task Type" radios.
void ChooseTaskType(Schedule& task, std::string_view task_type);

struct ControlState {
  bool visible = false;
  bool enabled = false;
  friend bool operator==(const ControlState&, const ControlState&) = default;
};

// The "&When" page controls that follow the schedule type and "Month End".
struct WhenPageView {
  ControlState ordinals;     // "1st", "2nd", "3rd", "4th", "Last"
  ControlState month_end;    // "Month End"
  ControlState weekdays;     // "Sunday" .. "Saturday"
  ControlState every;        // "Every:" and its entry
  ControlState every_type;   // the "Every Type" radios
  ControlState except;       // "E&xcept"
  friend bool operator==(const WhenPageView&, const WhenPageView&) = default;
};

// Shown controls are enabled, except that on "Day of Month" a ticked "Month
// End" disables the ordinal and weekday checks beside it. A schedule type
// that is none of the named five is treated as "Custom".
WhenPageView WhenPageViewOf(const Schedule& task);

// The alarm file's prompt, entry, "&Browse" and "&Play" are enabled only
// while "Alarm" is ticked.
inline bool AlarmControlsEnabled(const Schedule& task) { return task.Alarm; }

// "Alarm" accepted, or the sound file entry accepted or focused: with the
// alarm on, an empty file takes `last_sound_file`. Returns the file to
// remember as LastWAVFile (nullopt: nothing to write).
std::optional<std::string> FillAlarmFile(Schedule& task, const std::string& last_sound_file);

// A program chosen with the file dialog becomes the command; a blank
// "Start &in:" takes the program's folder (without the trailing slash).
void ChooseProgram(Schedule& task, const std::string& program_path);

// A new task's values: the date (`preset_date` when the caller gives one,
// else today), now, "Day of Week" on every day, "Last", "Warn", "Both",
// every 1 "hour(s)".
void SetNewTaskDefaults(Schedule& task, Date today, Time now, Date preset_date = 0);

// A copy starts pending and enabled. The link to the original's shifted copy
// is dropped: saving the copy would otherwise delete the original's
// replacement occurrence as its own.
void ResetCopiedTask(Schedule& task);

// "Date given does not match schedule type." when the next date is set and
// does not fit the schedule type; nullopt otherwise.
std::optional<std::string_view> DateWarning(const Schedule& task);

// Next date accepted: with the defaults active and a next date set, the
// advance warning is put `days` days and `hundredths` before the task. A
// time that falls before midnight borrows from the date, so the warning is
// always a real moment. Returns whether the fields were filled.
bool FillAdvanceWarning(Schedule& task, const AdvanceWarningDefaults& defaults);

// Advance warning accepted: a warning after the task's own moment clears both
// warning fields. Returns true when it did (the editor then shows
// "Advanced Warning cannot be after scheduled task.").
bool ClearLateAdvanceWarning(Schedule& task);

// Message text focused: a blank message takes the description. Returns
// whether it did.
bool FillMessageFromDescription(Schedule& task);

}  // namespace vtsk
