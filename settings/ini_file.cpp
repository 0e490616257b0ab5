/*
 * Reads, edits and writes INI text as a list of lines, each keeping its text and its own line end,
 * so that Text gives back the input byte for byte until Set or Remove changes a line. Parse splits
 * the text and moves a leading byte-order mark into bom_. Load reads a bounded regular file and
 * hands it to Parse. Save writes Text to a temporary file and renames it into place. Lookups go
 * through FindSection, which finds the first matching header and the lines up to the next header,
 * then FindKey, which scans only those lines.
 */
#include "settings/ini_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vtsk {
namespace {

// Only spaces and tabs count as blanks; a "\r" that is not directly before "\n" stays part of the
// line's text.
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Returns a view into `s`, not a copy, so the result lives only as long as the text it came from.
// For "  a b\t", first is 2, last is 4 and the result is "a b"; empty or all-blank input gives an
// empty view.
std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(kBlanks);
  return s.substr(first, last - first + 1);
}

// Folds only ASCII A to Z, whatever the locale; any other byte compares as it is.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Names match when they are equal after trimming and ASCII folding, so " Main " matches "main";
// blanks inside the names must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  a = Trim(a);
  b = Trim(b);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// The section name of a header line, nullopt for any other line.
std::optional<std::string_view> HeaderName(std::string_view line) {
  // Blanks before "[" are allowed and text after the first "]" is ignored, so "[Main] ; note"
  // names Main. "[]" gives an empty name.
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  const size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

bool IsComment(std::string_view line) {
  line = Trim(line);
  return !line.empty() && line.front() == ';';
}

// Key part and value part of an entry line; nullopt for other lines.
std::optional<std::pair<std::string_view, std::string_view>> Entry(
    std::string_view line) {
  // Headers and comments are ruled out first, so "[A=B]" is a header and ";x=1" a comment, never
  // entries. The split is at the first "=": "a=b=c" has key "a" and value "b=c". "=x" has a blank
  // key and is not an entry. The value part is returned untrimmed for ValueOf.
  if (IsComment(line) || HeaderName(line)) return std::nullopt;
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  std::string_view key = Trim(line.substr(0, eq));
  if (key.empty()) return std::nullopt;
  return std::make_pair(key, line.substr(eq + 1));
}

// Quotes come off only when the same quote character starts and ends the trimmed value, and only
// one pair: "\"x\"" gives x, while "'x\"" and a lone quote are kept whole.
std::string ValueOf(std::string_view raw) {
  std::string_view v = Trim(raw);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') &&
      v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  return std::string(v);
}

// A break would turn the text into extra lines the next time the file is parsed.
bool HasLineBreak(std::string_view s) {
  return s.find_first_of("\r\n") != std::string_view::npos;
}

Status BadName(std::string_view what, std::string_view name) {
  return Status::Error(ErrorCode::kOther,
                       "Invalid INI " + std::string(what) + " name \"" +
                           std::string(name) + "\"");
}

}  // namespace

// Lines are split at "\n" only; a "\r" just before it becomes the line's end, so a file with mixed
// ends keeps each line's own. "a\r\nb" gives two lines, ends "\r\n" and "". A text ending in "\n"
// adds no empty last line, and empty text gives no lines.
IniFile IniFile::Parse(std::string_view text) {
  IniFile ini;
  if (text.starts_with(kUtf8Bom)) {
    ini.bom_ = std::string(kUtf8Bom);
    text.remove_prefix(kUtf8Bom.size());
  }
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    Line line;
    if (nl == std::string_view::npos) {
      line.text = std::string(text);
      text = {};
    } else {
      std::string_view body = text.substr(0, nl);
      if (!body.empty() && body.back() == '\r') {
        body.remove_suffix(1);
        line.end = "\r\n";
      } else {
        line.end = "\n";
      }
      line.text = std::string(body);
      text.remove_prefix(nl + 1);
    }
    ini.lines_.push_back(std::move(line));
  }
  return ini;
}

