#include "script/program_actions.h"

#include <string>

#include "script/script_model.h"
#include "script/text_fields.h"

namespace vtsk {
namespace {

// Quotes an argument for the companion's command line, which is split by
// shell rules: an executable path may hold blanks or quotes.
std::string ShellQuoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out.push_back(c);
  }
  out += "'";
  return out;
}

}  // namespace

bool ProgramActions::StartProgramItem(ScriptEntry& entry) {
  const StartOptions options = DecodeOptionCode(entry.item.DDEApplicationName);
  const std::string command(TrimRight(entry.item.Command));
  seams_.log.LogEvent(command, "Run Program");
  if (UpperAscii(command) == "N/A") return false;

  Forget();
  StartRequest request;
  request.command_line = CutToWidth(command, kCommandLineWidth);
  request.folder = std::string(TrimRight(entry.item.Path));
  request.priority = options.priority;
  request.show = options.show;
  ProcessHandle handle = 0;
  if (Status s = seams_.processes.Start(request, &handle); !s.ok()) {
    seams_.dialogs.Message("Could not start " + command + ".",
                           "Error Code " + std::to_string(s.detail()));
    return false;
  }
  if (!options.wait) {
    // Not watched: the platform reaps it when it ends.
    seams_.processes.Release(handle);
    return false;
  }
  process_ = handle;
  entry.item.Action = std::string(ActionName(ScriptAction::kWaitForProgramEnd));
  entry.deadline = {};
  // Only 0 means "no time-out": a negative one is a deadline already past,
  // so the wait ends at the next tick.
  if (entry.item.TimeElapsed != 0)
    entry.deadline = Later({seams_.clock.Today(), seams_.clock.Now()},
                           static_cast<long long>(entry.item.TimeElapsed) * 100);
  return true;
}

bool ProgramActions::WaitForProgramEnd(const ScriptEntry& entry) {
  const ProcessStatus status = seams_.processes.Poll(process_);
  if (status.state == ProcessState::kRunning) {
    const Moment now{seams_.clock.Today(), seams_.clock.Now()};
    if (IsNoMoment(entry.deadline) || !IsAfter(now, entry.deadline)) return true;
  }
  Forget();
  return false;
}

void ProgramActions::CloseProgramItem(const ScriptEntry& entry) {
  const std::string_view executable = TrimRight(entry.item.Command);
  if (!executable.empty()) {
    // Failures (no companion, nothing to end) are not reported.
    seams_.processes.StartDetached("KillProc " + ShellQuoted(executable), ShowMode::kShow);
    return;
  }
  const WindowHandle window = seams_.windows.Foreground();
  if (window == 0) return;
  // Our own frame has the focus: there is no other program's window to close.
  if (window == seams_.frame.Handle()) return;
  seams_.windows.RequestClose(window);
}

void ProgramActions::DdeItem(const ScriptEntry& entry) {
  seams_.ipc.Execute(std::string(TrimRight(entry.item.DDEApplicationName)),
                     std::string(TrimRight(entry.item.DDEApplicationTopic)),
                     std::string(TrimRight(entry.item.DDECommand)));
}

void ProgramActions::Forget() {
  if (process_ != 0) seams_.processes.Release(process_);
  process_ = 0;
}

}  // namespace vtsk
