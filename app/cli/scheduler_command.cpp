// vtsk run: the scheduler without a desktop.
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "app/cli/command_handlers.h"
#include "app/cli/console_line.h"
#include "app/program/headless_automation.h"
#include "app/cli/headless_frame.h"
#include "app/cli/program_output.h"
#include "app/cli/reminder_notification.h"
#include "app/cli/terminal_dialogs.h"
#include "app/program/program.h"
#include "app/cli/desktop_layer_loader.h"
#include "platform/linux/child_processes.h"
#include "platform/linux/posix_shell.h"

namespace vtsk::cli {
namespace {

// SIGINT, SIGTERM and SIGHUP (the terminal closed) arrive on a descriptor,
// so the wait between ticks and a question on the terminal can both watch
// for them.
int StopSignalsFd() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  if (sigprocmask(SIG_BLOCK, &set, nullptr) != 0) return -1;
  return signalfd(-1, &set, SFD_CLOEXEC);
}

// Waits until `deadline` (monotonic) or a stop signal; true when stopping.
bool WaitUntil(int stop_fd, const timespec& deadline) {
  for (;;) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    long long left_ms = (deadline.tv_sec - now.tv_sec) * 1000LL +
                        (deadline.tv_nsec - now.tv_nsec) / 1000000LL;
    if (left_ms < 0) left_ms = 0;
    pollfd fd{stop_fd, POLLIN, 0};
    const int n = poll(&fd, 1, static_cast<int>(left_ms));
    if (n > 0) return true;
    if (n == 0) return false;
    if (errno != EINTR) return false;
  }
}

timespec After(const timespec& from, int hundredths) {
  timespec t = from;
  t.tv_nsec += hundredths * 10000000L;
  t.tv_sec += t.tv_nsec / 1000000000L;
  t.tv_nsec %= 1000000000L;
  return t;
}

// The platform objects' notes (a sound that cannot play, a refused nice
// level) on the running report.
LogSink ReportSink() {
  return [](const std::string& line) { ConsoleLine(stderr, line); };
}

// Script items start the companion programs (KillProc, VTMsg) by name: they
// are found beside this program first, then on PATH.
void PutOwnFolderFirstOnPath() {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return;
  std::string folder(self, static_cast<std::size_t>(n));
  folder.erase(folder.rfind('/') == std::string::npos ? 0 : folder.rfind('/'));
  if (folder.empty()) return;
  const char* path = std::getenv("PATH");
  const std::string value = path && *path ? folder + ":" + path : folder;
  setenv("PATH", value.c_str(), 1);
}

}  // namespace

