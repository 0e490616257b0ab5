/*
 * Formats and reads dates in numbered pictures. Each code maps to a strftime-like pattern: a fixed
 * English one, or the short and long forms taken from a loaded locale. Writing walks the pattern
 * directly. Reading first compiles the pattern into literal and field elements, then matches them
 * against the text. Loading a locale copies its names and short form, fills gaps with English, and
 * rejects a short form that cannot be read back. Parsing yields a day number only after the month,
 * day and year range checks pass.
 */
#include "engine/date_picture.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdint>
#include <vector>

#include "engine/calendar.h"
#include "engine/pattern_directive.h"

namespace vtsk {
namespace {

// Index 0 is empty so a code indexes the table directly; codes 17 and 18 are served by the locale
// instead.
constexpr std::array<const char*, 17> kFixedPatterns = {
    "",            // codes start at 1
    "%m/%d/%y",    // d1
    "%m/%d/%Y",    // d2
    "%^b %-d,%Y",  // d3
    "%B %-d, %Y",  // d4
    "%d/%m/%y",    // d5
    "%d/%m/%Y",    // d6
    "%d %^b %y",   // d7
    "%d %^b %Y",   // d8
    "%y/%m/%d",    // d9
    "%Y/%m/%d",    // d10
    "%y%m%d",      // d11
    "%Y%m%d",      // d12
    "%Y-%m-%d",    // d13
    "%d.%m.%Y",    // d14
    "%d-%^b-%Y",   // d15
    "%m-%d-%Y",    // d16
};

using Element = PatternElement;

bool IsNumeric(char conversion) {
  return conversion == 'd' || conversion == 'e' || conversion == 'm' ||
         conversion == 'y' || conversion == 'Y';
}

// Reads the directive whose '%' is at pattern[i] (see ReadDirective), with
// %h and %e mapped to %b and %_d.
size_t ReadDateDirective(std::string_view pattern, size_t i, Element* e) {
  // An index at or past the end means the directive was cut off, so no mapping is done.
  i = ReadDirective(pattern, i, e);
  if (i >= pattern.size()) return i;
  if (e->conversion == 'h') e->conversion = 'b';
  if (e->conversion == 'e') {
    e->conversion = 'd';
    // %e is a space-padded day, unless the "-" flag asked for no padding at all.
    if (!e->no_pad) e->space_pad = true;
  }
  return i;
}

// Splits a pattern into elements, expanding %D and %F. False for a
// directive the pictures do not know (times, week numbers, ...).
bool Compile(std::string_view pattern, std::vector<Element>* out) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      out->push_back({0, pattern[i]});
      continue;
    }
    Element e;
    i = ReadDateDirective(pattern, i, &e);
    // A pattern ending in a lone '%' or an unfinished directive cannot be compiled.
    if (i >= pattern.size()) return false;
    switch (e.conversion) {
      case 'd':
      case 'm':
      case 'y':
      case 'Y':
      case 'b':
      case 'B':
      case 'a':
      case 'A':
        out->push_back(e);
        break;
      case 'D':
        // %D and %F are expanded in place, so the reader only ever sees the basic fields.
        if (!Compile("%m/%d/%y", out)) return false;
        break;
      case 'F':
        if (!Compile("%Y-%m-%d", out)) return false;
        break;
      case '%':
        out->push_back({0, '%'});
        break;
      case 'n':
      case 't':
        // Tab and newline become a blank literal, which the reader treats as any run of blanks.
        out->push_back({0, ' '});
        break;
      default:
        // Any directive not listed, such as a time field, makes the whole pattern unreadable.
        return false;
    }
  }
  return true;
}

const DateLocale& English() {
  // Built once on first use and shared by every fixed picture.
  static const DateLocale english = DateLocale::Classic();
  return english;
}

const char* PatternOf(int code, const DateLocale& locale) {
  // The code must lie in 1..18.
  if (code == 17) return locale.short_pattern.c_str();
  if (code == 18) return locale.long_pattern.c_str();
  return kFixedPatterns[code];
}

// Fixed forms always speak English; the locale forms use the locale's names.
const DateLocale& NamesFor(int code, const DateLocale& locale) {
  return code >= 17 ? locale : English();
}

