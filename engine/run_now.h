#pragma once

#include "engine/engine_seams.h"
#include "platform/date_time.h"
#include "store/schedule.h"

namespace vtsk {

// The questions asked before a task runs: after the description, with their
// captions. One set of texts for the due scan and for "Run Now".
inline constexpr const char* kMissedTaskQuestion = " was not run.  Run it now?";
inline constexpr const char* kMissedTaskCaption = "Missed Task";
inline constexpr const char* kConfirmTaskQuestion = " is due to run.  Run it now?";
inline constexpr const char* kConfirmTaskCaption = "Confirm Task";

enum class RunQuestion { kNone, kMissed, kConfirm };

// Which question comes before running `task` on `today`: "Missed Task" when
// its date has passed, it warns and it runs something (a message alone is not
// asked about); otherwise "Confirm Task" when the user asked to be given the
// option to skip it.
RunQuestion QuestionBeforeRun(const Schedule& task, Date today);

// Asks `question` about `task` (Yes and No, No the default) and returns the
// answer: kButtonYes for kNone, which asks nothing, and kButtonNone when the
// box was closed unanswered (the program is stopping).
DialogButton AskToRun(const Schedule& task, RunQuestion question, Dialogs& dialogs);

// Runs `task` at once, as the user's "Run Now": sounds its alarm, asks the
// question above, then (unless the answer is No) hands its message to the
// reminder windows and starts its program, which queues its script. Sets
// LastRunDate/LastRunTime in `task` (the caller's copy: the row is not
// rewritten) and never moves the task to another date: Run Now does not
// reschedule. Returns whether the task ran.
bool RunNow(Schedule& task, const EngineSeams& seams);

}  // namespace vtsk
