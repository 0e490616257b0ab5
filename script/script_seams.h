#pragma once

#include "engine/event_log.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/frame.h"
#include "platform/ipc.h"
#include "platform/keyboard.h"
#include "platform/processes.h"
#include "platform/windows.h"

namespace vtsk {

// Everything the script runner may touch outside its own memory.
struct ScriptSeams {
  Clock& clock;
  Dialogs& dialogs;
  Windows& windows;
  Keyboard& keyboard;
  Processes& processes;
  Ipc& ipc;
  Frame& frame;
  EventLog& log;
};

}  // namespace vtsk