void AppendNumber(std::string& out, int value, int width, const Element& e) {
  char digits[12];
  int n = 0;
  // Digits are collected least significant first; the do-loop writes a single "0" for zero.
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  if (!e.no_pad) {
    // Padding goes before the digits up to the width: day 5 gives "05", " 5" for %e, and "5" for
    // %-d.
    for (int k = n; k < width; ++k) out += e.space_pad ? ' ' : '0';
  }
  while (n > 0) out += digits[--n];
}

void AppendName(std::string& out, const std::string& name, bool upper) {
  if (!upper) {
    out += name;
    return;
  }
  // Only ASCII letters are raised; other bytes of locale names are kept as they are.
  for (char c : name) out += (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

void FormatWith(std::string& out, std::string_view pattern, const CivilDate& c,
                int weekday, const DateLocale& names) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      out += pattern[i];
      continue;
    }
    Element e;
    i = ReadDateDirective(pattern, i, &e);
    switch (e.conversion) {
      case 'd':
        AppendNumber(out, c.day, 2, e);
        break;
      case 'm':
        AppendNumber(out, c.month, 2, e);
        break;
      case 'y':
        // Taking the remainder twice keeps the two-digit year in 0..99, even for a negative year.
        AppendNumber(out, ((c.year % 100) + 100) % 100, 2, e);
        break;
      case 'Y':
        AppendNumber(out, c.year, 4, e);
        break;
      case 'b':
        AppendName(out, names.month_abbreviations[c.month - 1], e.upper);
        break;
      case 'B':
        AppendName(out, names.month_names[c.month - 1], e.upper);
        break;
      case 'a':
        AppendName(out, names.day_abbreviations[weekday], e.upper);
        break;
      case 'A':
        AppendName(out, names.day_names[weekday], e.upper);
        break;
      case 'D':
        FormatWith(out, "%m/%d/%y", c, weekday, names);
        break;
      case 'F':
        FormatWith(out, "%Y-%m-%d", c, weekday, names);
        break;
      case '%':
        out += '%';
        break;
      case 'n':
      case 't':
        out += ' ';
        break;
      default:
        // Unknown conversions are dropped when writing, whereas Compile rejects them when reading.
        break;  // unknown directives write nothing
    }
  }
}

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }
bool IsSpace(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWithFolded(std::string_view text, std::string_view prefix) {
  // An empty name never matches, so a blank locale entry cannot match zero characters.
  if (prefix.empty() || prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Fold(text[i]) != Fold(prefix[i])) return false;
  }
  return true;
}

// The longest name (full or abbreviated) that `text` starts with; its index
// and length, or -1.
template <size_t N>
int MatchName(std::string_view text, const std::array<std::string, N>& full,
              const std::array<std::string, N>& abbreviated, size_t* length) {
  int best = -1;
  *length = 0;
  for (size_t k = 0; k < N; ++k) {
    for (const std::string* name : {&full[k], &abbreviated[k]}) {
      // Only a strictly longer match replaces the best, so "June" beats "Jun" and ties keep the
      // earlier index.
      if (name->size() > *length && StartsWithFolded(text, *name)) {
        best = static_cast<int>(k);
        *length = name->size();
      }
    }
  }
  return best;
}

