/*
 * Builds and runs the desktop program. The constructor wires the frame, the tray and a single-shot
 * timer. Open() supplies the platform objects and opens the shared Program; it then builds the
 * reminder windows, desktop windows and clipboard saver, which need the Program's store and
 * settings, and finally starts the first tick. Each RunTick asks the Program for one tick and
 * re-arms the timer with the period that tick returns. Closing is split in two: Close() sets
 * closing_ and defers while a tick is running, and FinishClose() does the work once, guarded by
 * closed_.
 */
#include "shell/desktop_program.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>

#include "platform/linux/canberra_sound.h"
#include "platform/linux/posix_processes.h"
#include "platform/linux/posix_shell.h"
#include "platform/linux/x11_windows.h"
#include "platform/linux/xtest_keyboard.h"
#include "platform/qt/dbus_ipc.h"
#include "settings/ini_file.h"
#include "settings/ui/setup_window.h"
#include "shell/about_box.h"
#include "shell/form/window_position.h"
#include "shell/clipboard_watch.h"
#include "shell/stop_signals.h"
#include "tasks/task_reservation.h"

namespace vtsk {

namespace {

constexpr const char* kPositionFile = ".\\POSITION.INI";
constexpr const char* kFrameSection = "Main";

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

DesktopProgram::DesktopProgram(DesktopSetup setup) : setup_(std::move(setup)) {
  frame_ = std::make_unique<MainFrame>();
  // The tray asks through these callbacks whether the script runner has entries and whether the
  // frame has a handler for a command; program_ is null until Open() succeeds, so the first
  // answers false until then.
  tray_ = std::make_unique<FrameTray>(
      [this] { return program_ && program_->runner().HasEntries(); },
      [this](FrameCommand command) { return frame_->HasHandler(command); });
  // Single-shot: each finished tick starts the timer again with the period it returned, so a slow
  // tick is never overlapped by the next.
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &DesktopProgram::RunTick);
  connect(frame_.get(), &MainFrame::closeRequested, this, &DesktopProgram::Close);
  // Minimising sends the frame to the tray, except while closing or when it is already there.
  connect(frame_.get(), &MainFrame::minimised, this, [this] {
    if (!closing_ && !in_tray()) Minimise();
  });
  connect(frame_.get(), &MainFrame::bannerClicked, this, [this] {
    if (program_ && program_->runner().HasEntries()) program_->runner().ClearScriptQueue();
  });
  connect(tray_.get(), &FrameTray::restoreRequested, this, &DesktopProgram::RestoreFromTray);
  connect(tray_.get(), &FrameTray::commandChosen, this,
          [this](FrameCommand command, bool restore_first) {
            // A tray command may first bring the frame back; kRestore needs nothing more, and
            // kExitFromTray removes the icon before the closing steps.
            if (restore_first) RestoreFromTray();
            if (command == FrameCommand::kRestore) return;
            if (command == FrameCommand::kExitFromTray) {
              tray_->Remove();
              Close();
              return;
            }
            frame_->Run(command);
          });
}

DesktopProgram::~DesktopProgram() {
  // Close() defers while a tick is running, and a destructor cannot wait for that, so the closing
  // steps are forced here if they have not run yet.
  Close();
  if (!closed_) FinishClose();
}

void DesktopProgram::SetHandler(FrameCommand command, std::function<void()> handler) {
  frame_->SetHandler(command, std::move(handler));
}

Status DesktopProgram::Open() {
  // Platform objects not handed in are created and owned here; the ones handed in are only pointed
  // to.
  auto report = setup_.report;
  if (setup_.shell == nullptr) {
    own_shell_ = std::make_unique<PosixShell>(report);
    setup_.shell = own_shell_.get();
  }
  if (setup_.clock == nullptr) {
    own_clock_ = std::make_unique<QtClock>();
    setup_.clock = own_clock_.get();
  }
  if (setup_.dialogs == nullptr) {
    own_dialogs_ = std::make_unique<QtDialogs>();
    setup_.dialogs = own_dialogs_.get();
  }
  // Other applications' windows and keystrokes go through X11 (XWayland on
  // a Wayland desktop); without it each script step that needs them is
  // logged and skipped.
  std::string why_not = "no X11 display";
  // X11 is used only on the xcb platform and only when it reports itself available; otherwise the
  // headless windows and keyboard refuse each request through refusals_, which carries why_not:
  // "no X11 display" off xcb, or the reason Available gave.
  if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
    auto x11 = std::make_unique<X11Windows>(report);
    if (x11->Available(&why_not)) {
      windows_ = std::move(x11);
      keyboard_ = std::make_unique<XTestKeyboard>(report);
    }
  }
  const bool desktop = windows_ != nullptr;
  refusals_ = std::make_unique<DesktopRefusals>(why_not, report);
  if (!desktop) {
    windows_ = std::make_unique<HeadlessWindows>(*refusals_);
    keyboard_ = std::make_unique<HeadlessKeyboard>(*refusals_);
  }
  ipc_ = std::make_unique<DBusIpc>(report);
  processes_ = std::make_unique<PosixProcesses>(report);
  sound_ = std::make_unique<CanberraSound>(report);

