/*
 * Turns a task into the schedule list's cells and maps its state flags to an icon and a date
 * colour. The state travels through the list as a two-digit text cell: StateCell writes it, and
 * IconOfCell and ColourOfCell read it back, falling back to not done and the default colour on
 * malformed text. The cell, date and locator functions capture the form context by reference, so
 * that context must outlive what they return.
 */
#include "tasks/browser_ui/schedule_rows.h"

#include "tasks/task_texts.h"

namespace vtsk {

// The order decides between flags: a task that is both completed and disabled gets kDone.
TaskIcon IconOf(const Schedule& task) {
  if (task.Completed) return TaskIcon::kDone;
  if (task.SkipNextTime) return TaskIcon::kSkip;
  if (task.Disabled) return TaskIcon::kDisabled;
  return TaskIcon::kNotDone;
}

// Disabled wins over skip, so a task that is both disabled and skipped is grey.
DateColour DateColourOf(const Schedule& task) {
  if (task.Disabled) return DateColour::kGrey;
  if (task.SkipNextTime) return DateColour::kBlue;
  return DateColour::kDefault;
}

// The digits are the enum positions. A task that is only disabled gives icon 2 and colour 1, so
// the cell is "21".
std::string StateCell(const Schedule& task) {
  return {static_cast<char>('0' + static_cast<int>(IconOf(task))),
          static_cast<char>('0' + static_cast<int>(DateColourOf(task)))};
}

TaskIcon IconOfCell(const std::string& cell) {
  // The range '0' to '3' covers the four TaskIcon values; a cell shorter than two characters or
  // out of range counts as not done.
  if (cell.size() < 2 || cell[0] < '0' || cell[0] > '3') return TaskIcon::kNotDone;
  return static_cast<TaskIcon>(cell[0] - '0');
}

DateColour ColourOfCell(const std::string& cell) {
  if (cell.size() < 2 || cell[1] < '0' || cell[1] > '2') return DateColour::kDefault;
  return static_cast<DateColour>(cell[1] - '0');
}

std::vector<CellText<Schedule>> ScheduleCells(const FormContext& context) {
  return {
      [](const Schedule& task) { return StateCell(task); },
      [&context](const Schedule& task) {
        return FormatDate(task.Date, context.date_format, context.date_locale);
      },
      [&context](const Schedule& task) {
        // 3 is the time picture code used for the list's Time column.
        return FormatTimePicture(task.Time, 3, context.time_locale);
      },
      [](const Schedule& task) { return task.Category; },
      [](const Schedule& task) { return task.Description; },
      [](const Schedule& task) { return task.TaskType; },
      [](const Schedule& task) { return task.ScheduleType; },
  };
}

std::vector<std::string> TaskTypeTexts() {
  using namespace task_text;
  return {std::string(kRunProgram), std::string(kDisplayMessage), std::string(kBoth),
          std::string(kNone)};
}

std::vector<std::string> ScheduleTypeTexts() {
  using namespace task_text;
  return {std::string(kOnce),    std::string(kDayOfWeek), std::string(kDayOfMonth),
          std::string(kMonthly), std::string(kYearly),    std::string(kCustom)};
}

TableRowSource<Schedule>::Locate DateLocator(const FormContext& context) {
  return [&context](Schedule& at, std::string_view text) {
    Date date = 0;
    // The date code comes from the user's date picture, and falls back to 3 when the picture
    // yields none. Text that does not parse leaves `at` as it was.
    const int code = DateCodeOfPicture(context.date_format).value_or(3);
    if (ParseDatePicture(text, code, context.date_locale, &date).ok()) at.Date = date;
  };
}

}  // namespace vtsk