CliResult RunScheduler(CommandContext& context) {
  PutOwnFolderFirstOnPath();
  const std::string& folder = context.paths.data_folder;
  const int stop_fd = StopSignalsFd();
  if (stop_fd < 0) return CliResult::Failure(std::string("cannot watch for signals: ") + std::strerror(errno));
  TerminalDialogs dialogs(isatty(STDIN_FILENO) != 0, stop_fd);

  // Script items reach other applications through X11 when a display is
  // there; otherwise each such step is reported and skipped. The layer that
  // does it (and plays sounds) is loaded only now, so the other commands,
  // and this one on a server, need none of its libraries.
  const char* display = std::getenv("DISPLAY");
  const bool use_display = display != nullptr && *display != '\0';
  std::string why_no_layer;
  const LogSink report = ReportSink();
  std::unique_ptr<DesktopLayer> layer(LoadDesktopLayer(report, use_display, &why_no_layer));
  std::string why_not = layer ? layer->WhyNoWindows() : why_no_layer;
  if (!layer) ConsoleLine(stderr, "No desktop layer: " + why_no_layer);
  Windows* windows = layer ? layer->windows() : nullptr;
  Keyboard* keyboard = layer ? layer->keyboard() : nullptr;
  DesktopRefusals refusals(why_not, [](const std::string& line) { ConsoleLine(stderr, line); });
  const bool desktop = windows != nullptr;
  HeadlessWindows headless_windows(refusals);
  HeadlessKeyboard headless_keyboard(refusals);
  if (!desktop) {
    windows = &headless_windows;
    keyboard = &headless_keyboard;
  }
  NoSound no_sound(why_no_layer, report);
  Sound& sound = layer ? layer->sound() : static_cast<Sound&>(no_sound);
  HeadlessIpc ipc(refusals);
  ChildProcesses processes(report, [&layer](pid_t pid, ShowMode mode, std::string* why_not) {
    return layer != nullptr && layer->ApplyShowMode(pid, mode, why_not);
  });
  PosixShell shell(report);
  PrintingFrame frame(stdout);
  PrintingReminders reminders(stdout);
  int output_fd = -1;   // the started programs' output, once the data folder exists
  auto close_output = [&output_fd] {
    if (output_fd >= 0) close(output_fd);
  };

  ProgramSetup setup;
  setup.program_name = "vtsk run";
  setup.windows_available = desktop;
  setup.tray_available = false;   // no notification area here
  setup.report = [](const std::string& line) { ConsoleLine(stderr, line); };
  std::unique_ptr<Program> program;
  if (Status s = Program::Open(context.paths,
                               {context.clock, dialogs, frame, reminders, *windows, *keyboard, ipc,
                                processes, shell, sound},
                               std::move(setup), &program);
      !s.ok()) {
    close(stop_fd);
    close_output();
    return CliResult::Failure(s.text());
  }
  if (!program->lock().open_status().ok()) {
    close(stop_fd);
    close_output();
    return CliResult::Failure("cannot run the scheduler: " + program->lock().open_status().text());
  }
  if (!program->lock().held()) {
    const std::string holder = program->lock().Holder();
    program.reset();
    close(stop_fd);
    close_output();
    return CliResult::Failure("the scheduler of " + folder + " is already running in " + holder);
  }

  // Started programs write to a file of their own: their lines never break
  // into the report's, and they keep no hold on this terminal.
  std::string output_error;
  output_fd = OpenProgramOutput(folder, &output_error);
  if (output_fd < 0) ConsoleLine(stderr, "Programs' output stays on this terminal: " + output_error);
  processes.set_program_output(output_fd);
  shell.set_program_output(output_fd);
  const bool bus = SessionBusPresent();
  if (bus) {
    reminders.set_notify([output_fd](const Reminder& reminder) {
      const std::string why_not = NotifyThroughCompanion(reminder, output_fd);
      if (!why_not.empty()) ConsoleLine(stderr, "Reminder not shown on the desktop: " + why_not);
    });
  }
  reminders.set_log(&program->log());
  // How each started program ended, on the report and in the log.
  shell.set_program_end([&program](const std::string& executable, const std::string& how) {
    ConsoleLine(stdout, "Program ended: " + executable + " (" + how + ")");
    program->log().LogEvent(how + ": " + executable, "Program Ended");
  });
  program->Start();
  frame.Show();
  ConsoleLine(stdout, "Scheduler running on " + folder +
                          (program->settings().Get<LogEvents>() ? "" : " (LogEvents is off: nothing is logged)") +
                          "; stop with Ctrl+C");
  if (output_fd >= 0) {
    ConsoleLine(stdout, std::string("Programs' output goes to ") + folder + "/" + kProgramOutputFile);
  }
  ConsoleLine(stdout, bus ? "Reminders are also shown as desktop notifications"
                          : "Reminders are shown here only (no session bus for desktop notifications)");

  timespec next;
  clock_gettime(CLOCK_MONOTONIC, &next);
  int period = kFirstTickPeriod;
  std::string last_error;
  for (;;) {
    next = After(next, period);
    if (WaitUntil(stop_fd, next)) break;
    // The clipboard saver's check needs a desktop clipboard: none is set here.
    if (const std::optional<TickOutcome> outcome = program->Tick()) {
      const Status& s = outcome->engine_status;
      if (!s.ok() && s.text() != last_error) ConsoleLine(stderr, "Store: " + s.text());
      last_error = s.ok() ? "" : s.text();
      period = outcome->period;
    }
    frame.Show();
    // A tick that took longer than its period does not make the next ones
    // race to catch up.
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (now.tv_sec > next.tv_sec + 1) next = now;
  }
  signalfd_siginfo info{};
  if (read(stop_fd, &info, sizeof info) == sizeof info) {
    ConsoleLine(stdout, std::string("Stopping on ") + strsignal(static_cast<int>(info.ssi_signo)));
  }
  // Programs still running are no longer watched: the log closes now.
  shell.set_program_end(nullptr);
  reminders.set_log(nullptr);
  program->Close();
  close(stop_fd);
  close_output();
  return CliResult::Ok();
}

}  // namespace vtsk::cli
