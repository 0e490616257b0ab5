#pragma once

#include <string>
#include <vector>

#include "shell/form/form_context.h"
#include "shell/list/table_row_source.h"
#include "store/schedule.h"

namespace vtsk {

// How the schedule list marks a task's state. Qt-free: the window draws the
// icon and picks the colour from these.
enum class TaskIcon { kDone, kSkip, kDisabled, kNotDone };
enum class DateColour { kDefault, kGrey, kBlue };

// First rule that holds: completed, passed over next time, disabled, else not done.
TaskIcon IconOf(const Schedule& task);
// Grey for a disabled task, else blue for one passed over next time.
DateColour DateColourOf(const Schedule& task);

// The state cell: two digits, the icon then the colour (the first, unheaded
// column of the list carries it to the window).
std::string StateCell(const Schedule& task);
TaskIcon IconOfCell(const std::string& cell);
DateColour ColourOfCell(const std::string& cell);

// The cells of a schedule list row: state, "Date", "Time", "Category",
// "Description", "Task Type", "Schedule Type".
std::vector<CellText<Schedule>> ScheduleCells(const FormContext& context);

// Every task type and every schedule type, for the width of their columns.
std::vector<std::string> TaskTypeTexts();
std::vector<std::string> ScheduleTypeTexts();

// The locator of a date-ordered page: a typed date (in the user's picture)
// positions at that date; anything else positions nowhere new.
TableRowSource<Schedule>::Locate DateLocator(const FormContext& context);

}  // namespace vtsk
