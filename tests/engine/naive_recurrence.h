#pragma once

#include <vector>

#include "engine/calendar.h"
#include "store/schedule.h"

namespace vtsk::naive {

// A deliberately plain second implementation of the calendar and the
// recurrence rules, used only as the reference of the tests: the calendar is
// a table made by walking day by day with the month lengths, and every rule
// steps one day (or one interval) at a time exactly as the rules are worded,
// with no shortcuts.
class Reference {
 public:
  Reference();

  CivilDate Split(Date date) const;  // REQUIRES: 0 <= date <= last table day
  Date FromCivil(int year, int month, int day) const;
  int MonthLength(int month, int year) const;
  // The literal overflow loops; -1 for an invalid date.
  Date MakeDate(long long month, long long day, long long year) const;

  // The task after the rules; `messages` counts "Invalid Units" boxes.
  Schedule NextOccurrence(Schedule task, Date r, Time rt, int* messages) const;
  bool DateMatches(const Schedule& task, Date date) const;

 private:
  bool Ticked(const Schedule& task, Date date) const;
  bool AnyTicked(const Schedule& task) const;
  bool OrdinalAccepted(const Schedule& task, Date date) const;
  Date LastDay(Date date) const;
  // Returns false when the rule ran past 31 December 2099.
  bool Advance(Schedule& task, Date r, Time rt, int* messages) const;

  std::vector<CivilDate> days_;  // index: day number from 0
};

}  // namespace vtsk::naive
