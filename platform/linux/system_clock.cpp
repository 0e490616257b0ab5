#include "platform/linux/system_clock.h"

#include <errno.h>

namespace vtsk {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's
// days_from_civil).
long DaysFromCivil(long y, int m, int d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

LocalDateTime NowLocal() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return ToLocalDateTime(ts.tv_sec, ts.tv_nsec);
}

}  // namespace

Date CivilToStandardDate(int year, int month, int day) {
  static const long kDay1801 = DaysFromCivil(1801, 1, 1);
  return static_cast<Date>(DaysFromCivil(year, month, day) - kDay1801 + 4);
}

LocalDateTime ToLocalDateTime(std::time_t seconds, long nanoseconds) {
  std::tm local{};
  localtime_r(&seconds, &local);
  LocalDateTime out;
  out.date = CivilToStandardDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  // A leap second (tm_sec 60) stays within the day.
  int sec = local.tm_sec > 59 ? 59 : local.tm_sec;
  out.time = static_cast<Time>((local.tm_hour * 3600 + local.tm_min * 60 + sec) * 100 +
                               nanoseconds / 10000000 + 1);
  return out;
}

Date SystemClock::Today() const { return NowLocal().date; }

Time SystemClock::Now() const { return NowLocal().time; }

void SystemClock::Pause(int hundredths) {
  if (hundredths <= 0) return;
  timespec ts{hundredths / 100, (hundredths % 100) * 10000000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

}  // namespace vtsk