bool ReadDates(std::string_view text, const std::vector<Element>& elements,
               const DateLocale& names, int two_digit_year_start,
               CivilDate* out) {
  size_t pos = 0;
  int year = -1, month = -1, day = -1;
  for (size_t k = 0; k < elements.size(); ++k) {
    const Element& e = elements[k];
    if (e.conversion == 0) {
      if (IsSpace(e.literal)) {
        while (pos < text.size() && IsSpace(text[pos])) ++pos;
        continue;
      }
      // Any other literal must match exactly one character, ignoring ASCII case.
      if (pos >= text.size() || Fold(text[pos]) != Fold(e.literal)) {
        return false;
      }
      ++pos;
      continue;
    }
    if (IsNumeric(e.conversion)) {
      while (pos < text.size() && IsSpace(text[pos])) ++pos;
      // A field followed directly by another numeric field must be read at full width, since
      // nothing separates them: "591031" against %y%m%d reads 59, 10 and 31.
      const bool packed =
          k + 1 < elements.size() && IsNumeric(elements[k + 1].conversion);
      const size_t width =
          (e.conversion == 'Y' || (e.conversion == 'y' && !packed)) ? 4 : 2;
      size_t digits = 0;
      int value = 0;
      while (digits < width && pos < text.size() && IsDigit(text[pos])) {
        value = value * 10 + (text[pos++] - '0');
        ++digits;
      }
      if (digits == 0 || (packed && digits != width)) return false;
      switch (e.conversion) {
        case 'd':
          day = value;
          break;
        case 'm':
          month = value;
          break;
        case 'Y':
          year = value;
          break;
        case 'y':
          // Two digits map into the hundred years from the start year: with 1969, 59 wraps (59 -
          // 69) to 90, giving 2059, while 70 gives 1970. Three or four digits are taken as the
          // year itself.
          year = digits > 2
                     ? value
                     : two_digit_year_start +
                           ((value - two_digit_year_start % 100) % 100 + 100) %
                               100;
          break;
      }
      continue;
    }
    size_t length = 0;
    const std::string_view rest = text.substr(pos);
    if (e.conversion == 'b' || e.conversion == 'B') {
      const int m = MatchName(rest, names.month_names,
                              names.month_abbreviations, &length);
      if (m < 0) return false;
      month = m + 1;
    } else {  // weekday names are read and not checked against the date
      // The weekday is matched only to move past it.
      if (MatchName(rest, names.day_names, names.day_abbreviations, &length) <
          0) {
        return false;
      }
    }
    pos += length;
  }
  // The whole text must be consumed and day, month and year must each be set.
  if (pos != text.size() || year < 0 || month < 0 || day < 0) return false;
  *out = {year, month, day};
  return true;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The long form built from the order of the fields in the short one.
std::string LongPatternFor(std::string_view short_pattern) {
  std::vector<Element> elements;
  // The result is not tested, because the only caller passes a short form already checked by
  // HasAllFields.
  Compile(short_pattern, &elements);
  std::string order;
  for (const Element& e : elements) {
    char field = 0;
    if (e.conversion == 'd') field = 'd';
    if (e.conversion == 'm' || e.conversion == 'b' || e.conversion == 'B')
      field = 'm';
    if (e.conversion == 'y' || e.conversion == 'Y') field = 'y';
    // Only the first occurrence of each field counts: "%d.%m.%Y" gives "dmy" and the long form
    // "%A, %-d %B %Y". Any order other than dmy or ymd gets the month-first form.
    if (field != 0 && order.find(field) == std::string::npos) order += field;
  }
  if (order == "dmy") return "%A, %-d %B %Y";
  if (order == "ymd") return "%A, %Y %B %-d";
  return "%A, %B %-d, %Y";
}

bool HasAllFields(std::string_view pattern) {
  std::vector<Element> elements;
  if (!Compile(pattern, &elements)) return false;
  bool d = false, m = false, y = false;
  for (const Element& e : elements) {
    d |= e.conversion == 'd';
    m |= e.conversion == 'm' || e.conversion == 'b' || e.conversion == 'B';
    y |= e.conversion == 'y' || e.conversion == 'Y';
  }
  // A form lacking any of the three fields could be written but never read back into a full date.
  return d && m && y;
}

}  // namespace

