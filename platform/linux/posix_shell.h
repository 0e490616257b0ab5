#pragma once

#include <functional>
#include <memory>
#include <string>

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
//
// With a program end sink set, programs are started in a session of their
// own but stay this process's children: a thread waits for each one and
// hands the sink the program and how it ended ("exit code 0", "killed by
// signal 9"). The sink is called from that thread, and never after the
// shell is destroyed.
class PosixShell final : public Shell {
 public:
  using EndSink = std::function<void(const std::string& program, const std::string& how)>;

  explicit PosixShell(LogSink log = StderrLogSink(), int opener_wait_ms = 10000);
  ~PosixShell() override;
  PosixShell(const PosixShell&) = delete;
  PosixShell& operator=(const PosixShell&) = delete;

  // Where started programs write their standard output and error (their
  // standard input is then /dev/null); -1, the default, leaves them ours.
  // The descriptor must stay open while programs may start.
  void set_program_output(int fd) { output_fd_ = fd; }
  void set_program_end(EndSink sink);
  int Open(const std::string& file, const std::string& parameters,
           const std::string& folder) override;

  static constexpr int kSuccess = 42;

 private:
  int StartProgram(const std::string& executable, const std::string& parameters,
                   const std::string& folder);
  int OpenDocument(const std::string& target, const std::string& folder, bool is_url);

  struct EndState;

  LogSink log_;
  int opener_wait_ms_;
  int output_fd_ = -1;
  std::shared_ptr<EndState> end_;
};

}  // namespace vtsk
