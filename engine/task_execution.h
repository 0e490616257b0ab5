#pragma once

#include "engine/engine_options.h"
#include "engine/engine_seams.h"
#include "store/schedule.h"

namespace vtsk {

// The steps that carry out a due task, in the order the due scan calls them.

// Brings the frame out of the tray when the task shows a non-modal reminder
// or MaximizeOnRun asks for it.
void RestoreFrameForTask(const Schedule& task, const EngineOptions& options, Frame& frame);

// "BEEP" (any case) sounds the simple beep; any other name is played as a
// sound file in the background.
void SoundAlarm(const Schedule& task, Sound& sound);

// Hands the task's reminder to a reminder window; a "Reply to:" path makes it
// a reply reminder. With Reminders::kMaxOpenReminders open, shows the message
// in a plain box instead.
void ShowTaskMessage(const Schedule& task, Reminders& reminders, Dialogs& dialogs);

// Runs the task's command in its folder and queues its script (RunProgram).
void StartTaskProgram(const Schedule& task, const EngineSeams& seams);

}  // namespace vtsk
