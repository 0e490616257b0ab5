#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "app/program/headless_automation.h"
#include "app/program/program.h"
#include "personal/clipboard_saver.h"
#include "platform/frame.h"
#include "platform/qt/qt_clock.h"
#include "platform/qt/qt_dialogs.h"
#include "shell/late_reminders.h"
#include "shell/reminders/qt_reminders.h"
#include "shell/reminders/reminder_notifier.h"
#include "shell/saved_placement.h"
#include "shell/desktop_windows.h"
#include "shell/frame_tray.h"
#include "shell/main_frame.h"
#include "shell/window_registry.h"

namespace vtsk {

class ClipboardWatch;
class StopSignals;

struct DesktopSetup {
  Paths paths;
  // The HTML manual's folder (docs/manual); Help is disabled without one.
  std::string manual_folder;
  // Notes for the terminal (a seam that cannot work, KEYCODES.TXT).
  std::function<void(const std::string&)> report = [](const std::string&) {};
  // The platform objects; null ones are made here (tests hand in fakes).
  Shell* shell = nullptr;
  Clock* clock = nullptr;
  Dialogs* dialogs = nullptr;
  // Watch SIGTERM, SIGINT and SIGHUP (off in tests that share a process).
  bool watch_stop_signals = true;
};

// The desktop program: the shared program assembly driven by the frame's
// timer, the frame `MAIN` with its menus, toolbar and status zones, the
// tray, the start-up steps and the closing steps.
class DesktopProgram final : public QObject, private Frame {
  Q_OBJECT

 public:
  explicit DesktopProgram(DesktopSetup setup);
  ~DesktopProgram() override;

  // Opens the program and the frame and runs the start-up steps; the first
  // tick follows 1 second later. On failure nothing is shown and the
  // error says why.
  Status Open();

  // The closing steps, once: the program's own windows closed, the tray
  // icon removed, the frame's position saved, "Exit Vantaskel" logged, the
  // tables closed; then finished() is emitted (main() ends the event loop
  // on it). Inside a tick (an engine box is up) the box returns unanswered
  // and the steps run when the tick is over.
  void Close();
  bool closed() const { return closed_; }

  // Into the tray (or an ordinary minimised window without a tray host or
  // with NoTray) and back.
  void Minimise();
  void RestoreFromTray();
  bool in_tray() const { return tray_ && tray_->present(); }

  // The timer tick; public so that tests can drive it on a fake clock.
  void RunTick();

  MainFrame& frame() { return *frame_; }
  FrameTray& tray() { return *tray_; }
  QtReminders& reminders() { return *reminders_; }
  DesktopWindows& windows() { return *windows_opened_; }
  Program& program() { return *program_; }
  WindowRegistry& registry() { return registry_; }
  QTimer& timer() { return timer_; }
  int ticks() const { return ticks_; }   // ticks run to their end

  // Start-up windows and other commands from the windows' own code.
  void SetHandler(FrameCommand command, std::function<void()> handler);

 signals:
  void finished();

 private:
  // Frame, as the engine and the script runner see the frame.
  void SetCaption(const std::string& text) override;
  void SetStatus(int zone, const std::string& text) override;
  void SetTrayTip(const std::string& text) override;
  void SetTrayIcon(const std::string& resource) override;
  std::string TrayIcon() const override;
  bool HasTrayIcon() const override;
  bool Minimised() const override;
  void Restore() override;
  WindowHandle Handle() const override;

  void InstallCommands();
  void StartUpSteps();
  void FinishClose();
  void OpenSetup();
  void OpenHelp(const char* page);
  void ShowAbout();
  bool NoTrayWanted() const;

  DesktopSetup setup_;
  std::unique_ptr<Shell> own_shell_;
  std::unique_ptr<Clock> own_clock_;
  std::unique_ptr<QtDialogs> own_dialogs_;
  std::unique_ptr<DesktopRefusals> refusals_;
  std::unique_ptr<Windows> windows_;
  std::unique_ptr<Keyboard> keyboard_;
  std::unique_ptr<Ipc> ipc_;
  std::unique_ptr<Processes> processes_;
  std::unique_ptr<Sound> sound_;
  WindowRegistry registry_;
  LateReminders late_reminders_;
  std::unique_ptr<SavedPlacement> placement_;
  std::unique_ptr<ReminderNotifier> notifier_;
  std::unique_ptr<QtReminders> reminders_;
  std::unique_ptr<MainFrame> frame_;
  std::unique_ptr<FrameTray> tray_;
  std::unique_ptr<Program> program_;
  std::unique_ptr<DesktopWindows> windows_opened_;
  QPointer<QWidget> setup_window_;
  std::unique_ptr<ClipboardSaver> clipboard_saver_;
  ClipboardWatch* clipboard_watch_ = nullptr;
  StopSignals* stop_signals_ = nullptr;
  QTimer timer_;
  int ticks_ = 0;
  std::string last_error_;
  bool closing_ = false;
  bool closed_ = false;
};

}  // namespace vtsk
