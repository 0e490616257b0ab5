#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace vtsk {

// A profile (INI) file in the classic Windows format, kept as its lines so
// that changing one entry leaves everything else (comments, blank lines,
// order, unknown lines, line ends) exactly as it was.
//
// Reading rules, as the profile functions apply them:
// - "[Section]" starts a section; ";" starts a comment line; anything
//   before the first section and lines without "=" are kept but ignored.
// - Section and key names are compared ignoring ASCII case and the blanks
//   around them; a key may contain blanks and "?" ("Monitor Windows").
// - A value is the text after the first "=", without the blanks around it
//   and without one pair of matching quotes around the whole of it.
//   Nothing else is interpreted: ";", "#", "\" and "%" inside a value are
//   part of the value.
// - When a section or a key appears twice, the first one counts.
class IniFile {
 public:
  IniFile() = default;
  static IniFile Parse(std::string_view text);

  // Reads the file at `path`. A missing file reads as an empty one (ok); an
  // unreadable one is an error and leaves `*out` empty. Only a regular file
  // of at most kMaxFileBytes is read: anything else (a FIFO would block the
  // reader for ever, a device such as /dev/zero never ends) is refused
  // without waiting, with an error naming the file.
  static Status Load(const std::string& path, IniFile* out);
  static constexpr size_t kMaxFileBytes = 1 << 20;

  // Writes the text to a temporary file beside `path` and renames it over
  // the file, so a failed write leaves the old file whole. Creates the
  // folder when it is missing.
  Status Save(const std::string& path) const;

  // The value of `key` in `section`; nullopt when either is absent.
  std::optional<std::string> Get(std::string_view section,
                                 std::string_view key) const;

  // Sets `key` in `section`: the existing entry's line is rewritten (its
  // key text kept), a new key goes after the last entry of the section, a
  // new section is added at the end. Names that could not be read back
  // ("=" or "]" in them, blank, line breaks) and values with line breaks are
  // refused with kOther and change nothing.
  Status Set(std::string_view section, std::string_view key,
             std::string_view value);

  // Removes the entry; false when it was not there.
  bool Remove(std::string_view section, std::string_view key);

  // Section names and the keys of one section, in file order, first
  // spelling of each.
  std::vector<std::string> Sections() const;
  std::vector<std::string> Keys(std::string_view section) const;

  // The whole file as it would be written.
  std::string Text() const;

 private:
  struct Line {
    std::string text;   // without its line end
    std::string end;    // "\r\n", "\n" or "" (last line without an end)
  };
  // Index of the first line of the section's body (after its header) and
  // one past its last line; nullopt when the section is absent.
  struct Range {
    size_t header;
    size_t begin;
    size_t end;
  };
  std::optional<Range> FindSection(std::string_view section) const;
  std::optional<size_t> FindKey(const Range& range, std::string_view key) const;
  std::string NewLineEnd() const;

  std::string bom_;            // a UTF-8 byte-order mark, kept when present
  std::vector<Line> lines_;
};

// The two profile calls the rest of the program uses: read one value (the
// default when the file, the section or the key is missing, or the file
// cannot be read) and write one value.
std::string GetProfileString(const std::string& path, std::string_view section,
                             std::string_view key,
                             std::string_view default_value = {});
Status WriteProfileString(const std::string& path, std::string_view section,
                          std::string_view key, std::string_view value);

}  // namespace vtsk