DateLocale DateLocale::Classic() {
  return {{"January", "February", "March", "April", "May", "June", "July",
           "August", "September", "October", "November", "December"},
          {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct",
           "Nov", "Dec"},
          {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
           "Saturday"},
          {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
          "%m/%d/%y",
          "%A, %B %-d, %Y"};
}

DateLocale LoadDateLocale(const char* name) {
  locale_t loc = newlocale(LC_TIME_MASK, name, static_cast<locale_t>(0));
  // A locale the system cannot load yields the English defaults.
  if (loc == static_cast<locale_t>(0)) return DateLocale::Classic();
  DateLocale result;
  for (int k = 0; k < 12; ++k) {
    // The returned strings belong to the locale, so they are copied into the result before
    // freelocale releases it.
    result.month_names[k] = nl_langinfo_l(MON_1 + k, loc);
    result.month_abbreviations[k] = nl_langinfo_l(ABMON_1 + k, loc);
  }
  for (int k = 0; k < 7; ++k) {
    result.day_names[k] = nl_langinfo_l(DAY_1 + k, loc);
    result.day_abbreviations[k] = nl_langinfo_l(ABDAY_1 + k, loc);
  }
  result.short_pattern = nl_langinfo_l(D_FMT, loc);
  freelocale(loc);
  const DateLocale classic = DateLocale::Classic();
  // An empty name from the locale falls back to the English one at the same index.
  for (int k = 0; k < 12; ++k) {
    if (result.month_names[k].empty())
      result.month_names[k] = classic.month_names[k];
    if (result.month_abbreviations[k].empty())
      result.month_abbreviations[k] = classic.month_abbreviations[k];
  }
  for (int k = 0; k < 7; ++k) {
    if (result.day_names[k].empty()) result.day_names[k] = classic.day_names[k];
    if (result.day_abbreviations[k].empty())
      result.day_abbreviations[k] = classic.day_abbreviations[k];
  }
  // Keeps d17 readable: a short form that does not compile, or lacks a field, is replaced.
  if (!HasAllFields(result.short_pattern)) {
    result.short_pattern = classic.short_pattern;
  }
  result.long_pattern = LongPatternFor(result.short_pattern);
  return result;
}

std::optional<int> DateCodeOfPicture(std::string_view picture) {
  if (!picture.empty() && picture.front() == '@') picture.remove_prefix(1);
  // After the optional '@', one letter d in either case must be followed by one or two digits.
  if (picture.size() < 2 || picture.size() > 3 || Fold(picture[0]) != 'd') {
    return std::nullopt;
  }
  int code = 0;
  for (char c : picture.substr(1)) {
    if (!IsDigit(c)) return std::nullopt;
    code = code * 10 + (c - '0');
  }
  // "d0" and "d19" give nothing.
  if (code < kFirstDateCode || code > kLastDateCode) return std::nullopt;
  return code;
}

std::string FormatDatePicture(Date date, int code, const DateLocale& locale) {
  std::string out;
  if (date == 0) return out;
  FormatWith(out, PatternOf(code, locale), SplitDate(date), Weekday(date),
             NamesFor(code, locale));
  return out;
}

Status ParseDatePicture(std::string_view text, int code,
                        const DateLocale& locale, Date* date,
                        int two_digit_year_start) {
  // Blanks and tabs around the text are ignored; blank text sets the date to 0.
  text = Trim(text);
  if (text.empty()) {
    *date = 0;
    return {};
  }
  std::vector<Element> elements;
  CivilDate c;
  // The day is checked against the month length of the year read, so 29/02/1900 fails here before
  // the year range is checked.
  if (!Compile(PatternOf(code, locale), &elements) ||
      !ReadDates(text, elements, NamesFor(code, locale), two_digit_year_start,
                 &c) ||
      c.month < 1 || c.month > 12 || c.day < 1 ||
      c.day > DaysInMonth(c.month, c.year)) {
    // The message shows the expected form by writing 31 October 1959 in the same picture.
    return Status::Error(
        ErrorCode::kOther,
        "\"" + std::string(text) + "\" is not a date in the form " +
            FormatDatePicture(DateFromCivil(1959, 10, 31), code, locale));
  }
  // Range is checked only once the date is known to be real, so a real but out-of-range date gets
  // its own message.
  if (c.year < kFirstYear || c.year > kLastYear) {
    return Status::Error(ErrorCode::kOther,
                         "\"" + std::string(text) +
                             "\" is outside the dates the program can hold "
                             "(1801 to 2099)");
  }
  *date = DateFromCivil(c.year, c.month, c.day);
  return {};
}

std::string FormatDate(Date date, std::string_view date_format,
                       const DateLocale& locale) {
  if (date == 0) return {};
  // Characters 2 and 3 read as a number: leading blanks, then digits.
  std::string_view digits =
      date_format.size() > 1 ? date_format.substr(1, 2) : std::string_view();
  while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
  int code = 0;
  for (char c : digits) {
    if (!IsDigit(c)) break;
    code = code * 10 + (c - '0');
  }
  // Any other code, including no digits at all, falls back to d3.
  if (code < kFirstDateCode || code > kLastDateCode) code = 3;
  return FormatDatePicture(date, code, locale);
}

}  // namespace vtsk
