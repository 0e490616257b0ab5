/*
 * Builds what both front ends share and runs its start and end. Open makes the data folder and
 * enters it, then opens the store with every table in kProgramTables. It writes KEYCODES.TXT when
 * that file is absent, loads the settings and hands all of it to the private constructor, then
 * tries the scheduler lock once. The constructor builds the members in declaration order: the log,
 * runner, monitor and scheduler refer to members built before them, and the engine options are
 * filled just before the scheduler is built. Start follows Open, Close runs once (from the
 * destructor at the latest), and the Program is also the TickWork its own tick plan calls back
 * into.
 */
#include "app/program/program.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/program/program_store.h"
#include "script/key_names_file.h"
#include "script/script_rows.h"
#include "settings/event_log_options.h"
#include "store/open_table.h"

namespace vtsk {

namespace {

// Copies the four script settings the runner uses; Debug is stored as a number and any nonzero
// value turns debugging on.
ScriptOptions ScriptOptionsFrom(const Settings& settings) {
  ScriptOptions options;
  options.ScriptingDelay = settings.Get<ScriptingDelay>();
  options.BurstSize = settings.Get<BurstSize>();
  options.Debug = settings.Get<Debug>() != 0;
  options.MaxWindows = settings.Get<MaxWindows>();
  return options;
}

// Fills the options in place: the constructor calls it on engine_options_ just before the
// scheduler is built, and ApplySettings calls it again later. The tray is off when the setting
// asks for that or the front end has no tray, and window monitoring runs only when MonitorWindows
// is non-empty and a real desktop is there.
void FillEngineOptions(const Settings& settings, const ProgramSetup& setup,
                       EngineOptions* options) {
  options->ProductTitle = std::string(kProductTitle);
  options->HistoryExpires = settings.Get<HistoryExpires>();
  options->RemoveUncompleted = settings.Get<RemoveUncompleted>();
  options->UseModalMessage = settings.Get<UseModalMessage>();
  options->MaximizeOnRun = settings.Get<MaximizeOnRun>();
  options->NoTray = settings.Get<NoTray>() || !setup.tray_available;
  options->MonitorWindows = !settings.Get<MonitorWindows>().empty() && setup.windows_available;
}

}  // namespace

Status Program::Open(const Paths& paths, const ProgramSeams& seams, ProgramSetup setup,
                     std::unique_ptr<Program>* out) {
  // Cleared first so that every failing return below leaves *out null.
  out->reset();
  const std::string& folder = paths.data_folder;
  if (Status s = MakeDataFolder(folder); !s.ok()) return s;
  // The data folder is the program's current folder (StartFolder): files
  // named without a folder are opened there.
  if (chdir(folder.c_str()) != 0) {
    // Returns before the store is touched; the status carries errno beside the text.
    return Status::Error(ErrorCode::kOther, "cannot enter the data folder " + folder + ": " +
                                                std::strerror(errno), errno);
  }
  std::unique_ptr<Store> store;
  // OpenProgramStore makes the folder again, which succeeds at once because it exists now, and
  // checks that it is writable before any table is opened.
  if (Status s = OpenProgramStore(folder,
                                  {kProgramTables[0], kProgramTables[1], kProgramTables[2],
                                   kProgramTables[3], kProgramTables[4], kProgramTables[5],
                                   kProgramTables[6], kProgramTables[7]},
                                  seams.dialogs, &store);
      !s.ok()) {
    return s;
  }
  // The key names list beside the data, for whoever writes scripts.
  if (access("KEYCODES.TXT", F_OK) != 0) {
    // The bare file name works for the check because the data folder is now current. A failed
    // write only goes to setup.report, and Open goes on.
    if (Status s = WriteKeyNamesFile(folder + "/KEYCODES.TXT"); !s.ok()) {
      setup.report("Cannot write KEYCODES.TXT: " + s.text());
    }
  }
  // Settings are read once at start; the settings window changes them in
  // memory and calls ApplySettings.
  Settings settings;
  {
    // This config store lives only for this block, to write the version and read the settings
    // before the Program exists; the Program builds its own config_ over the same database.
    ConfigStore config(store->Main(), seams.dialogs, paths);
    WriteVersion(config, kProgramVersionText);
    LoadSettings(config, setup.login_name, &settings);
  }
  LoadIniSwitches(paths, &settings);
  // The constructor is private, so the object is made with new here.
  out->reset(new Program(paths, seams, std::move(setup), std::move(store), std::move(settings)));
  (*out)->HoldsScheduler();
  return {};
}

Program::Program(const Paths& paths, const ProgramSeams& seams, ProgramSetup setup,
                 std::unique_ptr<Store> store, Settings settings)
    : paths_(paths),
      seams_(seams),
      setup_(std::move(setup)),
      store_(std::move(store)),
      settings_(std::move(settings)),
      config_(store_->Main(), seams.dialogs, paths),
      date_locale_(LoadDateLocale()),
      time_locale_(LoadTimeLocale()),
      log_(EventLogOptions(settings_, paths_, seams.clock, date_locale_, time_locale_)),
      frame_(seams.frame),
      runner_(ScriptSeams{seams.clock, seams.dialogs, seams.windows, seams.keyboard,
                          seams.processes, seams.ipc, frame_, log_},
              ScriptOptionsFrom(settings_),
              [this](std::int32_t id, std::vector<Scripting>* items) {
                // The runner reads a task's script rows from the main database on demand, by task
                // id.
                return ReadTaskScript(store_->Main(), id, items);
              }),
      monitor_(store_->Main(), seams.windows, seams.clock, settings_.Get<MaxWindows>()),
      scheduler_(store_->Main(),
                 EngineSeams{seams.clock, seams.dialogs, seams.shell, seams.sound, frame_, log_,
                             seams.reminders, runner_, monitor_, refresh_},
                 (FillEngineOptions(settings_, setup_, &engine_options_), engine_options_)),
      lock_(paths.data_folder, setup_.program_name),
      tick_plan_(*this, frame_, seams.clock, std::string(kProductTitle)) {}

// Does nothing when the front end has closed already.
Program::~Program() { Close(); }

std::string Program::Caption() const {
  return std::string(kProductTitle) + " " + std::string(kProgramVersionText);
}

void Program::Start() {
  // frame_ remembers this caption, and the tick later copies it into the tray tip.
  frame_.SetCaption(Caption());
  tick_plan_.WriteDateAndTime();
  log_.LogEvent(Caption(), "Started");
}

void Program::Close() {
  if (closed_) return;
  // Set before anything else so that a second call returns at once and HoldsScheduler refuses the
  // lock from here on.
  closed_ = true;
  // The script queue lives only in memory: what is left of it is dropped.
  runner_.ClearScriptQueue();
  log_.LogEvent("", "Exit Vantaskel");
  log_.Close();
  // Every table opened in Open is closed again, in the same order.
  for (TableId id : kProgramTables) CloseTable(*store_, id);
}

// Only the engine and runner options are refreshed; the window monitor keeps the MaxWindows value
// it was built with.
void Program::ApplySettings() {
  FillEngineOptions(settings_, setup_, &engine_options_);
  runner_.set_options(ScriptOptionsFrom(settings_));
}

// After Close the lock is never taken again; while it is held, TryAcquire returns true without
// touching the file.
bool Program::HoldsScheduler() {
  if (closed_) return false;
  return lock_.TryAcquire();
}

void Program::ClipboardCheck() {
  // Does nothing until a front end sets a check.
  if (clipboard_check_) clipboard_check_();
}

// StartUpActive decides whether the tick runs the engine at all.
bool Program::SchedulerActive() const { return settings_.Get<StartUpActive>(); }

Status Program::EngineTick() {
  // A tick inside somebody's open transaction (a box shown by a window
  // while it writes) would be rolled back with that transaction: the next
  // tick runs instead.
  if (store_->Main().InTransaction()) return {};
  return scheduler_.Tick();
}

}  // namespace vtsk
