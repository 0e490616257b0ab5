#pragma once

#include <string>

namespace vtsk {

// Opening a task's program or document, as a desktop "open" would.
//
// An executable file (an absolute path, a path relative to `folder`, or a
// bare name found on PATH) is started directly, `parameters` split by shell
// quoting rules (no expansion, never through /bin/sh), with `folder` as the
// child's working folder (the caller's own current folder does not change).
// Any other file or URL is handed to `gio open` (or `xdg-open`, started
// detached, when gio is missing).
//
// Returns a classic result code: above 32 is success; 2 file not found,
// 3 path not found, 5 access denied, 8 out of memory, 31 no application
// is associated with the file.
class Shell {
 public:
  virtual ~Shell() = default;
  virtual int Open(const std::string& file, const std::string& parameters,
                   const std::string& folder) = 0;
};

}  // namespace vtsk
