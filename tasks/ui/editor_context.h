#pragma once

#include <functional>
#include <string>

#include "platform/clock.h"
#include "platform/file_dialogs.h"
#include "platform/sound.h"
#include "shell/form/form_context.h"
#include "store/schedule.h"
#include "store/store.h"
#include "tasks/editor_rules.h"

class QWidget;

namespace vtsk {

// What the task windows are given: the store, the boxes and date pictures
// every form uses, the file choosers, the alarm sound, the clock and the
// settings the editor reads and writes. One per program, passed in; the
// windows keep a reference, so it must outlive them.
struct EditorContext {
  Store& store;
  FormContext& form;
  FileDialogs& files;
  Sound& sound;
  const Clock& clock;
  // Section "Warning" of VTSK.INI, read when the program started.
  AdvanceWarningDefaults warning;
  // The setting LastWAVFile: read, and written when the alarm file is set.
  std::function<std::string()> last_sound_file;
  std::function<void(const std::string&)> remember_sound_file;
  // The script list of the task being edited ("&Scripting"); empty: the
  // button stays disabled.
  std::function<void(QWidget* parent, const Schedule& task)> scripting = {};
};

}  // namespace vtsk
