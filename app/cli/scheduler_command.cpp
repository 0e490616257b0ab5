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
#include "app/cli/command_table.h"
#include "app/cli/console_line.h"
#include "app/cli/data_store.h"
#include "app/cli/headless_automation.h"
#include "app/cli/headless_frame.h"
#include "app/cli/terminal_dialogs.h"
#include "engine/date_picture.h"
#include "engine/engine_options.h"
#include "engine/engine_seams.h"
#include "engine/file_event_log.h"
#include "engine/scheduler.h"
#include "engine/time_picture.h"
#include "platform/linux/canberra_sound.h"
#include "platform/linux/posix_processes.h"
#include "platform/linux/posix_shell.h"
#include "platform/linux/x11_windows.h"
#include "platform/linux/xtest_keyboard.h"
#include "script/key_names_file.h"
#include "script/script_rows.h"
#include "script/script_runner.h"
#include "script/window_monitor.h"
#include "settings/config_store.h"
#include "settings/event_log_options.h"
#include "settings/load_settings.h"

namespace vtsk::cli {
namespace {

// Timer periods of the frame, in hundredths of a second.
constexpr int kFirstTickPeriod = 100;
constexpr int kScriptPeriod = 50;
constexpr int kActivePeriod = 125;
constexpr int kInactivePeriod = 250;

class RunnerScripts final : public TaskScripts {
 public:
  explicit RunnerScripts(ScriptRunner& runner) : runner_(runner) {}
  void QueueTaskScript(std::int32_t task_id) override { runner_.QueueTaskScript(task_id); }
  bool HasEntries() const override { return runner_.HasEntries(); }

 private:
  ScriptRunner& runner_;
};

// SIGINT and SIGTERM arrive on a descriptor, so the wait between ticks and a
// question on the terminal can both watch for them.
int StopSignalsFd() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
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
  if (CliResult r = MakeFolder(folder); !r.ok()) return r;
  // The data folder is the program's current folder (StartFolder).
  if (chdir(folder.c_str()) != 0) {
    return CliResult::Failure("cannot enter the data folder " + folder + ": " + std::strerror(errno));
  }
  const int stop_fd = StopSignalsFd();
  if (stop_fd < 0) return CliResult::Failure(std::string("cannot watch for signals: ") + std::strerror(errno));
  TerminalDialogs dialogs(isatty(STDIN_FILENO) != 0, stop_fd);

  std::unique_ptr<Store> store;
  if (CliResult r = OpenDataStore(
          folder, StoreAccess::kWrite,
          {TableId::kClipboard, TableId::kConfiguration, TableId::kSchedule, TableId::kScripting,
           TableId::kWindowLookup, TableId::kHolidays, TableId::kLink, TableId::kCategories},
          dialogs, &store);
      !r.ok()) {
    return r;
  }
  Database& db = store->Main();
  // The key names list beside the data, for whoever writes scripts.
  if (access("KEYCODES.TXT", F_OK) != 0) {
    if (Status s = WriteKeyNamesFile(folder + "/KEYCODES.TXT"); !s.ok()) {
      ConsoleLine(stderr, "Cannot write KEYCODES.TXT: " + s.text());
    }
  }

  // Settings, read once at start as the desktop program does.
  ConfigStore config(db, dialogs, context.paths);
  WriteVersion(config, kVersionText);
  Settings settings;
  LoadSettings(config, SystemLoginName, &settings);
  LoadIniSwitches(context.paths, &settings);

  const DateLocale date_locale = LoadDateLocale();
  const TimeLocale time_locale = LoadTimeLocale();
  Clock& clock = context.clock;
  FileEventLog log(EventLogOptions(settings, context.paths, clock, date_locale, time_locale));

