/*
 * Parses and formats the command line's date and time texts as the engine's Date and Time numbers.
 * A Time carries a +1 offset so that 0 keeps meaning "no time": ParseHourMinute adds 1, and the
 * formatters subtract it and print nothing for 0 or less. Digits and AppendDigits are fixed-width
 * helpers shared by parsing and formatting. TimeLeft turns both moments into minute counts and
 * describes the difference in at most two units.
 */
#include "app/cli/text_values.h"

#include <charconv>

#include "engine/calendar.h"

namespace vtsk::cli {
namespace {

// Accepts only ASCII digits, at least one and no sign. Callers pass at most four digits, so v
// cannot grow large.
bool Digits(std::string_view text, int* value) {
  if (text.empty()) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *value = v;
  return true;
}

// Writes exactly `width` digits from the right, padded with zeros: (5, 2) gives "05". Width must
// not exceed the 8-byte buffer.
void AppendDigits(std::string& out, int value, int width) {
  char buf[8];
  for (int i = width - 1; i >= 0; --i) {
    buf[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(buf, width);
}

}  // namespace

std::optional<Date> ParseIsoDate(std::string_view text, Date today) {
  if (text == "today") return today;
  if (text == "tomorrow") return today + 1;
  // Checks only the shape here: ten characters with dashes at positions 4 and 7.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int year = 0, month = 0, day = 0;
  if (!Digits(text.substr(0, 4), &year) || !Digits(text.substr(5, 2), &month) ||
      !Digits(text.substr(8, 2), &day)) {
    return std::nullopt;
  }
  if (year < kFirstYear || year > kLastYear || month < 1 || month > 12) return std::nullopt;
  // Checked against that month's own length, so day 30 of month 2 is refused rather than rolled
  // over.
  if (day < 1 || day > DaysInMonth(month, year)) return std::nullopt;
  return DateFromCivil(year, month, day);
}

std::optional<Time> ParseHourMinute(std::string_view text) {
  const auto colon = text.find(':');
  // The colon must be at index 1 or 2: "9:05" and "09:05" pass, while ":05" and "123:05" do not.
  if (colon == std::string_view::npos || colon == 0 || colon > 2) return std::nullopt;
  const std::string_view minutes = text.substr(colon + 1);
  int h = 0, m = 0;
  if (minutes.size() != 2 || !Digits(text.substr(0, colon), &h) || !Digits(minutes, &m)) {
    return std::nullopt;
  }
  if (h > 23 || m > 59) return std::nullopt;
  // The +1 keeps 00:00 apart from 0, which means no time.
  return h * kOneHour + m * kOneMinute + 1;
}

std::optional<Time> ParseClockTime(std::string_view text) {
  // Three parts only when the third-to-last character is a colon that is not the first one.
  // "9:05:30" splits into "9:05" and "30". In "12:30" that colon is the first, so it goes to
  // ParseHourMinute.
  if (text.size() > 3 && text[text.size() - 3] == ':' && text.find(':') != text.size() - 3) {
    int seconds = 0;
    const auto hm = ParseHourMinute(text.substr(0, text.size() - 3));
    if (!hm || !Digits(text.substr(text.size() - 2), &seconds) || seconds > 59) return std::nullopt;
    // Seconds are added as seconds * 100 Time units on top of the offset value.
    return *hm + seconds * 100;
  }
  return ParseHourMinute(text);
}

std::optional<long long> ParseCount(std::string_view text, long long min, long long max) {
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars would take a leading '-' for a signed type, so a sign is refused here, and the end
  // check refuses trailing characters.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || text[0] == '-' ||
      text[0] == '+') {
    return std::nullopt;
  }
  if (value < min || value > max) return std::nullopt;
  return value;
}

void AppendIsoDate(std::string& out, Date date) {
  const CivilDate c = SplitDate(date);
  AppendDigits(out, c.year, 4);
  out.push_back('-');
  AppendDigits(out, c.month, 2);
  out.push_back('-');
  AppendDigits(out, c.day, 2);
}

void AppendHourMinute(std::string& out, Time time) {
  while (time > kOneDay) time -= kOneDay;
  const int t = time - 1;
  AppendDigits(out, t / kOneHour, 2);
  out.push_back(':');
  AppendDigits(out, t % kOneHour / kOneMinute, 2);
}

std::string FormatIsoDate(Date date) {
  std::string out;
  if (date != 0) AppendIsoDate(out, date);
  return out;
}

std::string FormatClockTime(Time time) {
  std::string out = FormatHourMinute(time);
  // For 0 or a negative time there are no seconds to add, and FormatHourMinute has already given
  // "".
  if (time <= 0) return out;
  while (time > kOneDay) time -= kOneDay;
  // Undoes the offset and takes the remainder within the minute: the value from "09:05:30" gives
  // back 30, and whole minutes print without seconds.
  const int seconds = (time - 1) % kOneMinute / 100;
  if (seconds != 0) {
    out.push_back(':');
    AppendDigits(out, seconds, 2);
  }
  return out;
}

std::string_view WeekdayAbbreviation(Date date) {
  static constexpr std::string_view kNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  // The double modulo keeps a negative date's index in 0..6; date 0 and its multiples of 7 are
  // named "Sun".
  return kNames[((date % 7) + 7) % 7];
}

std::string TimeLeft(Date now_date, Time now_time, Date date, Time time) {
  auto minutes_of = [](Date d, Time t) {
    // Counts 1440 minutes per day plus the minutes into the day, with a time of 0 counted as
    // midnight.
    return static_cast<long long>(d) * 1440 + (t > 0 ? (t - 1) / kOneMinute : 0);
  };
  const long long diff = minutes_of(date, time) - minutes_of(now_date, now_time);
  if (diff == 0) return "now";
  const long long m = diff < 0 ? -diff : diff;
  auto unit = [](long long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  std::string text;
  // For 3660 minutes: 3660 / 1440 is 2 days, and the remaining 780 minutes are 13 h, giving "in 2
  // days 13 h". The leftover minutes are dropped.
  if (m >= 1440) {
    text = unit(m / 1440, "day", "days");
    if (m % 1440 / 60 != 0) text += " " + std::to_string(m % 1440 / 60) + " h";
  } else if (m >= 60) {
    text = std::to_string(m / 60) + " h";
    if (m % 60 != 0) text += " " + std::to_string(m % 60) + " min";
  } else {
    text = std::to_string(m) + " min";
  }
  return diff > 0 ? "in " + text : text + " ago";
}

std::string FormatHourMinute(Time time) {
  std::string out;
  if (time > 0) AppendHourMinute(out, time);
  return out;
}

}  // namespace vtsk::cli
