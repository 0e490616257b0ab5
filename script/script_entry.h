#pragma once

#include "script/moment.h"
#include "store/scripting.h"

namespace vtsk {

// One entry of the script queue: a copy of a Scripting row (S:ID, S:Action,
// ...) with the moment it falls due and, for some actions, a deadline: the
// end of an "Or" wait, the time-out of a program wait, the moment an
// "If Time Elapsed..." condition flips. A zero deadline means none.
struct ScriptEntry {
  Scripting item;
  Moment due;
  Moment deadline;
  friend bool operator==(const ScriptEntry&, const ScriptEntry&) = default;
};

}  // namespace vtsk
