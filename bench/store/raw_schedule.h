/*
 * Binds a Schedule to the 52 parameters of an INSERT or UPDATE, and reads one back from a result
 * row, by hand, column by column. kRawColumns fixes the column order both directions follow: field
 * k of that list is bound as ?k and read from result column k+1, because ReadSchedule expects each
 * SELECT to start with rowid and row_version. kRawColumnCount is the number of ?N marks callers
 * build to match the list. The text helpers carry the byte length both ways, so no terminator is
 * needed going in, and NULL comes back as an empty string.
 */
#pragma once

// Hand-written row binding and reading for the raw-SQLite side of the
// store benchmark: what a program using SQLite directly would write for the
// Schedule table (columns in the table's order).

#include <sqlite3.h>

#include <string>

#include "store/schedule.h"

namespace vtsk::bench {

// SQLITE_STATIC makes SQLite use the string's bytes in place without copying them, so `text` must
// stay alive and unchanged until the statement has stepped or the parameter is bound again.
// BindSchedule passes the record's own fields, so the record must outlive the step. The explicit
// size means the length, not a terminator, ends the value.
inline void BindText(sqlite3_stmt* st, int index, const std::string& text) {
  sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Calls sqlite3_column_text before sqlite3_column_bytes, the order in which the byte count matches
// the text just fetched. A NULL column yields a null pointer and leaves `text` empty; otherwise
// the exact byte count is copied, so embedded zero bytes survive.
inline void ReadText(sqlite3_stmt* st, int column, std::string& text) {
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
  if (data == nullptr) {
    text.clear();
  } else {
    text.assign(data, static_cast<std::size_t>(sqlite3_column_bytes(st, column)));
  }
}

// The 52 Schedule columns, each in double quotes so SQLite reads it as a name. This order is the
// order of the ?N marks in BindSchedule and of result columns 2 to 53 in ReadSchedule, so a column
// added or moved must change all three together.
inline constexpr const char* kRawColumns =
    "\"User\",\"ID\",\"TaskType\",\"Category\",\"Description\",\"Command\",\"Path\",\"ScheduleType\",\"Sunday\",\"Monday\",\"Tuesday\",\"Wednesday\",\"Thursday\",\"Friday\",\"Saturday\",\"Every\",\"Every1st\",\"Every2nd\",\"Every3rd\",\"Every4th\",\"EveryLast\",\"LastDayofMonth\",\"EveryType\",\"Date\",\"Time\",\"LastRunDate\",\"LastRunTime\",\"SkipNextTime\",\"Alarm\",\"AlarmFile\",\"AdvanceWarnDate\",\"AdvanceWarnTime\",\"AdvanceWarned\",\"Warn\",\"SkipIfMissed\",\"NoHistory\",\"UserSkip\",\"Disabled\",\"Completed\",\"Skipped\",\"UndefinedOption1\",\"UndefinedOption2\",\"ShiftType\",\"ExceptWeekends\",\"ExceptWeekdays\",\"ExceptHolidays\",\"ExceptTime\",\"ExceptTimeBegin\",\"ExceptTimeEnd\",\"ExceptOther\",\"ExceptionLink\",\"Message\"";
// Must equal the number of names in kRawColumns. Callers build ?1..?52 from it, and on a mismatch
// the INSERT names more columns than values, or the reverse, and fails to prepare.
inline constexpr int kRawColumnCount = 52;

// Binds the task's fields as ?1..?52.
inline void BindSchedule(sqlite3_stmt* st, const Schedule& r) {
  // Text fields go through BindText and so are bound in place; integer fields, whatever their C++
  // type, are widened to 64 bits. Indexes run 1 to 52 in kRawColumns order; for example, Date is
  // ?24.
  BindText(st, 1, r.User);
  sqlite3_bind_int64(st, 2, r.ID);
  BindText(st, 3, r.TaskType);
  BindText(st, 4, r.Category);
  BindText(st, 5, r.Description);
  BindText(st, 6, r.Command);
  BindText(st, 7, r.Path);
  BindText(st, 8, r.ScheduleType);
  sqlite3_bind_int64(st, 9, r.Sunday);
  sqlite3_bind_int64(st, 10, r.Monday);
  sqlite3_bind_int64(st, 11, r.Tuesday);
  sqlite3_bind_int64(st, 12, r.Wednesday);
  sqlite3_bind_int64(st, 13, r.Thursday);
  sqlite3_bind_int64(st, 14, r.Friday);
  sqlite3_bind_int64(st, 15, r.Saturday);
  sqlite3_bind_int64(st, 16, r.Every);
  sqlite3_bind_int64(st, 17, r.Every1st);
  sqlite3_bind_int64(st, 18, r.Every2nd);
  sqlite3_bind_int64(st, 19, r.Every3rd);
  sqlite3_bind_int64(st, 20, r.Every4th);
  sqlite3_bind_int64(st, 21, r.EveryLast);
  sqlite3_bind_int64(st, 22, r.LastDayofMonth);
  BindText(st, 23, r.EveryType);
  sqlite3_bind_int64(st, 24, r.Date);
  sqlite3_bind_int64(st, 25, r.Time);
  sqlite3_bind_int64(st, 26, r.LastRunDate);
  sqlite3_bind_int64(st, 27, r.LastRunTime);
  sqlite3_bind_int64(st, 28, r.SkipNextTime);
  sqlite3_bind_int64(st, 29, r.Alarm);
  BindText(st, 30, r.AlarmFile);
  sqlite3_bind_int64(st, 31, r.AdvanceWarnDate);
  sqlite3_bind_int64(st, 32, r.AdvanceWarnTime);
  sqlite3_bind_int64(st, 33, r.AdvanceWarned);
  sqlite3_bind_int64(st, 34, r.Warn);
  sqlite3_bind_int64(st, 35, r.SkipIfMissed);
  sqlite3_bind_int64(st, 36, r.NoHistory);
  sqlite3_bind_int64(st, 37, r.UserSkip);
  sqlite3_bind_int64(st, 38, r.Disabled);
  sqlite3_bind_int64(st, 39, r.Completed);
  sqlite3_bind_int64(st, 40, r.Skipped);
  sqlite3_bind_int64(st, 41, r.UndefinedOption1);
  sqlite3_bind_int64(st, 42, r.UndefinedOption2);
  BindText(st, 43, r.ShiftType);
  sqlite3_bind_int64(st, 44, r.ExceptWeekends);
  sqlite3_bind_int64(st, 45, r.ExceptWeekdays);
  sqlite3_bind_int64(st, 46, r.ExceptHolidays);
  sqlite3_bind_int64(st, 47, r.ExceptTime);
  sqlite3_bind_int64(st, 48, r.ExceptTimeBegin);
  sqlite3_bind_int64(st, 49, r.ExceptTimeEnd);
  BindText(st, 50, r.ExceptOther);
  sqlite3_bind_int64(st, 51, r.ExceptionLink);
  BindText(st, 52, r.Message);
}

// Reads columns 2..53 (after rowid and row_version) into the task.
inline void ReadSchedule(sqlite3_stmt* st, Schedule& r) {
  ReadText(st, 2, r.User);
  // Each result column sits one place after its bind index; for example, Date bound as ?24 is read
  // from column 25. Integers come back as 64 bits and are narrowed by static_cast to the field's
  // own type.
  r.ID = static_cast<decltype(r.ID)>(sqlite3_column_int64(st, 3));
  ReadText(st, 4, r.TaskType);
  ReadText(st, 5, r.Category);
  ReadText(st, 6, r.Description);
  ReadText(st, 7, r.Command);
  ReadText(st, 8, r.Path);
  ReadText(st, 9, r.ScheduleType);
  r.Sunday = static_cast<decltype(r.Sunday)>(sqlite3_column_int64(st, 10));
  r.Monday = static_cast<decltype(r.Monday)>(sqlite3_column_int64(st, 11));
  r.Tuesday = static_cast<decltype(r.Tuesday)>(sqlite3_column_int64(st, 12));
  r.Wednesday = static_cast<decltype(r.Wednesday)>(sqlite3_column_int64(st, 13));
  r.Thursday = static_cast<decltype(r.Thursday)>(sqlite3_column_int64(st, 14));
  r.Friday = static_cast<decltype(r.Friday)>(sqlite3_column_int64(st, 15));
  r.Saturday = static_cast<decltype(r.Saturday)>(sqlite3_column_int64(st, 16));
  r.Every = static_cast<decltype(r.Every)>(sqlite3_column_int64(st, 17));
  r.Every1st = static_cast<decltype(r.Every1st)>(sqlite3_column_int64(st, 18));
  r.Every2nd = static_cast<decltype(r.Every2nd)>(sqlite3_column_int64(st, 19));
  r.Every3rd = static_cast<decltype(r.Every3rd)>(sqlite3_column_int64(st, 20));
  r.Every4th = static_cast<decltype(r.Every4th)>(sqlite3_column_int64(st, 21));
  r.EveryLast = static_cast<decltype(r.EveryLast)>(sqlite3_column_int64(st, 22));
  r.LastDayofMonth = static_cast<decltype(r.LastDayofMonth)>(sqlite3_column_int64(st, 23));
  ReadText(st, 24, r.EveryType);
  r.Date = static_cast<decltype(r.Date)>(sqlite3_column_int64(st, 25));
  r.Time = static_cast<decltype(r.Time)>(sqlite3_column_int64(st, 26));
  r.LastRunDate = static_cast<decltype(r.LastRunDate)>(sqlite3_column_int64(st, 27));
  r.LastRunTime = static_cast<decltype(r.LastRunTime)>(sqlite3_column_int64(st, 28));
  r.SkipNextTime = static_cast<decltype(r.SkipNextTime)>(sqlite3_column_int64(st, 29));
  r.Alarm = static_cast<decltype(r.Alarm)>(sqlite3_column_int64(st, 30));
  ReadText(st, 31, r.AlarmFile);
  r.AdvanceWarnDate = static_cast<decltype(r.AdvanceWarnDate)>(sqlite3_column_int64(st, 32));
  r.AdvanceWarnTime = static_cast<decltype(r.AdvanceWarnTime)>(sqlite3_column_int64(st, 33));
  r.AdvanceWarned = static_cast<decltype(r.AdvanceWarned)>(sqlite3_column_int64(st, 34));
  r.Warn = static_cast<decltype(r.Warn)>(sqlite3_column_int64(st, 35));
  r.SkipIfMissed = static_cast<decltype(r.SkipIfMissed)>(sqlite3_column_int64(st, 36));
  r.NoHistory = static_cast<decltype(r.NoHistory)>(sqlite3_column_int64(st, 37));
  r.UserSkip = static_cast<decltype(r.UserSkip)>(sqlite3_column_int64(st, 38));
  r.Disabled = static_cast<decltype(r.Disabled)>(sqlite3_column_int64(st, 39));
  r.Completed = static_cast<decltype(r.Completed)>(sqlite3_column_int64(st, 40));
  r.Skipped = static_cast<decltype(r.Skipped)>(sqlite3_column_int64(st, 41));
  r.UndefinedOption1 = static_cast<decltype(r.UndefinedOption1)>(sqlite3_column_int64(st, 42));
  r.UndefinedOption2 = static_cast<decltype(r.UndefinedOption2)>(sqlite3_column_int64(st, 43));
  ReadText(st, 44, r.ShiftType);
  r.ExceptWeekends = static_cast<decltype(r.ExceptWeekends)>(sqlite3_column_int64(st, 45));
  r.ExceptWeekdays = static_cast<decltype(r.ExceptWeekdays)>(sqlite3_column_int64(st, 46));
  r.ExceptHolidays = static_cast<decltype(r.ExceptHolidays)>(sqlite3_column_int64(st, 47));
  r.ExceptTime = static_cast<decltype(r.ExceptTime)>(sqlite3_column_int64(st, 48));
  r.ExceptTimeBegin = static_cast<decltype(r.ExceptTimeBegin)>(sqlite3_column_int64(st, 49));
  r.ExceptTimeEnd = static_cast<decltype(r.ExceptTimeEnd)>(sqlite3_column_int64(st, 50));
  ReadText(st, 51, r.ExceptOther);
  // ExceptionLink, bound as ?51, is column 52, and Message at 53 is the last, so the result row
  // must hold at least 54 columns with rowid and row_version first.
  r.ExceptionLink = static_cast<decltype(r.ExceptionLink)>(sqlite3_column_int64(st, 52));
  ReadText(st, 53, r.Message);
}

}  // namespace vtsk::bench
