#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/engine_seams.h"
#include "engine/schedule_refresh.h"
#include "shell/form/form_context.h"
#include "shell/form/form_request.h"
#include "shell/list/list_view.h"
#include "shell/list/record_list_model.h"
#include "store/schedule.h"
#include "store/store.h"

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabBar;
class QTimer;

namespace vtsk {

// The windows the browser opens but does not own; the program hands them in.
// An empty hook leaves its command disabled.
struct BrowseScheduleHooks {
  using Done = std::function<void(Response response, std::int64_t rowid)>;
  // The task editor for `request` on `task`: for an insert a preset buffer (a
  // copy when it holds a task's number), for a change or delete the task as
  // stored. `done` gets the row the editor left (the new task on an insert).
  std::function<void(QWidget* parent, Request request, const Schedule& task, Done done)> edit_task;
  // The calendar from `start`; `done` gets the date picked (or `start`).
  std::function<void(QWidget* parent, Date start, std::function<void(Date)> done)> pick_day;
  // The category picker; `done` gets the category chosen (not called on
  // close). Empty: SelectCategories.
  std::function<void(QWidget* parent, std::function<void(std::string)> done)> pick_category;
  // The search window; `done` runs when it closes. Empty: SearchSchedule.
  std::function<void(QWidget* parent, std::function<void()> done)> search;
  // The rescheduling wizard on `task`; `done` runs when it closes.
  std::function<void(QWidget* parent, const Schedule& task, std::function<void()> done)> reschedule;
  // The script list of task `id`.
  std::function<void(QWidget* parent, std::int32_t id)> scripting;
  // Told every new day the browser shows (the editor's date for a new task).
  std::function<void(Date)> selected_day_changed;
};

struct BrowseScheduleOptions {
  bool full_schedule = false;   // open on "All by Date"
  bool multi_user = false;
  std::string user_id;          // shown in the title in multi-user mode
  std::int32_t user = 0;        // whose marks "Selected" shows
  int timer_ms = 10000;         // the midnight and other-process check
};

// "View Schedule": the tasks on four pages ("Day Schedule", "All by Date",
// "All by Category", "Selected"), each row marked with its state's icon and
// date colour. Reloads when the engine says it changed the schedule (on a
// queued call, never inside the notice) and when its timer sees that another
// connection wrote to the file; follows the day across midnight. Deletes
// itself when closed.
class BrowseSchedule : public QWidget {
  Q_OBJECT
 public:
  enum Page { kDay, kAllByDate, kByCategory, kSelected };

  BrowseSchedule(Store& store, FormContext& context, const EngineSeams& seams,
                 BrowseScheduleOptions options, BrowseScheduleHooks hooks,
                 QWidget* parent = nullptr);
  ~BrowseSchedule() override;

  RecordListModel& model() { return *model_; }
  QTableView& view() { return *view_; }
  QMenu& popup() { return *popup_; }
  Date SelectedDay() const { return selected_day_; }
  const std::string& Category() const { return category_; }
  std::int64_t CurrentRowid() const;
  // The popup's items as the user sees them: "&Add|~&Edit|-|...", greyed
  // ones with "~" in front, separators as "-".
  std::string MenuText() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildActions();
  void BuildLayout();
  std::unique_ptr<RowSource> SourceFor(int page);
  void SwitchPage(int page);
  void Reload(std::int64_t rowid);
  void ReloadHere();
  void SetRow(int row);
  void UpdateCommands();
  void Locate(const QString& text);
  void RefreshPosted();
  void Tick();
  void SetSelectedDay(Date day);
  bool ReadSelected(Schedule* task);
  void Edit(Request request);
  void RunNowCommand();
  void QuickStartCommand(Time interval);
  void PickDay();
  void PickCategory();
  void Search();
  void HandleReadFailure();

  Store& store_;
  FormContext& context_;
  EngineSeams seams_;
  BrowseScheduleOptions options_;
  BrowseScheduleHooks hooks_;
  ScheduleRefresh::Id subscription_ = 0;
  Date selected_day_ = 0;
  Date last_seen_day_ = 0;
  std::string category_;
  int page_ = kDay;
  bool refresh_posted_ = false;
  bool closing_ = false;
  std::unique_ptr<RowSource> source_;
  RecordListModel* model_ = nullptr;
  QTabBar* tabs_ = nullptr;
  ListView* view_ = nullptr;
  QLineEdit* locator_ = nullptr;
  QMenu* popup_ = nullptr;
  QMenu* quick_start_ = nullptr;
  QTimer* timer_ = nullptr;
  QPushButton* pick_day_ = nullptr;
  QPushButton* pick_category_ = nullptr;
  QPushButton* search_ = nullptr;
  QAction* add_ = nullptr;
  QAction* copy_ = nullptr;
  QAction* edit_ = nullptr;
  QAction* delete_ = nullptr;
  QAction* reschedule_ = nullptr;
  QAction* run_now_ = nullptr;
  QAction* scripting_ = nullptr;
  QAction* close_ = nullptr;
};

// Opens "View Schedule" as its own top-level window and shows it.
BrowseSchedule* OpenBrowseSchedule(Store& store, FormContext& context, const EngineSeams& seams,
                                   BrowseScheduleOptions options, BrowseScheduleHooks hooks);

}  // namespace vtsk
