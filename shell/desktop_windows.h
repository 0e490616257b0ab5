#pragma once

#include <QPointer>
#include <QPrinter>
#include <functional>
#include <memory>
#include <string>

#include "engine/engine_seams.h"
#include "exchange/ui/report_printer.h"
#include "platform/qt/qt_file_dialogs.h"
#include "platform/windows.h"
#include "script/script_exchange_dialogs.h"
#include "script/ui/script_window_context.h"
#include "settings/config_store.h"
#include "settings/settings.h"
#include "shell/form/form_context.h"
#include "shell/frame_commands.h"
#include "store/schedule.h"
#include "store/store.h"

class QWidget;

namespace vtsk {

class WindowRegistry;
struct EditorContext;

// What the program's windows are built over. Every reference outlives the
// DesktopWindows.
struct DesktopWindowsSetup {
  Store& store;
  Settings& settings;          // LastWAVFile, DateFormat
  ConfigStore& config;         // where LastWAVFile is written
  const EngineSeams& engine;   // what the scheduler runs with (Run Now)
  Dialogs& dialogs;
  Sound& sound;                // the editor's alarm test
  Windows& windows;            // the titles scripts can name
  WindowRegistry& registry;    // the frame's window list
  QWidget& frame;
  DateLocale date_locale;
  TimeLocale time_locale;
  // Section "Warning" of VTSK.INI, read at start-up.
  bool warning_active = false;
  int warning_days = 0;
  int warning_hundredths = 0;
};

// The frame's lists, forms, task editor and script windows, built in this
// one place over the contexts they share, the file choosers and the one
// printer. A command whose window does not exist gets no handler and stays
// disabled.
class DesktopWindows {
 public:
  explicit DesktopWindows(const DesktopWindowsSetup& setup);
  ~DesktopWindows();

  // The handler for `command`, or an empty one when no window here answers it.
  std::function<void()> HandlerFor(FrameCommand command);

  // Each opens its window shown and in the frame's window list.
  void OpenPrintSetup();
  void OpenSchedule();
  void AddTask(const char* task_type);   // "": the type is chosen in the editor
  void OpenWindowLookup();
  void OpenScripting(QWidget* parent, const Schedule& task);

  // The date format changed in the settings.
  void SetDateFormat(const std::string& format);

  FormContext& form() { return form_; }
  EditorContext& editor() { return *editor_; }
  // Adds `window` to the frame's window list and shows it in front.
  void Show(QWidget* window);

 private:
  DesktopWindowsSetup setup_;
  QtFileDialogs files_;
  QPrinter printer_;
  ReportPrinter report_printer_;
  ScriptExchangeMemory exchange_;
  FormContext form_;
  std::unique_ptr<EditorContext> editor_;
  ScriptWindowContext scripts_;
  Date browser_day_ = 0;
  QPointer<QWidget> schedule_;
};

}  // namespace vtsk
