#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vtsk {

// One entry of a file dialog's type list.
struct FileFilter {
  std::string name;                   // "Text"
  std::vector<std::string> patterns;  // "*.txt"; "*" for every file
  bool executables_only = false;      // only files the user may execute
  friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// Reads a type list written as "Name|pattern|Name|pattern..." (several
// patterns of one entry separated by ';'), the form the program's texts
// use. "*.*" means every file. A trailing name without a pattern is dropped.
inline std::vector<FileFilter> ParseFileFilters(std::string_view text) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t bar = text.find('|', start);
    parts.emplace_back(text.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  std::vector<FileFilter> filters;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    FileFilter filter{parts[i], {}, false};
    std::string_view patterns = parts[i + 1];
    for (std::size_t start = 0;;) {
      const std::size_t semi = patterns.find(';', start);
      std::string pattern(
          patterns.substr(start, semi == std::string_view::npos ? semi : semi - start));
      if (pattern == "*.*") pattern = "*";
      if (!pattern.empty()) filter.patterns.push_back(pattern);
      if (semi == std::string_view::npos) break;
      start = semi + 1;
    }
    filters.push_back(std::move(filter));
  }
  return filters;
}

struct FileDialogRequest {
  std::string title;
  std::vector<FileFilter> filters;   // the first is selected at the start
  std::string start_folder;          // "" = the process's current folder
  std::string start_file;            // a file name (or path) offered at the start
  friend bool operator==(const FileDialogRequest&, const FileDialogRequest&) = default;
};

// The chosen file's absolute path, or nothing when the user cancelled.
using FileChosen = std::function<void(std::optional<std::string> path)>;

// The desktop's open and save dialogs. The call returns at once and `done`
// runs later, once, when the user has answered (no nested event loop); it
// may run before the call returns (the fake does). The process's current
// folder is never changed. The save dialog asks before an existing file is
// chosen only when `confirm_overwrite` is set (the script export appends).
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  virtual void Open(const FileDialogRequest& request, FileChosen done) = 0;
  virtual void Save(const FileDialogRequest& request, bool confirm_overwrite,
                    FileChosen done) = 0;
};

}  // namespace vtsk
