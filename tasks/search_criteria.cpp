#include "tasks/search_criteria.h"

#include <algorithm>

#include "engine/calendar.h"
#include "engine/engine_text.h"

namespace vtsk {
namespace {

using engine_text::TrimRight;

// The store's keys order texts by SQLite's NOCASE rule: ASCII letters folded
// to lower case, then byte order. Comparing the same way keeps a scan along
// a key and a full scan in agreement. Trailing blanks never count.
inline unsigned char Fold(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}
inline bool SameFolded(char a, char b) { return Fold(a) == Fold(b); }

int CompareText(std::string_view a, std::string_view b) {
  a = TrimRight(a);
  b = TrimRight(b);
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = Fold(a[i]);
    const unsigned char y = Fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool BeginsWith(std::string_view value, std::string_view part) {
  value = TrimRight(value);
  part = TrimRight(part);
  return part.size() <= value.size() &&
         std::equal(part.begin(), part.end(), value.begin(), SameFolded);
}

bool EndsWith(std::string_view value, std::string_view part) {
  value = TrimRight(value);
  part = TrimRight(part);
  return part.size() <= value.size() &&
         std::equal(part.begin(), part.end(), value.end() - part.size(), SameFolded);
}

bool Contains(std::string_view value, std::string_view part) {
  value = TrimRight(value);
  part = TrimRight(part);
  return std::search(value.begin(), value.end(), part.begin(), part.end(), SameFolded) !=
         value.end() || part.empty();
}

int CompareNumber(std::int64_t a, std::int64_t b) { return a < b ? -1 : a > b ? 1 : 0; }

bool CalendarMatch(MatchType type, Date value, Date wanted) {
  if (value == 0 || wanted == 0) return false;
  const CivilDate v = SplitDate(value);
  const CivilDate w = SplitDate(wanted);
  switch (type) {
    case MatchType::kMonth: return v.month == w.month;
    case MatchType::kDay: return v.day == w.day;
    case MatchType::kYear: return v.year == w.year;
    case MatchType::kMonthDay: return v.month == w.month && v.day == w.day;
    case MatchType::kYearMonth: return v.year == w.year && v.month == w.month;
    default: return false;
  }
}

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

bool IsTextKind(SearchKind kind) {
  return kind == SearchKind::kString || kind == SearchKind::kText || kind == SearchKind::kOption;
}

const MatchTypeInfo& InfoOf(MatchType type) { return kMatchTypes[static_cast<int>(type)]; }

bool Offers(SearchKind kind, MatchType type) {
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

MatchType DefaultMatch(SearchKind kind) {
  if (kind == SearchKind::kString) return MatchType::kBegins;
  if (kind == SearchKind::kText) return MatchType::kContains;
  return MatchType::kEquals;
}

const SearchFieldInfo& InfoOf(SearchField field) { return kFields[static_cast<int>(field)]; }
const std::vector<SearchFieldInfo>& SearchFields() { return kFields; }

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
  c.text = std::string(value.text);
  c.number = value.number;
  return c;
}

bool Matches(const Criterion& c, const FieldValue& value) {
  const SearchKind kind = InfoOf(c.field).kind;
  if (c.match == MatchType::kIgnore) return true;
  if (!Offers(kind, c.match)) return false;
  const bool text = IsTextKind(kind);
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
    case MatchType::kInside: return compare(false) >= 0 && compare(true) <= 0;
    case MatchType::kOutside: return compare(false) < 0 || compare(true) > 0;
    case MatchType::kBegins: return BeginsWith(value.text, c.text);
    case MatchType::kEnds: return EndsWith(value.text, c.text);
    case MatchType::kContains: return Contains(value.text, c.text);
    case MatchType::kNotContains: return !Contains(value.text, c.text);
    default:
      return CalendarMatch(c.match, static_cast<Date>(value.number), static_cast<Date>(c.number));
  }
}

bool MatchesAll(const std::vector<Criterion>& criteria, const Schedule& task) {
  return std::all_of(criteria.begin(), criteria.end(), [&task](const Criterion& c) {
    return Matches(c, ValueOf(task, c.field));
  });
}

std::vector<Criterion> ActiveCriteria(const std::vector<Criterion>& criteria) {
  std::vector<Criterion> active;
  for (const Criterion& c : criteria)
    if (c.match != MatchType::kIgnore) active.push_back(c);
  return active;
}

}  // namespace vtsk
