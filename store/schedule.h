#pragma once

#include <cstdint>
#include <string>

#include "platform/date_time.h"

namespace vtsk {

// One task, or one history copy of a task (Disabled and Completed set).
// Texts are held without trailing blanks; the store cuts them to their
// widths (characters, never inside a UTF-8 character).
struct Schedule {
  static constexpr int kUserWidth = 40;
  static constexpr int kTaskTypeWidth = 20;
  static constexpr int kCategoryWidth = 20;
  static constexpr int kDescriptionWidth = 40;
  static constexpr int kCommandWidth = 255;
  static constexpr int kPathWidth = 255;
  static constexpr int kScheduleTypeWidth = 20;
  static constexpr int kEveryTypeWidth = 20;
  static constexpr int kAlarmFileWidth = 254;   // ztext(255)
  static constexpr int kShiftTypeWidth = 20;
  static constexpr int kExceptOtherWidth = 20;
  static constexpr int kMessageMax = 1000;       // memo

  // Keys, in the order of the table's declaration.
  enum Key {
    KeyID,               // ID                                unique, primary
    KeyUser,             // User, ID
    KeyDate,             // Date, Time
    KeyUserDate,         // User, Date, Time
    KeyCategory,         // Category, Description
    KeyCategoryDate,     // Category, Date, Time
    KeyTaskName,         // Description, Category
    KeyTaskType,         // TaskType, Description
    KeyTaskDate,         // TaskType, Date, Time
    KeyDateEnabled,      // Disabled, Date, Time: the first row is the next task due
    KeyAdvanced,         // AdvanceWarned, AdvanceWarnDate, AdvanceWarnTime
    KeyUserAdvanced,     // User, AdvanceWarnDate, AdvanceWarnTime
  };

  std::string User;
  std::int32_t ID = 0;
  std::string TaskType;        // "Run Program", "Display Message", "Both", "None"
  std::string Category;
  std::string Description;
  std::string Command;         // "N/A": none (the script still runs)
  std::string Path;            // start folder; "Reply to:..." marks a reply message
  std::string ScheduleType;    // "Once", "Day of Week", "Day of Month", "Monthly", "Yearly", "Custom"
  // group DayOfWeekGroup
  bool Sunday = false;
  bool Monday = false;
  bool Tuesday = false;
  bool Wednesday = false;
  bool Thursday = false;
  bool Friday = false;
  bool Saturday = false;
  std::int32_t Every = 0;
  // group EveryOrdinal
  bool Every1st = false;
  bool Every2nd = false;
  bool Every3rd = false;
  bool Every4th = false;
  bool EveryLast = false;
  bool LastDayofMonth = false;
  std::string EveryType;       // "minute(s)", "hour(s)", "day(s)", "week(s)", "month(s)", "year(s)"
  // group ScheduleDateAndTime
  vtsk::Date Date = 0;
  vtsk::Time Time = 0;
  vtsk::Date LastRunDate = 0;
  vtsk::Time LastRunTime = 0;
  bool SkipNextTime = false;
  // group AlarmGroup
  bool Alarm = false;
  std::string AlarmFile;       // a sound file, or "BEEP"
  // group AdvancedWarning
  vtsk::Date AdvanceWarnDate = 0;
  vtsk::Time AdvanceWarnTime = 0;
  bool AdvanceWarned = false;
  bool Warn = false;
  bool SkipIfMissed = false;
  bool NoHistory = false;
  bool UserSkip = false;
  bool Disabled = false;
  bool Completed = false;
  bool Skipped = false;
  bool UndefinedOption1 = false;
  bool UndefinedOption2 = false;
  // group Exceptions
  std::string ShiftType;       // "Skip (to Next Valid", "Previous Day", "Next Day"
  bool ExceptWeekends = false;
  bool ExceptWeekdays = false;
  bool ExceptHolidays = false;
  bool ExceptTime = false;
  vtsk::Time ExceptTimeBegin = 0;
  vtsk::Time ExceptTimeEnd = 0;   // 0: end of day
  std::string ExceptOther;
  std::int32_t ExceptionLink = 0;  // ID of the one-time copy made by a date shift
  std::string Message;         // memo(1000): the reminder text

  friend bool operator==(const Schedule&, const Schedule&) = default;
};

}  // namespace vtsk