  ProgramSetup program_setup;
  program_setup.program_name = "vantaskel";
  program_setup.windows_available = desktop;
  program_setup.tray_available = FrameTray::HostAvailable();
  program_setup.report = report;
  // late_reminders_ goes into the program's seams before any reminder windows exist; it is pointed
  // at reminders_ further down, once they can be built from the program's database, log and
  // settings.
  const ProgramSeams seams{*setup_.clock, *setup_.dialogs, *this,   late_reminders_,
                           *windows_,     *keyboard_,      *ipc_,   *processes_,
                           *setup_.shell, *sound_};
  // On failure the frame has not been shown yet and no timer is running.
  if (Status s = Program::Open(setup_.paths, seams, std::move(program_setup), &program_);
      !s.ok()) {
    return s;
  }
  // The reminder windows: each also sent as a desktop notification, the
  // ordinary one reopening where it was last closed.
  placement_ = std::make_unique<SavedPlacement>(IniPath(setup_.paths, kPositionFile));
  notifier_ = std::make_unique<ReminderNotifier>(QDBusConnection::sessionBus());
  reminders_ = std::make_unique<QtReminders>(
      QtReminderSeams{program_->db(), *setup_.clock, *sound_, *setup_.dialogs, program_->log(),
                      *setup_.shell, program_->settings()});
  reminders_->SetPlacement(*placement_);
  reminders_->SetNotifier(notifier_.get());
  late_reminders_.Set(reminders_.get());
  const AdvanceWarningDefaults warning = ReadAdvanceWarningDefaults(setup_.paths);
  windows_opened_ = std::make_unique<DesktopWindows>(DesktopWindowsSetup{
      program_->store(), program_->settings(), program_->config(), program_->scheduler().seams(),
      *setup_.dialogs, *sound_, *windows_, registry_, *frame_, program_->date_locale(),
      program_->time_locale(), warning.active, warning.days, warning.hundredths});
  // The clipboard saver's check runs first in every tick.
  clipboard_saver_ = std::make_unique<ClipboardSaver>(program_->db(), program_->settings(),
                                                      *setup_.clock);
  // Parented to this object, which deletes it; it pushes the clipboard text into the saver on
  // every change.
  clipboard_watch_ = new ClipboardWatch(*clipboard_saver_, this);
  program_->set_clipboard_check([this] { clipboard_saver_->Check(); });
  if (setup_.watch_stop_signals) {
    stop_signals_ = new StopSignals(this);
    connect(stop_signals_, &StopSignals::stopRequested, this, [this](int) { Close(); });
  }
  // The closing steps also run when the event loop is quit some other way.
  connect(qApp, &QCoreApplication::aboutToQuit, this, &DesktopProgram::Close);

  InstallCommands();
  RestorePosition(*frame_, IniPath(setup_.paths, kPositionFile), kFrameSection,
                  /*resizable=*/true);
  SetCaption(program_->Caption());
  program_->tick_plan().WriteDateAndTime();
  frame_->show();
  StartUpSteps();
  // QTimer counts milliseconds and tick periods are multiplied by 10 here, so a period of 100
  // gives 1000 ms, one second.
  timer_.start(kFirstTickPeriod * 10);
  return {};
}

void DesktopProgram::InstallCommands() {
  SetHandler(FrameCommand::kExit, [this] { Close(); });
  SetHandler(FrameCommand::kAbout, [this] { ShowAbout(); });
  // The screen's free area is read each time one of these commands runs, so it follows the frame
  // onto another screen.
  const auto area = [this] { return frame_->screen()->availableGeometry(); };
  SetHandler(FrameCommand::kTile, [this, area] { registry_.Tile(area()); });
  SetHandler(FrameCommand::kCascade, [this, area] { registry_.Cascade(area()); });
  SetHandler(FrameCommand::kArrangeIcons, [this] { registry_.ArrangeIcons(); });
  // The windows that exist; a handler already set (by a test) stays.
  if (!frame_->HasHandler(FrameCommand::kSetup)) {
    SetHandler(FrameCommand::kSetup, [this] { OpenSetup(); });
  }
  for (FrameCommand command :
       {FrameCommand::kPrintSetup, FrameCommand::kViewSchedule,
        FrameCommand::kAddMessage, FrameCommand::kAddProgram, FrameCommand::kGenericAdd,
        FrameCommand::kWindowLookup}) {
    // Handlers already set, for example by a test, are kept; the rest come from the desktop
    // windows.
    if (!frame_->HasHandler(command)) SetHandler(command, windows_opened_->HandlerFor(command));
  }
  // Without a manual folder the Help commands get no handler at all.
  if (!setup_.manual_folder.empty()) {
    SetHandler(FrameCommand::kHelpContents, [this] { OpenHelp("index.html"); });
    SetHandler(FrameCommand::kHelpSearch, [this] { OpenHelp("search.html"); });
    SetHandler(FrameCommand::kHelpHowToUse, [this] { OpenHelp("using-help.html"); });
  }
}

