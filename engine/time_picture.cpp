/*
 * Turns times into text and back in eight picture forms. Each form is a strftime-style pattern.
 * Patterns for t1 to t6 are fixed, and those for t7 and t8 come from a TimeLocale. Compile splits
 * a pattern into literal characters and hour, minute, second and AM/PM elements. FormatTimePicture
 * walks those elements to write a time, and ParseTimePicture walks them through ReadTime to read
 * one. LoadTimeLocale reads the locale's time format and AM/PM texts from the C library, derives
 * the short form with ShortTimePattern, and accepts both only when Readable finds they can be read
 * back.
 */
#include "engine/time_picture.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <vector>

#include "engine/calendar.h"
#include "engine/pattern_directive.h"

namespace vtsk {
namespace {

// Indexed by picture code; t7 and t8 are not here, since PatternOf takes them from the locale. The
// "-" flag drops the leading zero, so t3 writes 5:05PM rather than 05:05PM.
constexpr std::array<const char*, 7> kFixedPatterns = {
    "",             // codes start at 1
    "%H:%M",        // t1
    "%H%M",         // t2
    "%-I:%M%p",     // t3
    "%H:%M:%S",     // t4
    "%H%M%S",       // t5
    "%-I:%M:%S%p",  // t6
};

// Conversions kept: H I M S p P.
using Element = PatternElement;

bool IsNumeric(char c) { return c == 'H' || c == 'I' || c == 'M' || c == 'S'; }
// Folds ASCII letters only; any other byte, such as part of a UTF-8 marker, must match exactly.
char Fold(char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }
bool IsSpace(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Splits a pattern into elements, expanding %R, %T and %r. False for a
// directive a time picture cannot hold.
bool Compile(std::string_view pattern, std::vector<Element>* out) {
  // Each character outside a directive becomes its own literal element with conversion 0, so a
  // multibyte character becomes several elements.
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      out->push_back({0, pattern[i]});
      continue;
    }
    Element e;
    i = ReadDirective(pattern, i, &e);
    // No conversion character is left after the directive's start, so the pattern cannot be
    // compiled.
    if (i >= pattern.size()) return false;
    switch (const char c = pattern[i]) {
      case 'H':
      case 'I':
      case 'M':
      case 'S':
      case 'p':
      case 'P':
        e.conversion = c;
        out->push_back(e);
        break;
      case 'k':
        e.conversion = 'H';
        // %k and %l are the space-padded hours, e.g. " 5"; a "-" flag keeps them unpadded.
        e.space_pad = !e.no_pad;
        out->push_back(e);
        break;
      case 'l':
        e.conversion = 'I';
        e.space_pad = !e.no_pad;
        out->push_back(e);
        break;
      // Expansions are appended to the same list, so the callers only ever see plain H, I, M, S, p
      // and P elements.
      case 'R':
        if (!Compile("%H:%M", out)) return false;
        break;
      case 'T':
        if (!Compile("%H:%M:%S", out)) return false;
        break;
      case 'r':
        if (!Compile("%I:%M:%S %p", out)) return false;
        break;
      case '%':
        out->push_back({0, '%'});
        break;
      case 'n':
      case 't':
        // A blank here is taken by ReadTime as any run of blanks.
        out->push_back({0, ' '});
        break;
      default:
        return false;
    }
  }
  return true;
}

// Built once, on first use; its markers are "AM" and "PM".
const TimeLocale& English() {
  static const TimeLocale english = TimeLocale::Classic();
  return english;
}

const char* PatternOf(int code, const TimeLocale& locale) {
  if (code == 7) return locale.short_pattern.c_str();
  if (code == 8) return locale.long_pattern.c_str();
  return kFixedPatterns[code];
}

// The fixed forms t1 to t6 always use English markers; only t7 and t8 use the locale's.
const TimeLocale& MarkersFor(int code, const TimeLocale& locale) {
  return code >= 7 ? locale : English();
}

void AppendNumber(std::string& out, int value, const Element& e) {
  // For example, 5 gives "05" for %H, " 5" for %k and "5" for %-I.
  if (value < 10 && !e.no_pad) out += e.space_pad ? ' ' : '0';
  if (value >= 10) out += static_cast<char>('0' + value / 10);
  out += static_cast<char>('0' + value % 10);
}

void AppendLower(std::string& out, const std::string& text) {
  for (char c : text) out += Fold(c);
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool StartsWithFolded(std::string_view text, std::string_view prefix) {
  // An empty prefix never matches, so an empty marker could never be read; Readable rejects
  // 12-hour patterns that would need one.
  if (prefix.empty() || prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Fold(text[i]) != Fold(prefix[i])) return false;
  }
  return true;
}

// Hours, minutes and seconds read from `text`; false when it does not fit.
bool ReadTime(std::string_view text, const std::vector<Element>& elements,
              const TimeLocale& markers, int* seconds_of_day) {
  size_t pos = 0;
  // A value of -1 marks an hour not read; minutes and seconds default to 0 for forms without them.
  int hour24 = -1, hour12 = -1, minute = 0, second = 0;
  int half = -1;  // 0 AM, 1 PM
  for (size_t k = 0; k < elements.size(); ++k) {
    const Element& e = elements[k];
    if (e.conversion == 0) {
      // A blank in the pattern matches any run of blanks, including none.
      if (IsSpace(e.literal)) {
        while (pos < text.size() && IsSpace(text[pos])) ++pos;
        continue;
      }
      if (pos >= text.size() || Fold(text[pos]) != Fold(e.literal)) {
        return false;
      }
      ++pos;
      continue;
    }
    if (IsNumeric(e.conversion)) {
      while (pos < text.size() && IsSpace(text[pos])) ++pos;
      // A number directly followed by another, as in t2 or t5, needs exactly two digits so its end
      // is known. The last number of such a run may have one digit, so t2 reads "175" as 17:05.
      const bool packed =
          k + 1 < elements.size() && IsNumeric(elements[k + 1].conversion);
      int digits = 0, value = 0;
      while (digits < 2 && pos < text.size() && IsDigit(text[pos])) {
        value = value * 10 + (text[pos++] - '0');
        ++digits;
      }
      if (digits == 0 || (packed && digits != 2)) return false;
      switch (e.conversion) {
        case 'H':
          if (value > 23) return false;
          hour24 = value;
          break;
        case 'I':
          if (value < 1 || value > 12) return false;
          hour12 = value;
          break;
        case 'M':
          if (value > 59) return false;
          minute = value;
          break;
        case 'S':
          if (value > 59) return false;
          second = value;
          break;
      }
      continue;
    }
    // AM/PM marker; blanks before it are optional.
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
    const std::string_view rest = text.substr(pos);
    if (StartsWithFolded(rest, markers.am)) {
      half = 0;
      pos += markers.am.size();
    } else if (StartsWithFolded(rest, markers.pm)) {
      half = 1;
      pos += markers.pm.size();
    } else {
      return false;
    }
  }
  // Any text left over after the last element fails the read.
  if (pos != text.size()) return false;
  if (hour12 >= 0) {
    if (half < 0) return false;
    // 12 AM gives 0, 12 PM gives 12 and 5 PM gives 17; a 12-hour hour without a marker fails
    // above.
    hour24 = hour12 % 12 + 12 * half;
  }
  if (hour24 < 0) return false;
  *seconds_of_day = hour24 * 3600 + minute * 60 + second;
  return true;
}

}  // namespace

