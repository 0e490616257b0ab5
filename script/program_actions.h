#pragma once

#include "platform/processes.h"
#include "script/script_entry.h"
#include "script/script_seams.h"

namespace vtsk {

// The actions that deal with other programs: "Start Program" and the wait
// for its end, "Close Program", and the DDE item carried over D-Bus. Each
// returns true when the runner must hold the entry for the next tick.
class ProgramActions {
 public:
  explicit ProgramActions(const ScriptSeams& seams) : seams_(seams) {}
  ~ProgramActions() { Forget(); }
  ProgramActions(const ProgramActions&) = delete;
  ProgramActions& operator=(const ProgramActions&) = delete;

  // StartProgramItem: logs "Run Program", starts S:Command (cut to 119
  // characters, "N/A" starts nothing) in S:Path (blank: the current folder)
  // with the priority and window mode of the option code. A failed start
  // shows "Could not start <command>." titled "Error Code <number>". When the
  // code asks to wait, the entry becomes "Wait for Program End" with the
  // time-out as its deadline (TimeElapsed seconds from now; 0: none) and is held.
  bool StartProgramItem(ScriptEntry& entry);

  // WaitForProgramEnd: held while the program started last runs and the
  // deadline, if any, has not passed.
  bool WaitForProgramEnd(const ScriptEntry& entry);

  // CloseProgramItem: a named executable is ended by the KillProc companion
  // (started detached, nothing reported); a blank one asks the foreground
  // window to close, unless that is this program's own frame.
  void CloseProgramItem(const ScriptEntry& entry);

  // DdeItem: sends S:DDECommand to bus name S:DDEApplicationName at object
  // path S:DDEApplicationTopic. Nothing is shown when the bus name has no
  // owner or the call fails.
  void DdeItem(const ScriptEntry& entry);

  // Lets go of the program started last (the queue was cleared).
  void Forget();

  static constexpr int kCommandLineWidth = 119;

 private:
  ScriptSeams seams_;
  ProcessHandle process_ = 0;
};

}  // namespace vtsk
