#include "engine/task_execution.h"

#include "engine/engine_text.h"
#include "engine/run_program.h"

namespace vtsk {
namespace {

using engine_text::Is;
using engine_text::TrimRight;

constexpr std::string_view kReplyMarker = "Reply to:";
constexpr int kReplyFolderWidth = 240;

bool IsReplyPath(std::string_view path) { return path.starts_with(kReplyMarker); }

}  // namespace

void RestoreFrameForTask(const Schedule& task, const EngineOptions& options, Frame& frame) {
  const bool shows_reminder = Is(task.TaskType, "Display Message") || Is(task.TaskType, "Both");
  if (!((shows_reminder && !options.UseModalMessage) || options.MaximizeOnRun)) return;
  if (!frame.Minimised()) return;
  // Restore() brings the window back at its normal size, tray icon or not;
  // the frame puts its tray icon back when it is minimised again.
  frame.Restore();
}

void SoundAlarm(const Schedule& task, Sound& sound) {
  if (engine_text::Upper(TrimRight(task.AlarmFile)) == "BEEP") {
    sound.Beep();
  } else {
    sound.PlayFile(std::string(TrimRight(task.AlarmFile)));
  }
}

void ShowTaskMessage(const Schedule& task, Reminders& reminders, Dialogs& dialogs) {
  if (reminders.OpenCount() >= Reminders::kMaxOpenReminders) {
    dialogs.Show({std::string(TrimRight(task.Message)), "", DialogIcon::kNone, kButtonOk,
                  kButtonOk});
    return;
  }
  Reminder reminder;
  reminder.title = task.Description;
  reminder.text = task.Message;
  if (task.Alarm) reminder.alarm_file = std::string(TrimRight(task.AlarmFile));
  if (IsReplyPath(task.Path)) {
    reminder.reply_folder = engine_text::CutChars(
        engine_text::FromChar(task.Path, static_cast<int>(kReplyMarker.size())),
        kReplyFolderWidth);
  }
  reminders.Open(reminder);
}

void StartTaskProgram(const Schedule& task, const EngineSeams& seams) {
  // A "Reply to:" path names the reply reminder's folder, not a start folder.
  const std::string_view folder = IsReplyPath(task.Path) ? std::string_view() : task.Path;
  RunProgram({seams.shell, seams.dialogs, seams.log, seams.scripts}, task.Command, folder,
             task.ID);
}

}  // namespace vtsk
