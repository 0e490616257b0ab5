#include "engine/due_scan.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/calendar.h"
#include "engine/silent_dialogs.h"
#include "engine/engine_text.h"
#include "engine/next_occurrence.h"
#include "engine/run_now.h"
#include "engine/task_execution.h"
#include "store/scripting.h"

namespace vtsk {
namespace {

using engine_text::Is;
using engine_text::TrimRight;

constexpr Time kLateLimit = 60000;    // ten minutes
constexpr int kTrayTipWidth = 63;
// How long a claim waits for another process's write lock; the tick tries
// again later, so the frame never stalls for long.
constexpr int kClaimLockSeconds = 1;

}  // namespace

DueScan::DueScan(Table<Schedule>& schedule, Table<Holidays>& holidays, Database& db,
                 const EngineSeams& seams, const EngineOptions& options)
    : schedule_(schedule), holidays_(holidays), db_(db), seams_(seams), options_(options) {}

void DueScan::ShowNextTask(const Schedule& task) {
  // The idle tick repeats this many times a minute for the same task: build
  // the caption only when what it shows has changed.
  const bool minimised = seams_.frame.Minimised();
  if (!caption_for_ || caption_for_->minimised != minimised || caption_for_->date != task.Date ||
      caption_for_->time != task.Time || caption_for_->description != task.Description ||
      caption_for_->title != options_.ProductTitle) {
    caption_ = std::string(TrimRight(options_.ProductTitle));
    if (minimised) {
      caption_ += " - " + std::string(TrimRight(task.Description)) + " " +
                  pictures_.D3(task.Date) + " " + pictures_.T3(task.Time);
    }
    caption_for_ = CaptionOf{minimised, task.Date, task.Time, task.Description,
                             options_.ProductTitle};
  }
  const std::string& caption = caption_;
  seams_.frame.SetCaption(caption);
  if (!seams_.scripts.HasEntries()) {
    seams_.frame.SetStatus(2, "Next: " + std::string(TrimRight(task.Description)));
  }
  if (!options_.NoTray) seams_.frame.SetTrayTip(engine_text::CutChars(caption, kTrayTipWidth));
}

Status DueScan::Tick() {
  // Inside someone's transaction (a box shown by an operation that holds
  // one), whatever is written here would be rolled back with it after the
  // task has run: the next tick does the work.
  if (db_.InTransaction()) return {};
  schedule_.SetFirst(Schedule::KeyDateEnabled);
  const Status read = schedule_.Next();
  if (!read.ok() || schedule_.rec.Disabled) {
    // No enabled task at all.
    seams_.frame.SetCaption(std::string(TrimRight(options_.ProductTitle)));
    seams_.frame.SetStatus(2, "");
    return read.ok() || read.code() == ErrorCode::kNoMoreRows ? Status() : read;
  }
  ShowNextTask(schedule_.rec);
  task_skipped_ = false;
  const Schedule& task = schedule_.rec;
  const Moment current = CurrentMoment(seams_.clock);
  if (CompareMoments(current.date, current.time, task.Date, task.Time) >= 0) {
    Status s = HandleDueTask();
    seams_.refresh.Notify();
    return s;
  }
  if (options_.MonitorWindows) seams_.monitor.MonitorStep();
  return {};
}

Status DueScan::HandleDueTask() {
  Schedule& task = schedule_.rec;
  if (!task.SkipNextTime) {
    RestoreFrameForTask(task, options_, seams_.frame);
    if (task.Alarm) SoundAlarm(task, seams_.sound);
    const Moment current = CurrentMoment(seams_.clock);
    const bool late =
        CompareMoments(current.date, current.time, task.Date, task.Time + kLateLimit) > 0;
    if (late && task.SkipIfMissed) {
      task_skipped_ = true;   // silently: no question, no log entry
    } else {
      const RunQuestion question = QuestionBeforeRun(task, seams_.clock.Today());
      const DialogButton answer = AskToRun(task, question, seams_.dialogs);
      // A question closed without an answer (the program is stopping) is no
      // "No": the task stays due, untouched, for the next start to ask again.
      if (answer == kButtonNone) return {};
      if (answer != kButtonYes) {
        seams_.log.LogEvent(task.Description, question == RunQuestion::kMissed
                                                  ? "Missed task skipped"
                                                  : "Task skipped");
        task_skipped_ = true;
      }
    }
    const Moment handled = CurrentMoment(seams_.clock);   // after any question
    task.LastRunDate = handled.date;
    task.LastRunTime = handled.time;
  }
  const bool execute = !task.SkipNextTime && !task_skipped_;
  const Schedule to_run = task;   // the occurrence as it is executed
  const HandledOccurrence occurrence{task.Date, task.Time, task.AdvanceWarnDate,
                                     task.AdvanceWarnTime};
  // Claim before run: the handled occurrence is stored first and the task
  // runs only once that is committed. A crash after the commit loses at most
  // this one start; a write that fails runs nothing, and the row as stored
  // (read again by the next tick) is handled later if it is still due.
  std::int64_t finished_row = 0;
  if (Status s = Claim(occurrence, execute && QueuesScript(to_run), &finished_row); !s.ok()) {
    return s;
  }
  if (execute) {
    if (Is(to_run.TaskType, "Display Message") || Is(to_run.TaskType, "Both")) {
      ShowTaskMessage(to_run, seams_.reminders, seams_.dialogs);
    }
    if (Is(to_run.TaskType, "Run Program") || Is(to_run.TaskType, "Both")) {
      StartTaskProgram(to_run, seams_);
    }
  }
  if (finished_row != 0) return RemoveFinishedTask(finished_row, to_run.ID);
  return {};
}

bool DueScan::QueuesScript(const Schedule& task) {
  if (!Is(task.TaskType, "Run Program") && !Is(task.TaskType, "Both")) return false;
  Table<Scripting> items(db_);
  items.Clear();
  items.rec.ID = task.ID;
  items.rec.Sequence = std::numeric_limits<std::int32_t>::min();
  items.SetAt(Scripting::KeyID);
  return items.Next().ok() && items.rec.ID == task.ID;
}

Status DueScan::Claim(const HandledOccurrence& occurrence, bool keep_script,
                      std::int64_t* finished_row) {
  // The next occurrence is worked out first (it may show a box), then
  // stored over the row as read: the buffer keeps its place on that row.
  const bool relative = Advance(schedule_.rec, occurrence);
  if (Status s = db_.Begin(kClaimLockSeconds); !s.ok()) return s;
  Status s = StoreHandled(relative, keep_script, finished_row);
  if (s.ok() && !schedule_.rec.NoHistory) {
    s = AddHistoryCopy(schedule_, db_, occurrence, task_skipped_);
  }
  if (s.ok()) s = db_.Commit();
  if (!s.ok()) {
    if (db_.InTransaction()) db_.Rollback();
    *finished_row = 0;
  }
  return s;
}

Status DueScan::RemoveFinishedTask(std::int64_t row, std::int32_t id) {
  Table<Schedule> finished(db_);
  if (Status s = finished.Reget(row); !s.ok()) {
    return s.code() == ErrorCode::kNotFound ? Status() : s;
  }
  if (finished.rec.ID != id || !finished.rec.Disabled) return {};   // no longer ours
  return finished.Delete();   // also removes its script items and links
}

bool DueScan::Advance(Schedule& task, const HandledOccurrence& occurrence) {
  bool relative = false;
  if (task.AdvanceWarnDate != 0) { task.AdvanceWarnDate -= task.Date; relative = true; }
  if (task.AdvanceWarnTime != 0) { task.AdvanceWarnTime -= task.Time; relative = true; }

  // Only the rule decides that the task is finished. A live task can carry a
  // stale Completed (a history copy enabled again in the editor, an imported
  // row); read as "finished" it would delete a recurring task after one run.
  task.Completed = false;
  const Moment current = CurrentMoment(seams_.clock);
  if (current.date > task.Date && task.SkipIfMissed) {
    NextOccurrence(task, current.date, 0, seams_.dialogs);
  } else {
    NextOccurrence(task, current.date, current.time, seams_.dialogs);
  }
  // The minute and hour rules stop as soon as the task is not earlier than the
  // reference, so a task handled in the very hundredth of its own moment would
  // stay on it and run again on the next tick. Move it strictly past the
  // occurrence just handled.
  if (!task.Completed &&
      CompareMoments(task.Date, task.Time, occurrence.date, occurrence.time) <= 0) {
    Date ref_date = occurrence.date;
    Time ref_time = occurrence.time + 1;
    if (ref_time > kTimeOfDayEnd) { ref_time -= kTimeOfDayEnd; ++ref_date; }
    NextOccurrence(task, ref_date, ref_time, seams_.dialogs);
  }

  return relative;
}

Status DueScan::StoreHandled(bool relative, bool keep_script, std::int64_t* finished_row) {
  Schedule& task = schedule_.rec;
  if (task.Completed) {
    if (!keep_script) return schedule_.Delete();   // also removes its script items and links
    // Its script is read when the program has started, after the commit, so
    // the row stays until then, switched off so that it can never be due
    // again; a crash in between leaves it as a disabled, completed row.
    task.Disabled = true;
    *finished_row = schedule_.Pointer();
    return schedule_.Put();
  }

  task.SkipNextTime = false;
  if (relative) {
    task.AdvanceWarnDate += task.Date;
    task.AdvanceWarnTime += task.Time;
  }
  task.AdvanceWarned = false;
  // Any "Invalid Units" box came while advancing, before the transaction;
  // none is shown with it open.
  SilentDialogs silent;
  const ExceptionContext context{holidays_, db_, seams_.clock, silent};
  Status error;
  if (ApplyExceptions(schedule_, context, /*keep_previous_copy=*/true, &error)) return error;
  return schedule_.Put();
}

}  // namespace vtsk
