#pragma once

#include "platform/linux/log_sink.h"
#include "platform/shell.h"

namespace vtsk {

// The desktop "open" on Linux (see platform/shell.h). Programs are started
// detached, so the program never has to reap them; documents and URLs go to
// `gio open`, which returns at once with its status (waited for at most 10 s),
// or to `xdg-open` started detached when gio is missing. Success is 42.
// A gio still busy after `opener_wait_ms` counts as success and is reaped
// whenever it ends.
//
// A file that is a program (ELF or "#!" start) but has no execute
// permission is refused with 5 rather than opened in a text editor.
class PosixShell final : public Shell {
 public:
  explicit PosixShell(LogSink log = StderrLogSink(), int opener_wait_ms = 10000);
  int Open(const std::string& file, const std::string& parameters,
           const std::string& folder) override;

  static constexpr int kSuccess = 42;

 private:
  int StartProgram(const std::string& executable, const std::string& parameters,
                   const std::string& folder);
  int OpenDocument(const std::string& target, const std::string& folder, bool is_url);

  LogSink log_;
  int opener_wait_ms_;
};

}  // namespace vtsk
