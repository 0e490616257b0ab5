#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "settings/settings.h"
#include "store/clipboard.h"
#include "store/table.h"

namespace vtsk {

// The letters key of a text: its first 40 letters A to Z, upper-cased, in
// order, everything else skipped ("Hello, World 2!" -> "HELLOWORLD").
std::string LettersKey(std::string_view text);

// Whether a text is worth recording: greater than a single blank in
// character order (not empty, not all blanks, not starting with a control
// character such as a tab or a line break once leading blanks are passed).
bool GreaterThanBlank(std::string_view text);

// What the desktop clipboard holds, as its last change said.
struct ClipboardText {
  std::string text;
  bool secret = false;   // marked by a password manager: never recorded
};

// The clipboard saver's check, run first in every tick while
// MonitorClipboard is on: on every third tick, a new clipboard text is
// added to the Clipboard table for the current user (the unique letters key
// keeps the same text from being stored twice), and the current user's
// oldest unkept entries are removed while that user has more than
// MaxClipboardEntries. Other users' entries are neither counted nor
// removed.
//
// The desktop hands in the text from the clipboard's change signal
// (SetCurrent), so a hung clipboard owner never holds up the tick.
class ClipboardSaver {
 public:
  // `settings` and `clock` must outlive the saver; the Clipboard table must
  // be open in `db`.
  ClipboardSaver(Database& db, const Settings& settings, const Clock& clock);

  void SetCurrent(ClipboardText current) { current_ = std::move(current); }

  void Check();

  std::int32_t tick_count() const { return ticks_; }

 private:
  void Record(const std::string& text);
  void Trim(const std::string& kept_text);

  Table<Clipboard> table_;
  const Settings& settings_;
  const Clock& clock_;
  ClipboardText current_;
  std::string seen_last_;
  std::int32_t ticks_ = 0;
};

}  // namespace vtsk