void DesktopProgram::StartUpSteps() {
  const Settings& settings = program_->settings();
  // The windows the settings ask for, in this order.
  const std::pair<bool, FrameCommand> startup[] = {
      {settings.Get<StartUpContacts>(), FrameCommand::kContacts},
      {settings.Get<StartUpClipboardSaver>(), FrameCommand::kClipboardSaver},
      {settings.Get<StartUpToDo>(), FrameCommand::kToDoList},
      {settings.Get<StartUpSchedule>(), FrameCommand::kViewSchedule},
  };
  // The wanted windows open in the array's order, and only after them does the frame minimise.
  for (const auto& [wanted, command] : startup)
    if (wanted) frame_->Run(command);
  if (settings.Get<StartUpMinimized>()) Minimise();
  program_->tick_plan().set_icon_wanted(std::string(kTrayIcon));
  // New tasks whose editor never closed (the program was killed meanwhile).
  if (Status s = RemoveAbandonedReservations(program_->db()); !s.ok()) {
    setup_.report("Could not remove the unfinished new tasks: " + s.text());
  }
  program_->Start();
  // The box is non-modal with the frame as parent and deletes itself, so editing and ticks
  // continue while it is up.
  if (!program_->lock().held()) {
    // Said once; the frame stays usable for editing, and takes over the
    // scheduling when the other program ends.
    auto* box = new QMessageBox(
        QMessageBox::Information, QStringLiteral("Vantaskel"),
        QStringLiteral("The tasks of %1 are already scheduled by %2.\n\nThis window can "
                       "edit them, but runs no tasks until that program ends.")
            .arg(Q(setup_.paths.data_folder), Q(program_->lock().Holder())),
        QMessageBox::Ok, frame_.get());
    box->setObjectName(QStringLiteral("ScheduledElsewhere"));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
  }
}

void DesktopProgram::RunTick() {
  // No tick runs once closing has begun, nor before Open() has succeeded.
  if (closing_ || !program_) return;
  const std::optional<TickOutcome> outcome = program_->Tick();
  // ticks_ counts only ticks that returned an outcome, never nested ones.
  if (outcome) ++ticks_;
  // A Close() made during this tick left the closing steps to be run here.
  if (closing_) {
    if (!closed_) FinishClose();
    return;
  }
  // A tick inside another (from a command while a box is up) leaves the
  // timer to the outer one.
  if (!outcome) return;
  frame_->SetIndicator(Q(outcome->indicator));
  // A store error is reported when it first appears, not on every tick.
  const std::string error = outcome->engine_status.ok() ? "" : outcome->engine_status.text();
  if (!error.empty() && error != last_error_) setup_.report("Store: " + error);
  last_error_ = error;
  // The icon's host went away while the frame was hidden in it: the frame
  // comes back, or the program could not be reached any more.
  if (in_tray() && !FrameTray::HostAvailable()) RestoreFromTray();
  // The timer is re-armed only here, so a tick cut short by closing or nesting starts no new one.
  timer_.start(outcome->period * 10);
}

bool DesktopProgram::NoTrayWanted() const {
  return program_ && program_->settings().Get<NoTray>();
}

void DesktopProgram::Minimise() {
  if (in_tray()) return;
  // tray_->Add fails when there is no tray host; NoTray skips the tray altogether. Either way the
  // frame is minimised normally.
  if (!NoTrayWanted() && tray_->Add(frame_->windowTitle())) {
    frame_->hide();
    return;
  }
  // No tray host, or NoTray: an ordinary minimised window.
  if (!frame_->isMinimized()) frame_->showMinimized();
}