// Two ways of marking seconds exist: a separator in front ("%H:%M:%S",
// "%I:%M:%S %p") and a unit after them ("%H時%M分%S秒", "%H시 %M분 %S초").
// Dropping "the character before %S" works for the first and, for the
// second, cuts the minutes' unit in half (a broken UTF-8 sequence) or leaves
// the seconds' unit behind. So: text glued to the end of %S is its unit and
// goes with it; otherwise the separator run in front of %S goes.
std::string ShortTimePattern(std::string_view time_pattern) {
  std::vector<Element> elements;
  // Compile's result is ignored, so elements read before an unusable directive are still used;
  // LoadTimeLocale's Readable check on the full format rejects such a locale.
  Compile(time_pattern, &elements);
  std::vector<bool> dropped(elements.size(), false);
  for (size_t s = 0; s < elements.size(); ++s) {
    if (elements[s].conversion != 'S') continue;
    dropped[s] = true;
    // Traced for "%I:%M:%S %p": the blank after %S means there is no unit, so the ":" before it
    // goes and "%I:%M %p" is left.
    const bool unit_after = s + 1 < elements.size() &&
                            elements[s + 1].conversion == 0 &&
                            !IsSpace(elements[s + 1].literal);
    if (unit_after) {
      for (size_t k = s + 1; k < elements.size() &&
                             elements[k].conversion == 0 &&
                             !IsSpace(elements[k].literal);
           ++k) {
        dropped[k] = true;
      }
    } else {
      // Stops at the previous conversion, so the whole literal run between it and %S goes.
      for (size_t k = s; k > 0 && elements[k - 1].conversion == 0; --k) {
        dropped[k - 1] = true;
      }
    }
  }
  std::string out;
  for (size_t k = 0; k < elements.size(); ++k) {
    const Element& e = elements[k];
    if (dropped[k]) continue;
    if (e.conversion == 0) {
      out += e.literal;
      // A literal "%" is doubled again so that the result compiles as a pattern.
      if (e.literal == '%') out += '%';
      continue;
    }
    out += '%';
    // Flags are written back: %k comes back as %_H and %-l as %-I.
    if (e.no_pad) out += '-';
    if (e.space_pad) out += '_';
    out += e.conversion;
  }
  while (!out.empty() && IsSpace(out.back())) out.pop_back();
  return out;
}

