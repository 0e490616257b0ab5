/*
 * Holds the editor rules on a Schedule record. Lookups say which controls show for the task type
 * and the schedule type, and small mutators are called as fields are chosen or accepted. Stored
 * text is compared after TrimRight, so padded fields still meet the short constants.
 * FillAdvanceWarning and ClearLateAdvanceWarning work as a pair: the first places the warning
 * before the task, and the second clears a warning the user set past it.
 */
#include "tasks/editor_rules.h"

#include "engine/calendar.h"
#include "engine/engine_text.h"
#include "engine/next_occurrence.h"
#include "tasks/task_texts.h"

namespace vtsk {

using engine_text::Is;
using engine_text::TrimRight;

const TaskTypeView& TaskTypeViewOf(std::string_view task_type) {
  for (const TaskTypeView& view : kTaskTypeViews)
    if (Is(task_type, view.task_type)) return view;
  // Index 2 must stay the "Both" row of kTaskTypeViews for this fallback to hold.
  return kTaskTypeViews[2];   // "Both"
}

void ChooseTaskType(Schedule& task, std::string_view task_type) {
  task.TaskType = std::string(task_type);
  // Only "None" sets the time; the other choices keep the task's current time.
  if (Is(task_type, task_text::kNone)) task.Time = kNoActionTime;
}

WhenPageView WhenPageViewOf(const Schedule& task) {
  constexpr ControlState kShown{true, true};
  WhenPageView view;
  const std::string_view type = TrimRight(task.ScheduleType);
  // "Once" shows none of the When controls, so the view stays all hidden and disabled.
  if (type == task_text::kOnce) return view;
  if (type == task_text::kDayOfWeek) {
    view.weekdays = kShown;
    return view;
  }
  view.except = kShown;
  if (type == task_text::kMonthly || type == task_text::kYearly) return view;
  if (type == task_text::kDayOfMonth) {
    // These controls are always visible but enabled only while "Month End" is unticked.
    const ControlState ticks{true, !task.LastDayofMonth};
    view.ordinals = ticks;
    view.weekdays = ticks;
    view.month_end = kShown;
    return view;
  }
  // Any type not matched above lands here and gets the Custom controls.
  view.every = kShown;
  view.every_type = kShown;
  return view;
}

std::optional<std::string> FillAlarmFile(Schedule& task, const std::string& last_sound_file) {
  if (!task.Alarm) return std::nullopt;
  // The check runs twice because the fallback itself may be blank, and then nothing is returned to
  // remember.
  if (TrimRight(task.AlarmFile).empty()) task.AlarmFile = last_sound_file;
  if (TrimRight(task.AlarmFile).empty()) return std::nullopt;
  return std::string(TrimRight(task.AlarmFile));
}

void ChooseProgram(Schedule& task, const std::string& program_path) {
  task.Command = program_path;
  if (!TrimRight(task.Path).empty()) return;
  const auto slash = program_path.find_last_of('/');
  // For /a/b/prog the folder is /a/b. For /prog it is empty, and a path without a slash also gives
  // an empty folder.
  task.Path = slash == std::string::npos ? std::string() : program_path.substr(0, slash);
}

void SetNewTaskDefaults(Schedule& task, Date today, Time now, Date preset_date) {
  task.Date = preset_date != 0 ? preset_date : today;
  task.Time = now;
  task.ScheduleType = std::string(task_text::kDayOfWeek);
  task.EveryLast = true;
  task.Sunday = task.Monday = task.Tuesday = task.Wednesday = task.Thursday = task.Friday =
      task.Saturday = true;
  task.Warn = true;
  task.TaskType = std::string(task_text::kBoth);
  task.Every = 1;
  task.EveryType = std::string(task_text::kHours);
}

void ResetCopiedTask(Schedule& task) {
  task.Completed = false;
  task.AdvanceWarned = false;
  task.Disabled = false;
  task.ExceptionLink = 0;
}

std::optional<std::string_view> DateWarning(const Schedule& task) {
  // Date 0 means no date yet, so it never warns.
  if (task.Date == 0 || DateMatchesScheduleType(task, task.Date)) return std::nullopt;
  return task_text::kDateMismatch;
}

bool FillAdvanceWarning(Schedule& task, const AdvanceWarningDefaults& defaults) {
  if (!defaults.active || task.Date == 0) return false;
  Date date = task.Date - defaults.days;
  Time time = task.Time - defaults.hundredths;
  // A task at time 0 never borrows here. Otherwise any result of 0 or below moves back a day: time
  // 100 minus 500 is -400, which becomes kOneDay-400 on the previous date.
  while (task.Time != 0 && time < 1) {   // before midnight: the day before
    time += kOneDay;
    --date;
  }
  const Moment moment = NormalizeMoment(date, time);
  task.AdvanceWarnDate = moment.date;
  task.AdvanceWarnTime = moment.time;
  return true;
}

bool ClearLateAdvanceWarning(Schedule& task) {
  if (task.AdvanceWarnDate == 0) return false;
  // An identical date and time is not late; only a strictly later moment is cleared.
  const bool late = task.AdvanceWarnDate > task.Date ||
                    (task.AdvanceWarnDate == task.Date && task.AdvanceWarnTime > task.Time);
  if (!late) return false;
  task.AdvanceWarnDate = 0;
  task.AdvanceWarnTime = 0;
  return true;
}

bool FillMessageFromDescription(Schedule& task) {
  if (!TrimRight(task.Message).empty()) return false;
  // The description is copied even when it is empty, and in that case false is returned.
  task.Message = task.Description;
  return !task.Description.empty();
}

}  // namespace vtsk