  // Script items reach other applications through X11 when a display is
  // there; otherwise each such step is reported and skipped.
  const char* display = std::getenv("DISPLAY");
  std::string why_not = "no DISPLAY";
  std::unique_ptr<Windows> windows;
  std::unique_ptr<Keyboard> keyboard;
  if (display != nullptr && *display != '\0') {
    auto x11 = std::make_unique<X11Windows>(ReportSink());
    if (x11->Available(&why_not)) {
      windows = std::move(x11);
      keyboard = std::make_unique<XTestKeyboard>(ReportSink());
    }
  }
  DesktopRefusals refusals(why_not, stderr);
  if (!windows) {
    windows = std::make_unique<HeadlessWindows>(refusals);
    keyboard = std::make_unique<HeadlessKeyboard>(refusals);
  }
  HeadlessIpc ipc(refusals);
  PosixProcesses processes(ReportSink());
  PosixShell shell(ReportSink());
  CanberraSound sound(ReportSink());
  PrintingFrame frame(stdout);
  PrintingReminders reminders(stdout);
  ScheduleRefresh refresh;

  ScriptOptions script_options;
  script_options.ScriptingDelay = settings.Get<ScriptingDelay>();
  script_options.BurstSize = settings.Get<BurstSize>();
  script_options.Debug = settings.Get<Debug>() != 0;
  script_options.MaxWindows = settings.Get<MaxWindows>();
  const ScriptSeams script_seams{clock, dialogs, *windows, *keyboard, processes, ipc, frame, log};
  ScriptRunner runner(script_seams, script_options,
                      [&db](std::int32_t id, std::vector<Scripting>* items) {
                        return ReadTaskScript(db, id, items);
                      });
  RunnerScripts scripts(runner);
  WindowTitleMonitor monitor(db, *windows, clock, settings.Get<MaxWindows>());

  EngineOptions options;
  options.ProductTitle = "Vantaskel";
  options.HistoryExpires = settings.Get<HistoryExpires>();
  options.RemoveUncompleted = settings.Get<RemoveUncompleted>();
  options.UseModalMessage = settings.Get<UseModalMessage>();
  options.MaximizeOnRun = settings.Get<MaximizeOnRun>();
  options.NoTray = true;   // no notification area here
  options.MonitorWindows = !settings.Get<MonitorWindows>().empty() &&
                           dynamic_cast<HeadlessWindows*>(windows.get()) == nullptr;
  const EngineSeams seams{clock, dialogs, shell, sound, frame, log,
                          reminders, scripts, monitor, refresh};
  Scheduler scheduler(db, seams, options);

  const std::string caption = options.ProductTitle + " " + std::string(kVersionText);
  frame.SetCaption(caption);
  frame.Show();
  log.LogEvent(caption, "Started");
  ConsoleLine(stdout, "Scheduler running on " + folder +
                          (settings.Get<LogEvents>() ? "" : " (LogEvents is off: nothing is logged)") +
                          "; stop with Ctrl+C");

  timespec next;
  clock_gettime(CLOCK_MONOTONIC, &next);
  int period = kFirstTickPeriod;
  std::string last_error;
  for (;;) {
    next = After(next, period);
    if (WaitUntil(stop_fd, next)) break;
    // The clipboard saver's check needs a desktop clipboard: skipped here.
    if (settings.Get<StartUpActive>()) {
      const Status s = scheduler.Tick();
      if (!s.ok() && s.text() != last_error) ConsoleLine(stderr, "Store: " + s.text());
      last_error = s.ok() ? "" : s.text();
      if (runner.HasEntries()) {
        runner.ScriptTick();
        period = kScriptPeriod;
      } else {
        period = kActivePeriod;
      }
    } else {
      frame.SetCaption(options.ProductTitle + " (Inactive)");
      frame.SetStatus(2, "Inactive");
      period = kInactivePeriod;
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
  runner.ClearScriptQueue();
  log.LogEvent("", "Exit Vantaskel");
  log.Close();
  close(stop_fd);
  return CliResult::Ok();
}

}  // namespace vtsk::cli
