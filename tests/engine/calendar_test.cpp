/*
 * Checks the day-count calendar against naive::Reference, a literal day-by-day walk, over every
 * date and over random MakeDate arguments. Date counts days from 28 December 1800 as day 0. The
 * valid range is 1801-01-01 to 2099-12-31, and dates outside it turn into kInvalidDate. Moments
 * are (date, time) pairs: CompareMoments folds at most one day of overflow, NormalizeMoment
 * carries all whole days, and CurrentMoment must cope with a clock whose date turns over between
 * its two reads.
 */
#include "engine/calendar.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/engine/naive_recurrence.h"

namespace vtsk {
namespace {

TEST(CalendarTest, AgreesWithADayByDayWalkOverTheWholeRange) {
  const naive::Reference walk;
  // Every date up to one past the last valid one is checked. LastDayOfMonth(d) is d when d + 1
  // falls in another month, and otherwise it is the same as for d + 1.
  for (Date d = 0; d <= kLastValidDate + 1; ++d) {
    const CivilDate c = walk.Split(d);
    ASSERT_EQ(SplitDate(d), c) << d;
    ASSERT_EQ(DateFromCivil(c.year, c.month, c.day), d);
    ASSERT_EQ(LastDayOfMonth(d),
              walk.Split(d + 1).month != c.month ? d : LastDayOfMonth(d + 1));
  }
  EXPECT_EQ(SplitDate(0), (CivilDate{1800, 12, 28}));
  // Day 0 is 28 December, so four days later, 1 January 1801, is kFirstValidDate.
  EXPECT_EQ(SplitDate(kFirstValidDate), (CivilDate{1801, 1, 1}));
  EXPECT_EQ(SplitDate(kLastValidDate), (CivilDate{2099, 12, 31}));
  // Weekdays count 0 for Sunday: day 4 is a Thursday, so day 0 is a Sunday. Negative days wrap
  // into 0..6, which gives -1 as Saturday (6) and -7 as Sunday (0).
  EXPECT_EQ(Weekday(kFirstValidDate), 4);  // 1 January 1801 was a Thursday
  EXPECT_EQ(Weekday(DateFromCivil(1999, 6, 1)), 2);
  EXPECT_EQ(Weekday(-1), 6);
  EXPECT_EQ(Weekday(-7), 0);
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_EQ(DaysInMonth(2, 1900), 28);
}

// Months past 12 carry into later years and days past a month's end carry into later months. For
// example, 14/31/1999 is month 2 of 2000, and 31 February 2000 runs two days past the 29th to 2
// March. Zero, negative or huge parts, and any result outside the range, give kInvalidDate.
TEST(CalendarTest, MakeDateOverflowRules) {
  struct {
    long long month, day, year;
    Date want;
  } cases[] = {
      {2, 30, 1999, DateFromCivil(1999, 3, 2)},
      {2, 31, 2000, DateFromCivil(2000, 3, 2)},
      {13, 31, 1999, DateFromCivil(2000, 1, 31)},
      {14, 31, 1999, DateFromCivil(2000, 3, 2)},
      {25, 1, 1999, DateFromCivil(2001, 1, 1)},
      {12, 32, 1999, DateFromCivil(2000, 1, 1)},
      {1, 366, 2000, DateFromCivil(2000, 12, 31)},
      {1, 1, 1801, kFirstValidDate},
      {12, 31, 2099, kLastValidDate},
      {12, 32, 2099, kInvalidDate},  // rolls into 2100
      {13, 1, 2099, kInvalidDate},
      {1, 1, 1800, kInvalidDate},
      {1, 1, 2100, kInvalidDate},
      {0, 1, 1999, kInvalidDate},
      {1, 0, 1999, kInvalidDate},
      {-1, 5, 1999, kInvalidDate},
      {1, 2147483647, 1999, kInvalidDate},
      {2147483647, 1, 1999, kInvalidDate},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakeDate(c.month, c.day, c.year), c.want)
        << c.month << "/" << c.day << "/" << c.year;
  }
  // And against the literal loops for ordinary arguments.
  const naive::Reference walk;
  // The fixed seed keeps the run repeatable. The ranges reach past the valid months, days and
  // years, so the invalid paths are compared too.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> month(0, 40), day(0, 400),
      year(1799, 2101);
  for (int i = 0; i < 20000; ++i) {
    const int m = month(rng), d = day(rng), y = year(rng);
    ASSERT_EQ(MakeDate(m, d, y), walk.MakeDate(m, d, y))
        << m << "/" << d << "/" << y;
  }
}

// A time past kOneDay moves the date on by one day, and only once. So (10, 2*kOneDay+1) becomes
// (11, kOneDay+1): it is earlier than (12, 1) but later than (11, kOneDay).
TEST(CalendarTest, CompareMomentsFoldsOnce) {
  struct {
    Date d1;
    Time t1;
    Date d2;
    Time t2;
    int want;
  } cases[] = {
      {10, 5, 10, 5, 0},
      {10, 5, 10, 6, -1},
      {11, 1, 10, kOneDay, 1},
      {10, kOneDay + 1, 11, 1, 0},  // folded into the next day
      // Folded once only: (11, kOneDay + 1) is not carried on to (12, 1).
      {10, 2 * kOneDay + 1, 12, 1, -1},
      {10, 2 * kOneDay + 1, 11, kOneDay, 1},
      {9, 0, 10, 0, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareMoments(c.d1, c.t1, c.d2, c.t2), c.want);
    // Swapping the arguments must negate the result.
    EXPECT_EQ(CompareMoments(c.d2, c.t2, c.d1, c.t1), -c.want);
  }
}

TEST(CalendarTest, NormalizeMomentCarriesWholeDays) {
  // kOneDay itself stays on the same day, so a carry happens only above it. For example, 3*kOneDay
  // carries two days and keeps kOneDay, giving (12, kOneDay).
  EXPECT_EQ(NormalizeMoment(10, kOneDay), (Moment{10, kOneDay}));
  EXPECT_EQ(NormalizeMoment(10, kOneDay + 1), (Moment{11, 1}));
  EXPECT_EQ(NormalizeMoment(10, 3 * kOneDay), (Moment{12, kOneDay}));
  EXPECT_EQ(NormalizeMoment(10, 3 * kOneDay + 7), (Moment{13, 7}));
  EXPECT_EQ(NormalizeMoment(10, 0), (Moment{10, 0}));
}

// A clock whose date turns over between two calls, as a real one can.
class MidnightClock final : public Clock {
 public:
  // The first Today() call reports day 100 and every later call reports day 101.
  Date Today() const override { return calls_++ == 0 ? 100 : 101; }
  Time Now() const override { return 1; }
  void Pause(int) override {}

 private:
  mutable int calls_ = 0;
};

TEST(CalendarTest, CurrentMomentNeverPairsADateWithTheNextDaysTime) {
  MidnightClock clock;
  // Today() says day 100 just before midnight, Now() already reads 00:00 of
  // day 101: pairing the two would give a moment a day in the past.
  EXPECT_EQ(CurrentMoment(clock), (Moment{101, 1}));
}

}  // namespace
}  // namespace vtsk
