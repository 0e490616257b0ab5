/*
 * Builds the frame's windows, such as the schedule browser, the task editor, window lookup,
 * scripting and print setup, over one set of shared contexts, and opens each of them on request.
 * The constructor builds the form and script contexts and then the editor context, whose callbacks
 * keep the last sound file in the settings and the config and open scripting through this object.
 * HandlerFor maps each frame command to one of the open methods. Every window is opened through
 * Show, which adds it to the window registry and brings it to the front. While the schedule
 * browser is open it reports its selected day, which AddTask then uses as the preset date.
 */
#include "shell/desktop_windows.h"

#include <QPrintDialog>
#include <QWidget>

#include "personal/ui/window_lookup_windows.h"
#include "script/ui/update_scripting.h"  // before the list, which holds one
#include "script/ui/browse_scripting.h"
#include "shell/form/window_position.h"
#include "shell/list/browse_window.h"
#include "shell/window_registry.h"
#include "store/table.h"
#include "tasks/browser_ui/browse_schedule.h"
#include "tasks/ui/calendar_window.h"
#include "tasks/ui/editor_context.h"
#include "tasks/ui/update_schedule.h"

namespace vtsk {
namespace {

// Given to both form_ and scripts_, so both keep window positions in the same file.
constexpr const char* kPositionFile = "POSITION.INI";   // in the data folder, the current one

// The row of task `id`; 0 when it cannot be read.
std::int64_t RowOfTask(Database& db, std::int32_t id) {
  // Looks the task up by its ID key; any failed read gives 0 rather than a status.
  Table<Schedule> schedule(db);
  schedule.rec.ID = id;
  return schedule.Get(Schedule::KeyID).ok() ? schedule.Pointer() : 0;
}

// kView and any other request open the editor as a change.
EditRequest EditRequestOf(Request request) {
  switch (request) {
    case Request::kInsert: return EditRequest::kInsert;
    case Request::kDelete: return EditRequest::kDelete;
    default: return EditRequest::kChange;
  }
}

}  // namespace

// report_printer_ is built over printer_, and scripts_ over files_, report_printer_ and exchange_;
// each of these is declared earlier in the class, so it already exists.
DesktopWindows::DesktopWindows(const DesktopWindowsSetup& setup)
    : setup_(setup),
      files_(&setup.frame),
      report_printer_(printer_, setup.dialogs),
      form_{setup.dialogs, kPositionFile, "@d3", setup.date_locale, setup.time_locale},
      scripts_{setup.store.Main(), setup.dialogs, files_,       setup.windows,
               report_printer_,    exchange_,     kPositionFile, ""} {
  // Goes through SetDateFormat so that an empty setting falls back to "@d3".
  SetDateFormat(setup.settings.Get<DateFormat>());
  AdvanceWarningDefaults warning;
  warning.active = setup.warning_active;
  warning.days = setup.warning_days;
  warning.hundredths = setup.warning_hundredths;
  Settings& settings = setup.settings;
  ConfigStore& config = setup.config;
  // The lambdas capture the caller's settings and config, which outlive this object. scripts_ is
  // already built here, so OpenScripting can run.
  editor_ = std::make_unique<EditorContext>(EditorContext{
      setup.store, form_, files_, setup.sound, setup.engine.clock, warning,
      [&settings] { return settings.Get<LastWAVFile>(); },
      [&settings, &config](const std::string& file) {
        settings.Set<LastWAVFile>(file);
        // Writes back what the settings now hold, not `file` itself.
        config.PutConfig(LastWAVFile::kKey, settings.Get<LastWAVFile>());
      },
      [this](QWidget* parent, const Schedule& task) { OpenScripting(parent, task); }});
}

void DesktopWindows::SetDateFormat(const std::string& format) {
  form_.date_format = format.empty() ? "@d3" : format;
}

DesktopWindows::~DesktopWindows() = default;

// An empty function leaves the command disabled in the frame.
std::function<void()> DesktopWindows::HandlerFor(FrameCommand command) {
  switch (command) {
    case FrameCommand::kPrintSetup: return [this] { OpenPrintSetup(); };
    case FrameCommand::kViewSchedule: return [this] { OpenSchedule(); };
    case FrameCommand::kAddMessage: return [this] { AddTask("Display Message"); };
    case FrameCommand::kAddProgram: return [this] { AddTask("Run Program"); };
    case FrameCommand::kGenericAdd: return [this] { AddTask(""); };
    case FrameCommand::kWindowLookup: return [this] { OpenWindowLookup(); };
    default: return {};
  }
}

void DesktopWindows::Show(QWidget* window) {
  // A null from a failed open is ignored, so callers pass open results straight in.
  if (window == nullptr) return;
  setup_.registry.Add(window);
  window->show();
  window->raise();
  window->activateWindow();
}

void DesktopWindows::OpenPrintSetup() {
  if (QPrintDialog* dialog = report_printer_.Setup(&setup_.frame)) setup_.registry.Add(dialog);
}

void DesktopWindows::OpenSchedule() {
  // schedule_ becomes null once the browser is destroyed, so only one browser exists at a time.
  // showNormal restores it if it was minimized.
  if (schedule_) {
    schedule_->showNormal();
    schedule_->raise();
    schedule_->activateWindow();
    return;
  }
  BrowseScheduleHooks hooks;
  hooks.edit_task = [this](QWidget* parent, Request request, const Schedule& task,
                           BrowseScheduleHooks::Done done) {
    EditorOpening opening;
    opening.request = EditRequestOf(request);
    // An insert carries the list's task and date. A change or delete finds the row from the ID
    // instead, which is 0 when the task cannot be read.
    if (request == Request::kInsert) {
      opening.task = task;
      opening.preset_date = task.Date;
    } else {
      opening.row = RowOfTask(setup_.store.Main(), task.ID);
    }
    // A delete opens no window and answers done at once.
    if (request == Request::kDelete) {
      const bool gone = UpdateSchedule::Delete(opening.row, *editor_);
      done(gone ? Response::kCompleted : Response::kCancelled, 0);
      return;
    }
    UpdateSchedule* editor = UpdateSchedule::Open(opening, *editor_, parent);
    if (editor == nullptr) {
      done(Response::kCancelled, 0);
      return;
    }
    // Using parent as the context drops the slot if the parent goes first. A completed edit's row
    // is looked up again from the returned id.
    QObject::connect(editor, &UpdateSchedule::closed, parent,
                     [this, done](bool completed, std::int32_t id) {
                       done(completed ? Response::kCompleted : Response::kCancelled,
                            completed ? RowOfTask(setup_.store.Main(), id) : 0);
                     });
  };
  hooks.pick_day = [this](QWidget* parent, Date start, std::function<void(Date)> done) {
    Schedule every_day;
    auto* calendar = new Calendar(every_day, start, "", "None", *editor_, parent);
    // The calendar deletes itself after closing. Its Chosen() value is read in the finished slot,
    // before that deletion.
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(calendar, &QDialog::finished, calendar,
                     [calendar, done] { done(calendar->Chosen()); });
    calendar->open();
  };
  hooks.scripting = [this](QWidget* parent, std::int32_t id) {
    Show(BrowseScripting(scripts_, id, parent));
  };
  // Starts at 0 until the browser reports a selected day.
  hooks.selected_day_changed = [this](Date day) { browser_day_ = day; };
  BrowseSchedule* browser = OpenBrowseSchedule(setup_.store, form_, setup_.engine,
                                               BrowseScheduleOptions{}, std::move(hooks));
  schedule_ = browser;
  Show(browser);
}

void DesktopWindows::AddTask(const char* task_type) {
  EditorOpening opening;
  opening.request = EditRequest::kInsert;
  opening.task_type = task_type;   // after the new-task defaults, not instead of them
  // Opens the new task on the day selected in the browser.
  opening.preset_date = browser_day_;
  Show(UpdateSchedule::Open(opening, *editor_));
}

void DesktopWindows::OpenWindowLookup() { Show(BrowseWindowLookup(setup_.store, form_)); }

// Reached from the editor context's scripting callback set up in the constructor.
void DesktopWindows::OpenScripting(QWidget* parent, const Schedule& task) {
  Show(BrowseScripting(scripts_, task, parent));
}

}  // namespace vtsk
