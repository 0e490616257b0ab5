#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/schedule.h"

namespace vtsk {

// Search by example over the task table: per field a match type and the
// value the user entered (and an upper limit for the two range types).

enum class SearchKind { kString, kText, kNumber, kDate, kTime, kCheck, kOption };

// Strings, the message text and options hold text; the others numbers.
bool IsTextKind(SearchKind kind);

// Codes as the match-type dialog numbers them.
enum class MatchType {
  kIgnore = 0,
  kEquals,
  kNotEquals,
  kMore,
  kLess,
  kMoreOrEqual,
  kLessOrEqual,
  kInside,        // lower <= value <= upper
  kOutside,       // value < lower or value > upper
  kBegins,
  kEnds,
  kContains,
  kNotContains,
  kMonth,         // the same month, any year
  kDay,           // the same day of the month
  kYear,
  kMonthDay,
  kYearMonth,
};
inline constexpr int kMatchTypeCount = 18;

struct MatchTypeInfo {
  MatchType type;
  std::string_view text;     // the radio in the match-type dialog
  std::string_view marker;   // shown beside the field ("" for none)
};
inline constexpr MatchTypeInfo kMatchTypes[kMatchTypeCount] = {
    {MatchType::kIgnore, "&Ignore this field", ""},
    {MatchType::kEquals, "&Equals this", "="},
    {MatchType::kNotEquals, "&Does not equal this", "≠"},
    {MatchType::kMore, "&More than this", ">"},
    {MatchType::kLess, "&Less than this", "<"},
    {MatchType::kMoreOrEqual, "More &than or equal to this", "≥"},
    {MatchType::kLessOrEqual, "Less t&han or equal to this", "≤"},
    {MatchType::kInside, "Inside &range starting with this", "↔"},
    {MatchType::kOutside, "&Outside range starting with this", "◊"},
    {MatchType::kBegins, "&Begins with this", "→"},
    {MatchType::kEnds, "E&nds with this", "←"},
    {MatchType::kContains, "&Contains this", "∧"},
    {MatchType::kNotContains, "Doe&s not contain this", "∨"},
    {MatchType::kMonth, "I&n this month of each year", "m"},
    {MatchType::kDay, "On this d&ay of each month", "d"},
    {MatchType::kYear, "In this &year", "y"},
    {MatchType::kMonthDay, "On thi&s month + day", "M"},
    {MatchType::kYearMonth, "I&n this year + month", "Y"},
};
const MatchTypeInfo& InfoOf(MatchType type);

// Whether the match-type dialog of `kind` offers `type`. Every kind offers
// ignore, equal and not equal; strings, numbers, dates and times the order
// and range types; strings and the message text the text types; only dates
// the calendar types (a time of day has no month or year).
bool Offers(SearchKind kind, MatchType type);
// The dialog's title for `kind`.
std::string_view MatchDialogTitle(SearchKind kind);
// The type a field gets when the user fills it while it has none.
MatchType DefaultMatch(SearchKind kind);

// The searchable fields of the search window.
enum class SearchField {
  kTaskType, kCategory, kScheduleType, kEveryType,
  kDescription, kCommand, kPath, kAlarmFile,
  kMessage,
  kEvery,
  kDate, kTime, kAdvanceWarnDate, kAdvanceWarnTime,
  kEvery1st, kEvery2nd, kEvery3rd, kEvery4th, kEveryLast,
  kSunday, kMonday, kTuesday, kWednesday, kThursday, kFriday, kSaturday,
  kSkipNextTime, kAlarm, kWarn, kUserSkip, kDisabled,
};

struct SearchFieldInfo {
  SearchField field;
  std::string_view column;    // the Schedule field's name
  SearchKind kind;
};
const SearchFieldInfo& InfoOf(SearchField field);
const std::vector<SearchFieldInfo>& SearchFields();

// One field's value: text for the text kinds, a number for the others.
struct FieldValue {
  std::string_view text;
  std::int64_t number = 0;
};
FieldValue ValueOf(const Schedule& task, SearchField field);

struct Criterion {
  SearchField field = SearchField::kDescription;
  MatchType match = MatchType::kIgnore;
  std::string text;            // the value looked for (text kinds)
  std::int64_t number = 0;     // the value looked for (other kinds)
  std::string upper_text;      // upper limit of a range
  std::int64_t upper_number = 0;
};

// A criterion on `field` with the example's value of that field.
Criterion CriterionFrom(const Schedule& example, SearchField field, MatchType match);

// Whether `value` of a field meets the criterion. Texts compare without
// regard to case by the rule the store's keys are ordered by (every letter
// folded, see store/case_fold.h), with trailing blanks ignored; numbers, dates and times as numbers; ranges
// include both limits. A date of 0 (none) meets none of the calendar types.
// kIgnore always matches.
bool Matches(const Criterion& criterion, const FieldValue& value);

// Whether the task meets every criterion.
bool MatchesAll(const std::vector<Criterion>& criteria, const Schedule& task);

// Criteria with a match type other than kIgnore; with none the search does
// not start ("You must specify at least one search field!").
std::vector<Criterion> ActiveCriteria(const std::vector<Criterion>& criteria);
inline constexpr std::string_view kNoCriteria = "You must specify at least one search field!";

}  // namespace vtsk
