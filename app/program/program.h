#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/program/kept_caption_frame.h"
#include "app/program/scheduler_lock.h"
#include "app/program/tick_plan.h"
#include "engine/engine_options.h"
#include "engine/file_event_log.h"
#include "engine/reminders.h"
#include "engine/schedule_refresh.h"
#include "engine/scheduler.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/frame.h"
#include "platform/ipc.h"
#include "platform/keyboard.h"
#include "platform/processes.h"
#include "platform/shell.h"
#include "platform/sound.h"
#include "platform/windows.h"
#include "script/script_runner.h"
#include "script/window_monitor.h"
#include "settings/config_store.h"
#include "settings/load_settings.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "store/store.h"

namespace vtsk {

inline constexpr std::string_view kProductTitle = "Vantaskel";
// The project's version text, for the caption, the Version setting and
// vtsk --version.
inline constexpr std::string_view kProgramVersionText = VTSK_VERSION;

// The platform objects a front end hands to the program. All must outlive
// the Program.
struct ProgramSeams {
  Clock& clock;
  Dialogs& dialogs;
  Frame& frame;
  Reminders& reminders;
  Windows& windows;
  Keyboard& keyboard;
  Ipc& ipc;
  Processes& processes;
  Shell& shell;
  Sound& sound;
};

struct ProgramSetup {
  std::string program_name;        // in the scheduler lock file: "vtsk run", "vantaskel"
  bool windows_available = true;   // a real desktop is there: window monitoring may run
  bool tray_available = false;     // the frame has a notification-area icon
  LoginNameSource login_name = SystemLoginName;
  // Notes that are no message box (KEYCODES.TXT cannot be written, ...).
  std::function<void(const std::string&)> report = [](const std::string&) {};
};

// Everything both front ends build the same way: the data folder made the
// current folder, the store and the tables the frame keeps open, the
// settings, the event log, the script runner, the window monitor and the
// Scheduler with their seams, the engine and script options from the
// settings, KEYCODES.TXT, the scheduler lock and the tick plan.
class Program final : private TickWork {
 public:
  // Opens the program on `paths.data_folder` (created when missing and made
  // the current folder). On failure *out stays null; the error names the
  // folder. A scheduler lock held elsewhere is no failure: see
  // HoldsScheduler().
  static Status Open(const Paths& paths, const ProgramSeams& seams, ProgramSetup setup,
                     std::unique_ptr<Program>* out);
  ~Program() override;

  // "Vantaskel 1.5a".
  std::string Caption() const;

  // Sets the caption, writes the date and time zones and logs "Started".
  void Start();
  // Closes: the script queue is discarded, "Exit Vantaskel" is logged, the
  // log file and the frame's tables are closed. Runs once; later calls do
  // nothing.
  void Close();
  bool closed() const { return closed_; }

  std::optional<TickOutcome> Tick() { return tick_plan_.Tick(); }

  // The clipboard saver's check, run first in every tick; none by default.
  void set_clipboard_check(std::function<void()> check) { clipboard_check_ = std::move(check); }

  // Whether this process runs the data folder's scheduler (tries to take
  // the lock when it does not yet).
  bool HoldsScheduler() override;
  std::string SchedulerHolder() const override { return lock_.Holder(); }
  const SchedulerLock& lock() const { return lock_; }

  Store& store() { return *store_; }
  Database& db() { return store_->Main(); }
  Settings& settings() { return settings_; }
  const Paths& paths() const { return paths_; }
  ConfigStore& config() { return config_; }
  FileEventLog& log() { return log_; }
  ScriptRunner& runner() { return runner_; }
  Scheduler& scheduler() { return scheduler_; }
  EngineOptions& engine_options() { return engine_options_; }
  KeptCaptionFrame& frame() { return frame_; }
  TickPlan& tick_plan() { return tick_plan_; }
  ScheduleRefresh& refresh() { return refresh_; }
  const DateLocale& date_locale() const { return date_locale_; }
  const TimeLocale& time_locale() const { return time_locale_; }

  // Reads the settings into the engine's and the runner's options again
  // (after the settings window saved them).
  void ApplySettings();

 private:
  Program(const Paths& paths, const ProgramSeams& seams, ProgramSetup setup,
          std::unique_ptr<Store> store, Settings settings);

  void ClipboardCheck() override;
  bool SchedulerActive() const override;
  Status EngineTick() override;
  bool ScriptsQueued() const override { return runner_.HasEntries(); }
  void ScriptStep() override { runner_.ScriptTick(); }

  Paths paths_;
  ProgramSeams seams_;
  ProgramSetup setup_;
  std::unique_ptr<Store> store_;
  Settings settings_;
  ConfigStore config_;
  DateLocale date_locale_;
  TimeLocale time_locale_;
  FileEventLog log_;
  KeptCaptionFrame frame_;
  ScriptRunner runner_;
  WindowTitleMonitor monitor_;
  ScheduleRefresh refresh_;
  EngineOptions engine_options_;
  Scheduler scheduler_;
  SchedulerLock lock_;
  TickPlan tick_plan_;
  std::function<void()> clipboard_check_;
  bool closed_ = false;
};

// The tables the frame keeps open for its whole life, and those the engine
// reads beside them.
inline constexpr TableId kProgramTables[] = {
    TableId::kClipboard, TableId::kConfiguration, TableId::kSchedule, TableId::kScripting,
    TableId::kWindowLookup, TableId::kHolidays, TableId::kLink, TableId::kCategories};

}  // namespace vtsk
