/*
 * Works out which "Exceptions" window controls are enabled from the task's exception flags. The
 * action radios and time range are recomputed from the task on opening and after each accepted
 * check. The mutual exclusion of the two day checks touches only the opposite check of the one
 * accepted.
 */
#include "tasks/exceptions_rules.h"

#include "engine/engine_text.h"

namespace vtsk {
namespace {

void ApplyDependents(ExceptionsView& view, const Schedule& task) {
  view.exception_action = task.ExceptWeekends || task.ExceptWeekdays || task.ExceptHolidays;
  view.time_range = task.ExceptTime;
}

}  // namespace

ExceptionsView OpenExceptions(const Schedule& task) {
  ExceptionsView view;
  ApplyDependents(view, task);
  return view;
}

ExceptionsView AcceptException(const ExceptionsView& view, const Schedule& task,
                               ExceptionCheck check) {
  ExceptionsView next = view;
  // Ticking Except Weekends disables Except Weekdays, and clearing it re-enables that check.
  // Holiday and time-range checks change only the dependent controls.
  if (check == ExceptionCheck::kWeekends) next.except_weekdays = !task.ExceptWeekends;
  if (check == ExceptionCheck::kWeekdays) next.except_weekends = !task.ExceptWeekdays;
  ApplyDependents(next, task);
  return next;
}

std::string ShiftTypeValue(std::string_view radio) {
  return std::string(engine_text::TrimRight(engine_text::CutChars(radio, Schedule::kShiftTypeWidth)));
}

std::string_view ShiftTypeRadio(std::string_view stored) {
  const std::string_view trimmed = engine_text::Trim(stored);
  // Only the first letter is used: 'P' selects Previous Day and 'N' selects Next Day.
  if (!trimmed.empty() && trimmed.front() == 'P') return kShiftTypes[1];
  if (!trimmed.empty() && trimmed.front() == 'N') return kShiftTypes[2];
  return kShiftTypes[0];
}

}  // namespace vtsk