namespace {

bool Readable(std::string_view pattern, const TimeLocale& locale) {
  std::vector<Element> elements;
  if (!Compile(pattern, &elements)) return false;
  bool hour = false, minute = false, hour12 = false, marker = false;
  for (const Element& e : elements) {
    hour |= e.conversion == 'H' || e.conversion == 'I';
    hour12 |= e.conversion == 'I';
    minute |= e.conversion == 'M';
    marker |= e.conversion == 'p' || e.conversion == 'P';
  }
  if (hour12 && (!marker || locale.am.empty() || locale.pm.empty())) {
    return false;
  }
  return hour && minute;
}

}  // namespace

TimeLocale TimeLocale::Classic() { return {"%H:%M", "%H:%M:%S", "AM", "PM"}; }

TimeLocale LoadTimeLocale(const char* name) {
  // Only the LC_TIME category is loaded; a name that cannot be loaded falls back to the C locale.
  locale_t loc = newlocale(LC_TIME_MASK, name, static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return TimeLocale::Classic();
  TimeLocale result;
  std::string format = nl_langinfo_l(T_FMT, loc);
  const std::string format_ampm = nl_langinfo_l(T_FMT_AMPM, loc);
  result.am = nl_langinfo_l(AM_STR, loc);
  result.pm = nl_langinfo_l(PM_STR, loc);
  // The strings from nl_langinfo_l belong to the locale, so they are copied into std::string
  // before the locale is freed.
  freelocale(loc);
  // %r is the locale's own 12-hour form.
  if (const size_t at = format.find("%r"); at != std::string::npos) {
    format.replace(at, 2, format_ampm);
  }
  result.long_pattern = format;
  result.short_pattern = ShortTimePattern(format);
  // Checked with the markers as loaded, so a 12-hour format with an empty marker falls back to
  // Classic().
  if (!Readable(result.long_pattern, result) ||
      !Readable(result.short_pattern, result)) {
    return TimeLocale::Classic();
  }
  if (result.am.empty()) result.am = "AM";
  if (result.pm.empty()) result.pm = "PM";
  return result;
}

std::optional<int> TimeCodeOfPicture(std::string_view picture) {
  if (!picture.empty() && picture.front() == '@') picture.remove_prefix(1);
  // Allows exactly one t or T and one digit, so "t10" and "tt" give nothing; "t0" and "t9" fail
  // the range check below.
  if (picture.size() != 2 || Fold(picture[0]) != 't' || !IsDigit(picture[1])) {
    return std::nullopt;
  }
  const int code = picture[1] - '0';
  if (code < kFirstTimeCode || code > kLastTimeCode) return std::nullopt;
  return code;
}

std::string FormatTimePicture(Time time, int code, const TimeLocale& locale) {
  std::string out;
  if (time <= 0) return out;
  // A stored time is seconds of the day × 100 + 1, as ParseTimePicture writes it. For example,
  // 6150901 gives 61509 seconds, which is hour 17, minute 5, second 9, with hundredths dropped.
  const int seconds = ((time - 1) % kOneDay) / 100;
  const int hour = seconds / 3600;
  const TimeLocale& markers = MarkersFor(code, locale);
  const std::string_view pattern = PatternOf(code, locale);
  std::vector<Element> elements;
  Compile(pattern, &elements);
  for (const Element& e : elements) {
    switch (e.conversion) {
      case 0:
        out += e.literal;
        break;
      case 'H':
        AppendNumber(out, hour, e);
        break;
      case 'I':
        // Hour 0 shows as 12, and hour 13 as 1.
        AppendNumber(out, hour % 12 == 0 ? 12 : hour % 12, e);
        break;
      case 'M':
        AppendNumber(out, seconds / 60 % 60, e);
        break;
      case 'S':
        AppendNumber(out, seconds % 60, e);
        break;
      case 'p':
        out += hour < 12 ? markers.am : markers.pm;
        break;
      case 'P':
        AppendLower(out, hour < 12 ? markers.am : markers.pm);
        break;
    }
  }
  return out;
}

Status ParseTimePicture(std::string_view text, int code,
                        const TimeLocale& locale, Time* time) {
  text = Trim(text);
  // Blank text means no time and succeeds with 0.
  if (text.empty()) {
    *time = 0;
    return {};
  }
  std::vector<Element> elements;
  int seconds = 0;
  if (!Compile(PatternOf(code, locale), &elements) ||
      !ReadTime(text, elements, MarkersFor(code, locale), &seconds)) {
    // This is 17:05:09 in stored form, written in the picture's own form so that the message names
    // it, e.g. 5:05PM for t3.
    const Time example = 17 * kOneHour + 5 * kOneMinute + 9 * 100 + 1;
    return Status::Error(ErrorCode::kOther,
                         "\"" + std::string(text) +
                             "\" is not a time in the form " +
                             FormatTimePicture(example, code, locale));
  }
  *time = seconds * 100 + 1;
  return {};
}

}  // namespace vtsk
