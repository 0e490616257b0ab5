#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/date_picture.h"
#include "engine/event_log.h"
#include "engine/time_picture.h"
#include "platform/clock.h"
#include "platform/date_time.h"

namespace vtsk {

// The event log file VTSKEvnt.LOG: one line per event in fixed columns
//
//   1-10 date  11-20 time  21-50 label  51-100 data
//
// each field padded with blanks or cut to its width (in characters), the
// date in the user's DateFormat when all of its dates fit ten characters and
// in the ISO form (YYYY-MM-DD) otherwise, so one file holds one form; the
// line's trailing blanks removed and CR LF at its end. The log viewer reads
// the same layout (see FormatEventLogLine).
//
// The file is opened (created when missing) by the first event and stays
// open; after every 101st event it is closed and the next event opens it
// again. Every line goes to the file in one write, so it is there as soon
// as LogEvent returns.
//
// A line that cannot be appended is lost without notice (logging never
// fails for the caller), and the file is cut back to where it was, so a
// half-written line never merges with the lines before or after it. A file
// that cannot be opened loses the event the same way; the next event tries
// again.
//
// Safe to call from several threads.
class FileEventLog final : public EventLog {
 public:
  // What the log asks at every event, so that a change of the settings
  // applies from the next event on.
  struct Options {
    std::string path;                        // the log file
    const Clock* clock = nullptr;            // today and now; must outlive the log
    std::function<bool()> enabled;           // LogEvents: off writes nothing, creates nothing
    std::function<std::string()> date_format;  // DateFormat ("d1".."d18"); empty: "d3"
    const DateLocale* date_locale = nullptr;   // for "d17"/"d18"; must outlive the log
    const TimeLocale* time_locale = nullptr;   // for "t7"; must outlive the log
  };

  explicit FileEventLog(Options options);
  ~FileEventLog() override;
  FileEventLog(const FileEventLog&) = delete;
  FileEventLog& operator=(const FileEventLog&) = delete;

  void LogEvent(std::string_view data, std::string_view label) override;

  // Closes the file now (program end); the next event opens it again.
  void Close();

  static constexpr int kEventsPerOpen = 101;

 private:
  bool OpenFile();
  void CloseFile();
  std::string DateText(Date today);   // holds mutex_
  bool FormatFitsColumn(const std::string& code) const;

  Options options_;
  std::mutex mutex_;
  int fd_ = -1;
  int events_since_open_ = 0;   // 0 while the file is closed
  bool needs_line_break_ = false;  // the file ended inside a line when opened
  std::string fit_code_;           // the date format fits_ was found for
  bool fit_known_ = false;
  bool fits_ = false;
};

inline constexpr int kLogDateWidth = 10;
inline constexpr int kLogTimeWidth = 10;
inline constexpr int kLogLabelWidth = 30;
inline constexpr int kLogDataWidth = 50;

// One log line with its CR LF, from the four texts already formatted: each
// is padded or cut to its column, line breaks and other control characters
// become blanks (a line break in a task's description must not start a
// false line), and trailing blanks are removed.
std::string FormatEventLogLine(std::string_view date, std::string_view time,
                               std::string_view label, std::string_view data);

}  // namespace vtsk
