/*
 * Builds the text of an advance warning and gives at most one warning per scan. Rows are read in
 * advance-warning key order. The first pending row whose moment has passed is logged and shown in
 * an OK box, unless it is skipped, and is then written back as warned. A read or write failure is
 * handed back to the caller.
 */
#include "engine/advance_warning.h"

#include "engine/fixed_pictures.h"
#include "engine/engine_text.h"

namespace vtsk {
namespace {

using engine_text::Is;
using engine_text::Trim;
using engine_text::TrimRight;

std::string TrimLeft(std::string text) {
  // Erases everything before the first non-blank; a text of only blanks becomes empty.
  text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size()
                                                                   : text.find_first_not_of(' '));
  return text;
}

std::string MessageAndCommand(const Schedule& task) {
  // An empty message leaves the joined text starting with the carriage return.
  return TrimLeft(std::string(TrimRight(task.Message)) + "\r" + "Command: " + task.Command);
}

}  // namespace

std::string AdvanceWarningText(const Schedule& task) {
  const FixedPictures pictures;
  std::string text = pictures.D3(task.Date) + " " + pictures.T3(task.Time) + "\r";
  // Checks run in order: an explicit type wins, and any other type still shows both parts when a
  // command is present.
  if (Is(task.TaskType, "Display Message")) {
    text += task.Message;
  } else if (Is(task.TaskType, "Run Program")) {
    text += "Command:  " + task.Command;
  } else if (Is(task.TaskType, "Both") || !Trim(task.Command).empty()) {
    text += MessageAndCommand(task);
  } else {
    text += Trim(task.Message);
  }
  return text;
}

Status AdvanceWarningScan(Table<Schedule>& schedule, const EngineSeams& seams) {
  const Date today = seams.clock.Today();
  schedule.SetFirst(Schedule::KeyAdvanced);
  for (;;) {
    if (Status s = schedule.Next(); !s.ok()) {
      // Running out of rows means nothing is due, which counts as success.
      return s.code() == ErrorCode::kNoMoreRows ? Status() : s;
    }
    Schedule& task = schedule.rec;
    // Stops at the first warned or unscheduled row, so the key order must place such rows after
    // every pending one.
    if (task.AdvanceWarned || Trim(task.ScheduleType).empty()) return {};
    const bool due = today > task.AdvanceWarnDate ||
                     (today == task.AdvanceWarnDate && seams.clock.Now() > task.AdvanceWarnTime);
    if (!due) return {};   // every later row's moment is later still
    // A task switched off keeps its warning for when it is switched on again
    // before its occurrence; the scan looks past it.
    if (task.Disabled && !task.Completed) continue;
    if (!task.SkipNextTime && !task.Disabled) {
      seams.log.LogEvent(task.Description, "Advanced Warning");
      seams.dialogs.Show({AdvanceWarningText(task), "Advanced Warning", DialogIcon::kNone,
                          kButtonOk, kButtonOk});
    }
    // Skipped occurrences and disabled completed copies also reach here and are marked without a
    // box.
    task.AdvanceWarned = true;
    return schedule.Put();
  }
}

}  // namespace vtsk