// `*out` is reset first, so every error return leaves it empty.
Status IniFile::Load(const std::string& path, IniFile* out) {
  *out = IniFile();
  auto failed = [&path](const std::string& why, int err = 0) {
    return Status::Error(ErrorCode::kOther, "Cannot read " + path + ": " + why, err);
  };
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int err = errno;
    // A missing file is success with `*out` empty, so callers see their defaults.
    if (err == ENOENT) return {};
    return failed(std::strerror(err), err);
  }
  struct stat st;
  // The check runs on the open descriptor, so the file checked is the file that gets read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return failed("not a regular file");
  }
  // Refuses an oversized file before reading any of it; with kMaxFileBytes at 1 << 20 the message
  // says "larger than 1024 KiB".
  if (static_cast<unsigned long long>(st.st_size) > kMaxFileBytes) {
    ::close(fd);
    return failed("larger than " + std::to_string(kMaxFileBytes / 1024) + " KiB");
  }
  std::string text;
  char buffer[8192];
  int err = 0;
  bool too_large = false;
  // Reads to end of file; EINTR retries, any other error stops the loop and is reported only after
  // the descriptor is closed.
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    text.append(buffer, size_t(n));
    if (text.size() > kMaxFileBytes) {   // grew while being read
      too_large = true;
      break;
    }
  }
  ::close(fd);
  if (err != 0) return failed(std::strerror(err), err);
  if (too_large) return failed("larger than " + std::to_string(kMaxFileBytes / 1024) + " KiB");
  *out = Parse(text);
  return {};
}

Status IniFile::Save(const std::string& path) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);

  // mkstemp replaces the six X's, so the temporary file sits in the target's folder and the rename
  // replaces the target in one step. When the folder could not be made, mkstemp fails and its
  // error is returned.
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    const int err = errno;
    return Status::Error(ErrorCode::kOther,
                         "Cannot write " + path + ": " + std::strerror(err), err);
  }
  // Keep the permissions of the file being replaced; a new file gets the
  // usual 0644 (mkstemp makes it 0600).
  struct stat old_stat;
  ::fchmod(fd, ::stat(path.c_str(), &old_stat) == 0 ? old_stat.st_mode & 07777
                                                    : 0644);
  const std::string text = Text();
  size_t done = 0;
  int err = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    done += size_t(n);
  }
  // fsync before close and rename puts the new contents on disk before the name points at them.
  // Only the first error is kept; any error removes the temporary file and leaves the target as it
  // was.
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && std::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return Status::Error(ErrorCode::kOther,
                         "Cannot write " + path + ": " + std::strerror(err), err);
  }
  return {};
}

// Returns the first matching header, so a later section of the same name is never seen by Get, Set
// or Remove. The body runs to the next header of any name or to the end: for "[A]", "x=1", "",
// "[B]" the range is header 0, begin 1, end 3.
std::optional<IniFile::Range> IniFile::FindSection(std::string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    const auto name = HeaderName(lines_[i].text);
    if (!name || !SameName(*name, section)) continue;
    size_t end = i + 1;
    while (end < lines_.size() && !HeaderName(lines_[end].text)) ++end;
    return Range{i, i + 1, end};
  }
  return std::nullopt;
}

