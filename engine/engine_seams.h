#pragma once

#include "engine/event_log.h"
#include "engine/reminders.h"
#include "engine/schedule_refresh.h"
#include "engine/script_hooks.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/frame.h"
#include "platform/shell.h"
#include "platform/sound.h"

namespace vtsk {

// Everything the scheduling engine touches outside the store. The
// application builds the real objects once and hands them down; tests hand
// in fakes. All references must outlive the engine objects built on them.
struct EngineSeams {
  Clock& clock;
  Dialogs& dialogs;
  Shell& shell;
  Sound& sound;
  Frame& frame;
  EventLog& log;
  Reminders& reminders;
  TaskScripts& scripts;
  WindowMonitor& monitor;
  ScheduleRefresh& refresh;
};

}  // namespace vtsk
