/*
 * Decides the question asked before a task runs, asks it, then runs the task. RunNow sounds the
 * alarm, asks through AskToRun, and stamps the last-run moment. It then hands the task to the
 * message path, the program path, or both, by its type.
 */
#include "engine/run_now.h"

#include <string>

#include "engine/calendar.h"
#include "engine/engine_text.h"
#include "engine/task_execution.h"

namespace vtsk {

using engine_text::Is;
using engine_text::TrimRight;

RunQuestion QuestionBeforeRun(const Schedule& task, Date today) {
  // Missed is checked first: a past-date warning task gets "Missed Task" even when UserSkip is
  // set.
  if (today > task.Date && task.Warn && !Is(task.TaskType, "Display Message"))
    return RunQuestion::kMissed;
  if (task.UserSkip) return RunQuestion::kConfirm;
  return RunQuestion::kNone;
}

DialogButton AskToRun(const Schedule& task, RunQuestion question, Dialogs& dialogs) {
  if (question == RunQuestion::kNone) return kButtonYes;
  const bool missed = question == RunQuestion::kMissed;
  const DialogButton answer = dialogs.Show(
      {std::string(TrimRight(task.Description)) +
           (missed ? kMissedTaskQuestion : kConfirmTaskQuestion),
       missed ? kMissedTaskCaption : kConfirmTaskCaption, DialogIcon::kExclamation,
       kButtonYes | kButtonNo, kButtonNo});
  return answer;
}

bool RunNow(Schedule& task, const EngineSeams& seams) {
  if (task.Alarm) SoundAlarm(task, seams.sound);
  // Any answer but Yes stops here with nothing stamped, including kButtonNone from a box closed
  // unanswered.
  if (AskToRun(task, QuestionBeforeRun(task, seams.clock.Today()), seams.dialogs) != kButtonYes)
    return false;
  const Moment now = CurrentMoment(seams.clock);   // after any question
  task.LastRunDate = now.date;
  task.LastRunTime = now.time;
  // "Both" passes both tests, so the message is shown before the program starts.
  if (Is(task.TaskType, "Display Message") || Is(task.TaskType, "Both"))
    ShowTaskMessage(task, seams.reminders, seams.dialogs);
  if (Is(task.TaskType, "Run Program") || Is(task.TaskType, "Both"))
    StartTaskProgram(task, seams);
  return true;
}

}  // namespace vtsk
