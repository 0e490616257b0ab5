/*
 * Matches search criteria against a task's fields. ValueOf reads a field from a Schedule as text
 * or as a number, as the field's kind in kFields says. Matches picks the comparison from the
 * criterion's match type: order and range types go through CompareText or CompareNumber, text
 * types through the folded prefix, suffix and substring helpers, and calendar types through split
 * dates. Offers decides which types a kind allows, using code ranges that follow the MatchType
 * order. MatchesAll requires every criterion to hold, and ActiveCriteria drops the ignored ones.
 */
#include "tasks/search_criteria.h"

#include <algorithm>

#include "engine/calendar.h"
#include "engine/engine_text.h"
#include "store/case_fold.h"

namespace vtsk {
namespace {

using engine_text::TrimRight;

// Texts are compared by the store's one case rule (store/case_fold.h), the
// rule its keys are ordered by, so a scan along a key and a full scan agree
// for every letter ("Büro" is "BÜRO"). Trailing blanks never count.
int CompareText(std::string_view a, std::string_view b) {
  return CompareFolded(TrimRight(a), TrimRight(b));
}

// An empty text counts as ASCII, because all_of over an empty range is true.
bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Only 'A'..'Z' change. OnFolded calls this only when both texts are pure ASCII, where it agrees
// with the full fold.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The folded code points of `text`, read the way CompareFolded reads them
// (a malformed byte is a code point of its own that no letter equals).
std::u32string FoldedCodePoints(std::string_view text) {
  std::u32string out;
  // A text never has more code points than bytes, so one reserve covers the whole loop.
  out.reserve(text.size());
  // `at` is advanced only by NextCodePoint, which moves it past the code point it returns.
  for (std::size_t at = 0; at < text.size();) out.push_back(FoldCase(NextCodePoint(text, &at)));
  return out;
}

// Runs `test(value, part, same)` on the two texts trimmed and case-folded.
// ASCII texts, the usual case, are compared in place: no character outside
// ASCII is involved, and ASCII letters fold to lower case.
template <typename Test>
bool OnFolded(std::string_view value, std::string_view part, Test test) {
  // Both sides are trimmed before any test, so EndsWith("Report  ", "port") holds.
  value = TrimRight(value);
  part = TrimRight(part);
  // If either side has a byte of 0x80 or above, both sides go through code-point folding. A test
  // therefore never compares bytes with code points.
  if (IsAscii(value) && IsAscii(part)) {
    return test(value, part, [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
  }
  const std::u32string folded_value = FoldedCodePoints(value);
  const std::u32string folded_part = FoldedCodePoints(part);
  // The test lambdas take `auto` arguments so that one body serves both the char views and the
  // char32_t views.
  return test(std::u32string_view(folded_value), std::u32string_view(folded_part),
              [](char32_t a, char32_t b) { return a == b; });
}

bool BeginsWith(std::string_view value, std::string_view part) {
  return OnFolded(value, part, [](auto v, auto p, auto same) {
    // An empty part begins every value, because std::equal over an empty range is true. For
    // example, "Backup disk" begins with "back".
    return p.size() <= v.size() && std::equal(p.begin(), p.end(), v.begin(), same);
  });
}

bool EndsWith(std::string_view value, std::string_view part) {
  return OnFolded(value, part, [](auto v, auto p, auto same) {
    // The `&&` makes sure `v.end() - p.size()` is formed only when the part fits inside the value.
    return p.size() <= v.size() && std::equal(p.begin(), p.end(), v.end() - p.size(), same);
  });
}

bool Contains(std::string_view value, std::string_view part) {
  return OnFolded(value, part, [](auto v, auto p, auto same) {
    // With an empty pattern, std::search returns v.begin(). That equals v.end() only for an empty
    // value, so `|| p.empty()` lets an empty part be contained in an empty value as well.
    return std::search(v.begin(), v.end(), p.begin(), p.end(), same) != v.end() || p.empty();
  });
}

// Returns -1, 0 or 1 by comparing rather than by subtracting, so extreme int64 values cannot
// overflow the result.
int CompareNumber(std::int64_t a, std::int64_t b) { return a < b ? -1 : a > b ? 1 : 0; }

bool CalendarMatch(MatchType type, Date value, Date wanted) {
  // A date of 0 on either side never matches. Value 0 with kYear fails even when the wanted year
  // is set.
  if (value == 0 || wanted == 0) return false;
  const CivilDate v = SplitDate(value);
  const CivilDate w = SplitDate(wanted);
  switch (type) {
    case MatchType::kMonth: return v.month == w.month;
    case MatchType::kDay: return v.day == w.day;
    case MatchType::kYear: return v.year == w.year;
    case MatchType::kMonthDay: return v.month == w.month && v.day == w.day;
    case MatchType::kYearMonth: return v.year == w.year && v.month == w.month;
    // Non-calendar types land here, but Matches only calls this for codes from 13 up.
    default: return false;
  }
}

// InfoOf indexes this table by SearchField value, so the entries must stay in enum order. The kind
// decides which types Offers allows and whether Matches compares text or numbers.
const std::vector<SearchFieldInfo> kFields = {
    {SearchField::kTaskType, "TaskType", SearchKind::kOption},
    {SearchField::kCategory, "Category", SearchKind::kOption},
    {SearchField::kScheduleType, "ScheduleType", SearchKind::kOption},
    {SearchField::kEveryType, "EveryType", SearchKind::kOption},
    {SearchField::kDescription, "Description", SearchKind::kString},
    {SearchField::kCommand, "Command", SearchKind::kString},
    {SearchField::kPath, "Path", SearchKind::kString},
    {SearchField::kAlarmFile, "AlarmFile", SearchKind::kString},
    {SearchField::kMessage, "Message", SearchKind::kText},
    {SearchField::kEvery, "Every", SearchKind::kNumber},
    {SearchField::kDate, "Date", SearchKind::kDate},
    {SearchField::kTime, "Time", SearchKind::kTime},
    {SearchField::kAdvanceWarnDate, "AdvanceWarnDate", SearchKind::kDate},
    {SearchField::kAdvanceWarnTime, "AdvanceWarnTime", SearchKind::kTime},
    {SearchField::kEvery1st, "Every1st", SearchKind::kCheck},
    {SearchField::kEvery2nd, "Every2nd", SearchKind::kCheck},
    {SearchField::kEvery3rd, "Every3rd", SearchKind::kCheck},
    {SearchField::kEvery4th, "Every4th", SearchKind::kCheck},
    {SearchField::kEveryLast, "EveryLast", SearchKind::kCheck},
    {SearchField::kSunday, "Sunday", SearchKind::kCheck},
    {SearchField::kMonday, "Monday", SearchKind::kCheck},
    {SearchField::kTuesday, "Tuesday", SearchKind::kCheck},
    {SearchField::kWednesday, "Wednesday", SearchKind::kCheck},
    {SearchField::kThursday, "Thursday", SearchKind::kCheck},
    {SearchField::kFriday, "Friday", SearchKind::kCheck},
    {SearchField::kSaturday, "Saturday", SearchKind::kCheck},
    {SearchField::kSkipNextTime, "SkipNextTime", SearchKind::kCheck},
    {SearchField::kAlarm, "Alarm", SearchKind::kCheck},
    {SearchField::kWarn, "Warn", SearchKind::kCheck},
    {SearchField::kUserSkip, "UserSkip", SearchKind::kCheck},
    {SearchField::kDisabled, "Disabled", SearchKind::kCheck},
};

}  // namespace

// Option fields count as text, but Offers gives them only ignore, equals and not equals.
bool IsTextKind(SearchKind kind) {
  return kind == SearchKind::kString || kind == SearchKind::kText || kind == SearchKind::kOption;
}

// kMatchTypes is indexed by enum code, so its entries must stay in MatchType order.
const MatchTypeInfo& InfoOf(MatchType type) { return kMatchTypes[static_cast<int>(type)]; }

bool Offers(SearchKind kind, MatchType type) {
  // The codes fall into ranges: 0–2 are ignore, equals and not equals; 3–8 are the order and range
  // types; 9–12 are the text types; 13 and up are the calendar types. For example, kInside is 7,
  // so it is offered for strings, numbers, dates and times, but not for the message text, checks
  // or options.
  const int code = static_cast<int>(type);
  if (code <= 2) return true;
  if (code <= 8)
    return kind == SearchKind::kString || kind == SearchKind::kNumber || kind == SearchKind::kDate ||
           kind == SearchKind::kTime;
  if (code <= 12) return kind == SearchKind::kString || kind == SearchKind::kText;
  return kind == SearchKind::kDate;
}

std::string_view MatchDialogTitle(SearchKind kind) {
  switch (kind) {
    case SearchKind::kString: return "Match Type for STRING Field";
    case SearchKind::kText: return "Match Type for TEXT Field";
    case SearchKind::kNumber: return "Match Type for NUMBER Field";
    case SearchKind::kDate: return "Match Type for DATE Field";
    case SearchKind::kTime: return "Match Type for TIME Field";
    case SearchKind::kCheck: return "Match Type for CHECK Field";
    case SearchKind::kOption: return "Match Type for OPTION Field";
  }
  return "";
}

// String fields start with kBegins, the message text with kContains, and every other kind with
// kEquals.
MatchType DefaultMatch(SearchKind kind) {
  if (kind == SearchKind::kString) return MatchType::kBegins;
  if (kind == SearchKind::kText) return MatchType::kContains;
  return MatchType::kEquals;
}

// The cast indexes kFields, whose order follows SearchField.
const SearchFieldInfo& InfoOf(SearchField field) { return kFields[static_cast<int>(field)]; }
const std::vector<SearchFieldInfo>& SearchFields() { return kFields; }

// Text fields fill only `text`. The others use `{{}, x}`, which leaves `text` empty and puts the
// value in `number`.
FieldValue ValueOf(const Schedule& t, SearchField field) {
  switch (field) {
    case SearchField::kTaskType: return {t.TaskType};
    case SearchField::kCategory: return {t.Category};
    case SearchField::kScheduleType: return {t.ScheduleType};
    case SearchField::kEveryType: return {t.EveryType};
    case SearchField::kDescription: return {t.Description};
    case SearchField::kCommand: return {t.Command};
    case SearchField::kPath: return {t.Path};
    case SearchField::kAlarmFile: return {t.AlarmFile};
    case SearchField::kMessage: return {t.Message};
    case SearchField::kEvery: return {{}, t.Every};
    case SearchField::kDate: return {{}, t.Date};
    case SearchField::kTime: return {{}, t.Time};
    case SearchField::kAdvanceWarnDate: return {{}, t.AdvanceWarnDate};
    case SearchField::kAdvanceWarnTime: return {{}, t.AdvanceWarnTime};
    case SearchField::kEvery1st: return {{}, t.Every1st};
    case SearchField::kEvery2nd: return {{}, t.Every2nd};
    case SearchField::kEvery3rd: return {{}, t.Every3rd};
    case SearchField::kEvery4th: return {{}, t.Every4th};
    case SearchField::kEveryLast: return {{}, t.EveryLast};
    case SearchField::kSunday: return {{}, t.Sunday};
    case SearchField::kMonday: return {{}, t.Monday};
    case SearchField::kTuesday: return {{}, t.Tuesday};
    case SearchField::kWednesday: return {{}, t.Wednesday};
    case SearchField::kThursday: return {{}, t.Thursday};
    case SearchField::kFriday: return {{}, t.Friday};
    case SearchField::kSaturday: return {{}, t.Saturday};
    case SearchField::kSkipNextTime: return {{}, t.SkipNextTime};
    case SearchField::kAlarm: return {{}, t.Alarm};
    case SearchField::kWarn: return {{}, t.Warn};
    case SearchField::kUserSkip: return {{}, t.UserSkip};
    case SearchField::kDisabled: return {{}, t.Disabled};
  }
  return {};
}

Criterion CriterionFrom(const Schedule& example, SearchField field, MatchType match) {
  Criterion c;
  c.field = field;
  c.match = match;
  const FieldValue value = ValueOf(example, field);
  // The text is copied into an owned string, so the criterion does not depend on `example`
  // afterwards. The upper limits keep their defaults: empty and 0.
  c.text = std::string(value.text);
  c.number = value.number;
  return c;
}

bool Matches(const Criterion& c, const FieldValue& value) {
  const SearchKind kind = InfoOf(c.field).kind;
  // kIgnore is tested before Offers, so an ignored criterion matches on every kind.
  if (c.match == MatchType::kIgnore) return true;
  // A type the kind does not offer never matches. For example, kContains on a number field is
  // false.
  if (!Offers(kind, c.match)) return false;
  const bool text = IsTextKind(kind);
  // The kind chooses text or number comparison, and `upper` chooses between the lower and upper
  // limits.
  auto compare = [&](bool upper) {
    return text ? CompareText(value.text, upper ? c.upper_text : c.text)
                : CompareNumber(value.number, upper ? c.upper_number : c.number);
  };
  switch (c.match) {
    case MatchType::kIgnore: return true;
    case MatchType::kEquals: return compare(false) == 0;
    case MatchType::kNotEquals: return compare(false) != 0;
    case MatchType::kMore: return compare(false) > 0;
    case MatchType::kLess: return compare(false) < 0;
    case MatchType::kMoreOrEqual: return compare(false) >= 0;
    case MatchType::kLessOrEqual: return compare(false) <= 0;
    // Both limits are inclusive. For value 5 with limits 3..5, compare(false) is 1 and
    // compare(true) is 0, so it matches. kOutside is the exact negation.
    case MatchType::kInside: return compare(false) >= 0 && compare(true) <= 0;
    case MatchType::kOutside: return compare(false) < 0 || compare(true) > 0;
    // Only string and message-text fields reach the text types, and they always test against the
    // lower text.
    case MatchType::kBegins: return BeginsWith(value.text, c.text);
    case MatchType::kEnds: return EndsWith(value.text, c.text);
    case MatchType::kContains: return Contains(value.text, c.text);
    case MatchType::kNotContains: return !Contains(value.text, c.text);
    default:
      // Only the date types 13 and up remain, as Offers allows them only for dates. The stored
      // numbers are read back as Dates.
      return CalendarMatch(c.match, static_cast<Date>(value.number), static_cast<Date>(c.number));
  }
}

bool MatchesAll(const std::vector<Criterion>& criteria, const Schedule& task) {
  // An empty list matches every task, and ignored criteria pass here anyway.
  return std::all_of(criteria.begin(), criteria.end(), [&task](const Criterion& c) {
    return Matches(c, ValueOf(task, c.field));
  });
}

std::vector<Criterion> ActiveCriteria(const std::vector<Criterion>& criteria) {
  // Keeps the criteria in their original order.
  std::vector<Criterion> active;
  for (const Criterion& c : criteria)
    if (c.match != MatchType::kIgnore) active.push_back(c);
  return active;
}

}  // namespace vtsk