void DesktopProgram::RestoreFromTray() {
  if (in_tray()) tray_->Remove();
  // Only the minimised flag is cleared, so a maximised frame comes back maximised.
  frame_->setWindowState((frame_->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  frame_->show();
  frame_->raise();
  frame_->activateWindow();
}

void DesktopProgram::Close() {
  // Calls after the first, whether from the frame, the tray, a signal or aboutToQuit, do nothing.
  if (closed_ || closing_) return;
  closing_ = true;
  // Only the QtDialogs made here are told of the closing; dialogs handed in through DesktopSetup
  // are not.
  if (own_dialogs_) own_dialogs_->set_closing();
  // An engine box is up (closed unanswered just now): the tick finishes
  // first, and the closing steps follow it.
  if (program_ && program_->tick_plan().ticking()) return;
  FinishClose();
}

void DesktopProgram::FinishClose() {
  // Both flags are set first, so neither Close() nor RunTick starts these steps again while they
  // run, and the timer is stopped before anything is closed.
  closing_ = true;
  closed_ = true;
  timer_.stop();
  if (reminders_) reminders_->CloseAll();
  registry_.CloseAll();
  if (tray_) tray_->Remove();
  if (program_) {
    // Hidden in the tray, the frame keeps the place saved before.
    if (frame_->isVisible()) {
      SavePosition(*frame_, IniPath(setup_.paths, kPositionFile), kFrameSection);
    }
    program_->Close();
  }
  frame_->set_may_close(true);
  frame_->hide();
  emit finished();
}

void DesktopProgram::OpenSetup() {
  // One Setup window: asking again brings it to the front.
  if (setup_window_) {
    setup_window_->raise();
    setup_window_->activateWindow();
    return;
  }
  const std::string position_file = IniPath(setup_.paths, kPositionFile);
  // The position file path is captured by value, so the placement callbacks do not depend on this
  // object.
  SetupSeams seams{program_->config(),
                   program_->settings(),
                   SystemLoginName,
                   HousekeepingTargets{program_->db(), program_->runner().queue(),
                                       program_->paths()},
                   *setup_.dialogs,
                   [this](const Settings& settings) {
                     // Each settings change is applied to the program at once, and the new date
                     // format is passed on to the desktop windows.
                     program_->ApplySettings();
                     windows_opened_->SetDateFormat(settings.Get<DateFormat>());
                   },
                   [position_file](QWidget& window, std::string_view name) {
                     RestorePosition(window, position_file, name, /*resizable=*/false);
                   },
                   [position_file](const QWidget& window, std::string_view name) {
                     // SavePosition takes a non-const widget, hence the const_cast.
                     SavePosition(const_cast<QWidget&>(window), position_file, name);
                   },
                   program_->date_locale()};
  auto* window = new SetupWindow(std::move(seams));
  setup_window_ = window;
  windows_opened_->Show(window);
}

void DesktopProgram::OpenHelp(const char* page) {
  // The page name is joined to the manual folder with a slash, and the folder itself goes in as
  // the third argument to Shell::Open.
  setup_.shell->Open(setup_.manual_folder + "/" + page, "", setup_.manual_folder);
}

void DesktopProgram::ShowAbout() {
  std::function<void()> picture;
  // The banner becomes a shortcut to the window-lookup list only when MonitorWindows is non-empty
  // and that command has a handler.
  if (program_ && !program_->settings().Get<MonitorWindows>().empty() &&
      frame_->HasHandler(FrameCommand::kWindowLookup)) {
    picture = [this] { frame_->Run(FrameCommand::kWindowLookup); };
  }
  // Before Open() succeeds, the caption falls back to the plain name.
  auto* about = new AboutBox(Q(program_ ? program_->Caption() : std::string("Vantaskel")),
                             Q(setup_.paths.data_folder), picture);
  // Registered so that the closing steps close it along with the other windows.
  registry_.Add(about);
  about->show();
}

// Frame: what the engine and the script runner ask of the frame.

void DesktopProgram::SetCaption(const std::string& text) {
  // The title is set only when it differs from the current one.
  if (frame_->windowTitle() != Q(text)) frame_->setWindowTitle(Q(text));
}

void DesktopProgram::SetStatus(int zone, const std::string& text) { frame_->SetZone(zone, Q(text)); }

void DesktopProgram::SetTrayTip(const std::string& text) { tray_->SetTip(Q(text)); }

void DesktopProgram::SetTrayIcon(const std::string& resource) { tray_->SetIcon(resource); }

std::string DesktopProgram::TrayIcon() const { return tray_->icon_name(); }

bool DesktopProgram::HasTrayIcon() const { return tray_->present(); }

bool DesktopProgram::Minimised() const { return in_tray() || frame_->isMinimized(); }

void DesktopProgram::Restore() {
  // Also covers a frame that is hidden but not in the tray.
  if (in_tray() || frame_->isMinimized() || !frame_->isVisible()) RestoreFromTray();
}

WindowHandle DesktopProgram::Handle() const {
  // The frame's native window id, cast to the platform's handle type.
  return static_cast<WindowHandle>(frame_->winId());
}

}  // namespace vtsk
