#include "engine/file_event_log.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/calendar.h"
#include "engine/engine_text.h"
#include "store/text_fit.h"

namespace vtsk {
namespace {

// `text` cut or padded with blanks to `width` characters, control
// characters replaced by blanks. The cut and the padding must count
// characters the same way (every byte but a UTF-8 continuation byte starts
// one), or text that is not UTF-8 (a Latin-1 window title) would make the
// column wider and shift the columns after it.
std::string Column(std::string_view text, int width) {
  std::string out(text);
  CutToCharacters(out, static_cast<size_t>(width));
  int chars = 0;
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = ' ';
    if ((byte & 0xC0) != 0x80) ++chars;   // count lead bytes only
  }
  out.append(static_cast<size_t>(std::max(0, width - chars)), ' ');
  return out;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

std::string FormatEventLogLine(std::string_view date, std::string_view time,
                               std::string_view label, std::string_view data) {
  std::string line = Column(date, kLogDateWidth) + Column(time, kLogTimeWidth) +
                     Column(label, kLogLabelWidth) + Column(data, kLogDataWidth);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  line += "\r\n";
  return line;
}

FileEventLog::FileEventLog(Options options) : options_(std::move(options)) {}

FileEventLog::~FileEventLog() { CloseFile(); }

void FileEventLog::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  CloseFile();
}

bool FileEventLog::OpenFile() {
  fd_ = ::open(options_.path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) return false;
  // A line torn by an earlier crash must not swallow the first new one.
  struct stat st;
  needs_line_break_ = false;
  if (::fstat(fd_, &st) == 0 && st.st_size > 0) {
    char last = '\n';
    if (::pread(fd_, &last, 1, st.st_size - 1) == 1) needs_line_break_ = last != '\n';
  }
  return true;
}

void FileEventLog::CloseFile() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  events_since_open_ = 0;
}

bool FileEventLog::FormatFitsColumn(const std::string& code) const {
  // The widest dates of a form: two-digit days, every month name, every
  // weekday name (seven days in a row in each month).
  for (int month = 1; month <= 12; ++month) {
    for (int day = 22; day <= 28; ++day) {
      const std::string text =
          FormatDate(MakeDate(month, day, 2000), code, *options_.date_locale);
      if (engine_text::CutChars(text, kLogDateWidth) != text) return false;
    }
  }
  return true;
}

std::string FileEventLog::DateText(Date today) {
  // One form for the whole file, so that its lines sort and read alike: the
  // user's format when every date it can give fits the column, else the ISO
  // form, which always does and keeps the year whole (cutting "OCT 31,1959"
  // would drop the year's last digit, and switching form only on the days
  // that do not fit would change it on the 10th of every month).
  const std::string code = options_.date_format ? options_.date_format() : std::string();
  if (!fit_known_ || code != fit_code_) {
    fit_code_ = code;
    fits_ = FormatFitsColumn(code);
    fit_known_ = true;
  }
  return FormatDate(today, fits_ ? code : std::string("d13"), *options_.date_locale);
}

void FileEventLog::LogEvent(std::string_view data, std::string_view label) {
  if (!options_.enabled || !options_.enabled()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (events_since_open_ == 0 && !OpenFile()) return;   // the event is lost
  ++events_since_open_;

  const Date today = options_.clock->Today();
  const Time now = options_.clock->Now();
  std::string bytes = FormatEventLogLine(
      DateText(today), engine_text::CutChars(FormatTimePicture(now, 7, *options_.time_locale), kLogTimeWidth),
      label, data);
  if (needs_line_break_) bytes.insert(0, "\r\n");

  struct stat before;
  const bool sized = ::fstat(fd_, &before) == 0;
  if (WriteAll(fd_, bytes)) {
    needs_line_break_ = false;
  } else if (sized) {
    // Take back whatever part of the line did get written.
    if (::ftruncate(fd_, before.st_size) != 0) needs_line_break_ = true;
  } else {
    needs_line_break_ = true;
  }

  if (events_since_open_ >= kEventsPerOpen) CloseFile();
}

}  // namespace vtsk
