#pragma once

#include "engine/calendar.h"
#include "platform/date_time.h"

namespace vtsk {

// The script queue keeps every due moment and deadline as the calendar's
// Moment; {0, 0} means "none".
inline bool IsNoMoment(Moment m) { return m == Moment{}; }

// Moves time overflow past 23:59:59.99 into following days (a time of
// 8640001 is 00:00:00.00 of the next day), and a time below 1 into the day
// before.
inline Moment Normalised(Moment m) {
  while (m.time > kTimeOfDayEnd) {
    m.time -= kTimeOfDayEnd;
    ++m.date;
  }
  while (m.time < 1) {
    m.time += kTimeOfDayEnd;
    --m.date;
  }
  return m;
}

// `m` moved by `hundredths` (negative: earlier), normalised over midnight.
inline Moment Later(Moment m, long long hundredths) {
  const long long days = hundredths / kTimeOfDayEnd;
  m.date += static_cast<Date>(days);
  m.time += static_cast<Time>(hundredths - days * kTimeOfDayEnd);
  return Normalised(m);
}

// Whether `a` lies strictly after `b`.
inline bool IsAfter(Moment a, Moment b) {
  return a.date > b.date || (a.date == b.date && a.time > b.time);
}

}  // namespace vtsk
