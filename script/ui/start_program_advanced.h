#pragma once

#include <functional>

#include "store/scripting.h"

class QDialog;
class QWidget;

namespace vtsk {

// ScriptingStartProgramAdvanced: the start options of a "Start Program"
// item ("Wait For Program End", its time-out, "Process Priority", "Window
// Mode"), set from the item's option code and TimeElapsed. Opened with
// open(): window-modal to `parent`, no nested loop. "&Ok" hands `on_ok` the
// item with the new code in the first three characters of
// DDEApplicationName and the time-out in TimeElapsed, and closes; closing
// any other way changes nothing. The window deletes itself when closed.
QDialog* ScriptingStartProgramAdvanced(const Scripting& item, QWidget* parent,
                                       std::function<void(const Scripting&)> on_ok);

}  // namespace vtsk
