#pragma once

namespace vtsk {

// The settings the script engine reads. The program fills them from its
// settings (ScriptingDelay and BurstSize from the configuration, Debug from
// VTSK.INI, MaxWindows from the window-monitoring switch); tests set them.
struct ScriptOptions {
  int ScriptingDelay = 50;  // hundredths of a second between items; below 50 counts as 50
  int BurstSize = 7;        // plain characters per keystroke group; 0 counts as 7
  bool Debug = false;       // diagnostic message boxes during script runs
  int MaxWindows = 100;     // rows the window monitor keeps in WindowLookup

  int Delay() const { return ScriptingDelay < 50 ? 50 : ScriptingDelay; }
  int Burst() const { return BurstSize <= 0 ? 7 : BurstSize; }
};

}  // namespace vtsk