std::optional<size_t> IniFile::FindKey(const Range& range,
                                       std::string_view key) const {
  for (size_t i = range.begin; i < range.end; ++i) {
    const auto entry = Entry(lines_[i].text);
    // The first matching entry in the range wins, matching the reading rule for repeated keys.
    if (entry && SameName(entry->first, key)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> IniFile::Get(std::string_view section,
                                        std::string_view key) const {
  const auto range = FindSection(section);
  if (!range) return std::nullopt;
  const auto at = FindKey(*range, key);
  if (!at) return std::nullopt;
  // Entry cannot be empty here, since FindKey matched this same line.
  return ValueOf(Entry(lines_[*at].text)->second);
}

// New lines copy the first line end in the file, so a CRLF file stays CRLF; an empty file, or one
// whose only line has no end, gets "\n".
std::string IniFile::NewLineEnd() const {
  for (const Line& line : lines_) {
    if (!line.end.empty()) return line.end;
  }
  return "\n";
}

Status IniFile::Set(std::string_view section, std::string_view key,
                    std::string_view value) {
  // All checks run before any change, so a refused call leaves lines_ untouched. A key starting
  // with ";" or "[" would read back as a comment or a header.
  if (Trim(section).empty() || HasLineBreak(section) ||
      section.find(']') != std::string_view::npos) {
    return BadName("section", section);
  }
  if (Trim(key).empty() || HasLineBreak(key) ||
      key.find('=') != std::string_view::npos || Trim(key).front() == ';' ||
      Trim(key).front() == '[') {
    return BadName("key", key);
  }
  if (HasLineBreak(value)) {
    return Status::Error(ErrorCode::kOther,
                         "An INI value cannot hold a line break (key \"" +
                             std::string(key) + "\")");
  }
  const std::string eol = NewLineEnd();
  // The key is stored trimmed and the value as given, unquoted, so blanks around a value are lost
  // when it is read back.
  const std::string new_entry = std::string(Trim(key)) + "=" + std::string(value);

  auto range = FindSection(section);
  if (!range) {
    // Before a new section is appended, a last line without an end gets one, and a blank separator
    // line is added unless the file already ends in a blank line: "[A]\nx=1" becomes
    // "[A]\nx=1\n\n[B]\nk=v\n".
    if (!lines_.empty()) {
      if (lines_.back().end.empty()) lines_.back().end = eol;
      if (!Trim(lines_.back().text).empty()) lines_.push_back({"", eol});
    }
    lines_.push_back({"[" + std::string(Trim(section)) + "]", eol});
    lines_.push_back({new_entry, eol});
    return {};
  }
  if (const auto at = FindKey(*range, key)) {
    // Keep the key as the file spells it, and the blanks before "=".
    std::string& text = lines_[*at].text;
    // Everything after the first "=" is replaced, including any quotes or blanks the old value
    // had.
    text = text.substr(0, text.find('=') + 1) + std::string(value);
    return {};
  }
  // After the last non-blank line of the section, so blank lines that
  // separate it from the next section stay where they are.
  size_t insert_at = range->end;
  // Stops at begin, so in a section that holds only blank lines the entry goes right after the
  // header; lines of only spaces or tabs count as blank.
  while (insert_at > range->begin && Trim(lines_[insert_at - 1].text).empty()) {
    --insert_at;
  }
  // The line before the insertion point may be the file's last line with no end; it gets one so
  // the two lines do not join.
  if (lines_[insert_at - 1].end.empty()) lines_[insert_at - 1].end = eol;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert_at),
                Line{new_entry, eol});
  return {};
}

// Only the first matching entry is removed; a duplicate of it later in the section then becomes
// the one Get finds.
bool IniFile::Remove(std::string_view section, std::string_view key) {
  const auto range = FindSection(section);
  if (!range) return false;
  const auto at = FindKey(*range, key);
  if (!at) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
  return true;
}

// Duplicates are found case-insensitively with a linear scan, keeping the first spelling, so the
// cost grows with the square of the number of sections.
std::vector<std::string> IniFile::Sections() const {
  std::vector<std::string> names;
  for (const Line& line : lines_) {
    const auto name = HeaderName(line.text);
    if (!name) continue;
    bool seen = false;
    for (const std::string& n : names) seen = seen || SameName(n, *name);
    if (!seen) names.emplace_back(*name);
  }
  return names;
}

// Only the first section of the name is listed; keys in a later duplicate section are not.
std::vector<std::string> IniFile::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  const auto range = FindSection(section);
  if (!range) return keys;
  for (size_t i = range->begin; i < range->end; ++i) {
    const auto entry = Entry(lines_[i].text);
    if (!entry) continue;
    bool seen = false;
    for (const std::string& k : keys) seen = seen || SameName(k, entry->first);
    if (!seen) keys.emplace_back(entry->first);
  }
  return keys;
}

std::string IniFile::Text() const {
  std::string text = bom_;
  for (const Line& line : lines_) {
    text += line.text;
    text += line.end;
  }
  return text;
}

std::string GetProfileString(const std::string& path, std::string_view section,
                             std::string_view key,
                             std::string_view default_value) {
  IniFile ini;
  // Any load failure, not only a missing file, gives the default; the error itself is dropped.
  if (!IniFile::Load(path, &ini).ok()) return std::string(default_value);
  return ini.Get(section, key).value_or(std::string(default_value));
}

Status WriteProfileString(const std::string& path, std::string_view section,
                          std::string_view key, std::string_view value) {
  IniFile ini;
  // A file that cannot be read is never overwritten: the load error returns before Set and Save.
  if (Status s = IniFile::Load(path, &ini); !s.ok()) return s;
  if (Status s = ini.Set(section, key, value); !s.ok()) return s;
  return ini.Save(path);
}

}  // namespace vtsk
