#pragma once

#include <string>
#include <string_view>

#include "store/schedule.h"

namespace vtsk {

// Which controls of the "Exceptions" window are enabled. The window edits the
// task's exception fields in its buffer and writes nothing; the editor that
// opened it saves.
struct ExceptionsView {
  bool except_weekends = true;    // "Except Weekends"
  bool except_weekdays = true;    // "Except Weekdays"
  bool exception_action = false;  // the "Exception Action" radios
  bool time_range = false;        // "Begin:" and "End:" with their prompts
  friend bool operator==(const ExceptionsView&, const ExceptionsView&) = default;
};

// The four checks whose acceptance changes the enabling.
enum class ExceptionCheck { kWeekends, kWeekdays, kHolidays, kTimeRange };

// On opening both day checks are enabled, whatever their values.
ExceptionsView OpenExceptions(const Schedule& task);

// After `check` was accepted (the task already holds its new value). The two
// day checks exclude each other: ticking one disables the other until it is
// cleared again.
ExceptionsView AcceptException(const ExceptionsView& view, const Schedule& task,
                               ExceptionCheck check);

// The "Exception Action" radios and the stored SCH:ShiftType: the field holds
// the radio's text cut to 20 characters ("Skip (to Next Valid"); only the
// first letter means anything to the exception rules.
inline constexpr std::string_view kShiftTypes[] = {"Skip (to Next Valid Day)", "Previous Day",
                                                  "Next Day"};
std::string ShiftTypeValue(std::string_view radio);
// The radio a stored value selects (blank or unknown: the first).
std::string_view ShiftTypeRadio(std::string_view stored);

}  // namespace vtsk
