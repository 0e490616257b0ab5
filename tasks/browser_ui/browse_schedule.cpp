/*
 * A window that lists Schedule rows on four tab pages: one day, all by date, by category, and the
 * user's marked rows. Each page builds its own RowSource for the RecordListModel, and SwitchPage
 * swaps that source in and reloads around the task that was current. Commands are QActions shared
 * by the popup menu, the buttons and the keys, and UpdateCommands enables them from the hooks
 * given and whether a row is current. Editing, picking and searching go through hooks whose
 * callbacks check the window through QPointer and closing_. Engine notices and a timer reload the
 * list, and closeEvent stops both before the window deletes itself.
 */
#include "tasks/browser_ui/browse_schedule.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "engine/quick_start.h"
#include "engine/run_now.h"
#include "shell/form/window_position.h"
#include "shell/list/list_view.h"
#include "shell/list/widest_texts.h"
#include "shell/messages/standard_warning.h"
#include "store/table.h"
#include "tasks/browser_ui/marked_row_source.h"
#include "tasks/browser_ui/schedule_rows.h"
#include "tasks/browser_ui/search_schedule.h"
#include "tasks/browser_ui/select_categories.h"
#include "tasks/browser_ui/task_state_icons.h"

namespace vtsk {
namespace {

constexpr const char* kProcedure = "BrowseSchedule";
constexpr const char* kCaption = "View Schedule";

// Column headings and widths in characters (the first column is the icon).
struct Column {
  const char* heading;
  int width;
};
// Column 5 is Task Type, which UpdateCommands reads to decide on Scripting. BuildLayout overrides
// the icon column's width with 24 pixels.
constexpr Column kColumns[] = {{"", 3},          {"Date", 12},        {"Time", 9},
                               {"Category", 20}, {"Description", 40}, {"Task Type", 14},
                               {"Schedule Type", 14}};

// The button mirrors its action: a click triggers the action, and the action's changed signal
// keeps the button's enabled state in step, so only the actions need to be enabled or disabled.
QPushButton* ButtonFor(QAction* action, QWidget* parent, const char* name) {
  auto* button = new QPushButton(action->text(), parent);
  button->setObjectName(name);
  button->setToolTip(action->toolTip());
  button->setEnabled(action->isEnabled());
  QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
  QObject::connect(action, &QAction::changed, button,
                   [button, action] { button->setEnabled(action->isEnabled()); });
  return button;
}

QAction* MakeAction(QWidget* parent, const char* text, const char* tip, const char* name) {
  auto* action = new QAction(QString::fromUtf8(text), parent);
  action->setToolTip(QString::fromUtf8(tip));
  action->setObjectName(name);
  return action;
}

}  // namespace

// The order matters: model_ must exist before BuildLayout gives it to the view, and tabs_ is
// created in BuildLayout before its text and page are set. currentChanged is connected only after
// setCurrentIndex, so the first page is switched exactly once, by the explicit SwitchPage call.
BrowseSchedule::BrowseSchedule(Store& store, FormContext& context, const EngineSeams& seams,
                               BrowseScheduleOptions options, BrowseScheduleHooks hooks,
                               QWidget* parent)
    : QWidget(parent, Qt::Window),
      store_(store),
      context_(context),
      seams_(seams),
      options_(std::move(options)),
      hooks_(std::move(hooks)) {
  // The window deletes itself when closed, which is why the hook callbacks hold a QPointer and not
  // a bare this.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(kProcedure);
  QString title = kCaption;
  if (options_.multi_user && !options_.user_id.empty())
    title += " - " + QString::fromStdString(options_.user_id);
  setWindowTitle(title);
  if (!hooks_.pick_category) {
    // The default picker keeps store and context by reference, so both must outlive the window.
    hooks_.pick_category = [&store, &context](QWidget* parent,
                                              std::function<void(std::string)> done) {
      SelectCategories(store, context, parent, std::move(done));
    };
  }
  if (!hooks_.search) {
    // The default search copies the clock pointer, the user and the pick_day hook as they are now,
    // so a later change to hooks_.pick_day does not reach it. Its done callback drops the int
    // result.
    const Clock* clock = &seams_.clock;
    const std::int32_t user = options_.user;
    auto pick_date = hooks_.pick_day;
    hooks_.search = [&store, &context, clock, user, pick_date](QWidget* parent,
                                                               std::function<void()> done) {
      SearchSchedule* search = OpenSearchSchedule(
          store, context, *clock, user, [done = std::move(done)](int) { done(); }, parent);
      search->SetDatePicker(pick_date);
    };
  }
  // Both start at today. Tick follows midnight only while these two are still equal.
  selected_day_ = last_seen_day_ = seams_.clock.Today();
  if (hooks_.selected_day_changed) hooks_.selected_day_changed(selected_day_);

  std::vector<QString> headings;
  for (const Column& column : kColumns) headings.push_back(column.heading);
  model_ = new RecordListModel(headings, std::vector<bool>(headings.size(), false), this);
  // Queued, so the warning and the close run later from the event loop, not inside the model's own
  // read.
  connect(model_, &RecordListModel::readFailed, this, &BrowseSchedule::HandleReadFailure,
          Qt::QueuedConnection);
  connect(model_, &QAbstractItemModel::modelReset, this, &BrowseSchedule::UpdateCommands);
  connect(model_, &QAbstractItemModel::rowsInserted, this, &BrowseSchedule::UpdateCommands);
  BuildActions();
  BuildLayout();
  tabs_->setTabText(kDay, QString::fromStdString(
                              FormatDate(selected_day_, context_.date_format, context_.date_locale)));
  // full_schedule opens the window on All by Date; otherwise it opens on the day page.
  page_ = options_.full_schedule ? kAllByDate : kDay;
  tabs_->setCurrentIndex(page_);
  SwitchPage(page_);
  connect(tabs_, &QTabBar::currentChanged, this, &BrowseSchedule::SwitchPage);

  // The engine's notice comes inside its tick: only note it and reload later.
  subscription_ = seams_.refresh.Subscribe([this] {
    // A burst of notices posts only one RefreshPosted, which clears this flag again.
    if (refresh_posted_) return;
    refresh_posted_ = true;
    QMetaObject::invokeMethod(this, &BrowseSchedule::RefreshPosted, Qt::QueuedConnection);
  });
  timer_ = new QTimer(this);
  timer_->setObjectName("BrowseTimer");
  connect(timer_, &QTimer::timeout, this, &BrowseSchedule::Tick);
  // Each timeout runs Tick, which checks for a new day and for changes in the source.
  timer_->start(options_.timer_ms);
  // This runs after BuildLayout's resize, so a saved geometry overrides the default size.
  RestorePosition(*this, context_.position_file, kProcedure, true);
}

// Also covers destruction without a close event; after a close, subscription_ is already 0.
BrowseSchedule::~BrowseSchedule() { seams_.refresh.Unsubscribe(subscription_); }

void BrowseSchedule::BuildActions() {
  add_ = MakeAction(this, "&Add", "Add a new task (tabbed)", "AddAction");
  copy_ = MakeAction(this, "Cop&y", "Copy the highlighted task to a new task", "CopyAction");
  edit_ = MakeAction(this, "&Edit", "Edit the highlighted task", "EditAction");
  delete_ = MakeAction(this, "&Delete", "Delete the highlighted task", "DeleteAction");
  reschedule_ = MakeAction(this, "Reschedule",
                           "Rescheduling Wizard - ideal for holidays, and temporary changes",
                           "RescheduleAction");
  run_now_ = MakeAction(this, "Run Now", "Run the highlighted task", "RunNowAction");
  scripting_ = MakeAction(this, "&Scripting", "", "ScriptingAction");
  close_ = MakeAction(this, "Cl&ose", "Close this window", "CloseAction");
  connect(add_, &QAction::triggered, this, [this] { Edit(Request::kInsert); });
  // Copy sends kView; Edit turns that into an insert that starts from the highlighted task's
  // values.
  connect(copy_, &QAction::triggered, this, [this] { Edit(Request::kView); });
  connect(edit_, &QAction::triggered, this, [this] { Edit(Request::kChange); });
  connect(delete_, &QAction::triggered, this, [this] { Edit(Request::kDelete); });
  connect(run_now_, &QAction::triggered, this, &BrowseSchedule::RunNowCommand);
  connect(close_, &QAction::triggered, this, &QWidget::close);
  connect(reschedule_, &QAction::triggered, this, [this] {
    // The task is read afresh from the store. The reload on completion happens only if the window
    // still exists.
    Schedule task;
    if (!hooks_.reschedule || !ReadSelected(&task)) return;
    QPointer<BrowseSchedule> self(this);
    hooks_.reschedule(this, task, [self] {
      if (self) self->ReloadHere();
    });
  });
  connect(scripting_, &QAction::triggered, this, [this] {
    Schedule task;
    if (hooks_.scripting && ReadSelected(&task)) hooks_.scripting(this, task.ID);
  });

  popup_ = new QMenu(this);
  popup_->setObjectName("BrowsePopup");
  popup_->addAction(add_);
  popup_->addAction(edit_);
  popup_->addAction(delete_);
  popup_->addSeparator();
  popup_->addAction(copy_);
  popup_->addSeparator();
  popup_->addAction(reschedule_);
  popup_->addAction(run_now_);
  quick_start_ = popup_->addMenu("Quick Start");
  quick_start_->setObjectName("QuickStartMenu");
  for (const QuickStartChoice& choice : kQuickStartChoices) {
    QAction* item = quick_start_->addAction(
        QString::fromUtf8(choice.caption.data(), static_cast<int>(choice.caption.size())));
    // Each item captures its own interval.
    const Time interval = choice.interval;
    connect(item, &QAction::triggered, this, [this, interval] { QuickStartCommand(interval); });
  }
  quick_start_->addSeparator();
  // Cancel is connected to nothing, so choosing it only closes the menu.
  quick_start_->addAction("Cancel");
  popup_->addSeparator();
  popup_->addAction(scripting_);
}

void BrowseSchedule::BuildLayout() {
  const QFontMetrics metrics(font());
  // At least 1, so the sizes derived from it never collapse to zero.
  const int unit_x = std::max(1, metrics.averageCharWidth()) ;
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabBar(this);
  tabs_->setObjectName("Pages");
  tabs_->setExpanding(false);
  for (const char* caption : {"Day Schedule", "All by Date", "All by Category", "Selected"})
    tabs_->addTab(caption);
  layout->addWidget(tabs_);

  view_ = new ListView(this, 4, 18);   // the state icons are 16 high
  view_->SetListModel(model_);
  view_->SetCellDelegate(new ScheduleCellDelegate(view_));
  view_->horizontalHeader()->setStretchLastSection(true);
  view_->horizontalHeader()->setHighlightSections(false);
  // Dates, times and the fixed types are shown whole in any font.
  const std::vector<std::string> fits[std::size(kColumns)] = {
      {}, WidestDateTexts(context_), WidestTimeTexts(context_, 3), {}, {}, TaskTypeTexts(),
      ScheduleTypeTexts()};
  // Each width comes from its count of characters and, where a list is given, from the widest
  // texts, so dates, times and types fit in the current font.
  for (std::size_t i = 0; i < std::size(kColumns); ++i)
    view_->setColumnWidth(static_cast<int>(i),
                          ListColumnWidth(view_->fontMetrics(), kColumns[i].width, fits[i]));
  view_->setColumnWidth(0, 24);
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // A right-click on a row makes it current before the commands are enabled, so the menu acts on
    // that row. A click on empty space keeps the current row.
    const QModelIndex index = view_->indexAt(at);
    if (index.isValid()) SetRow(index.row());
    UpdateCommands();
    popup_->popup(view_->viewport()->mapToGlobal(at));
  });
  connect(view_, &QAbstractItemView::doubleClicked, this, [this] {
    if (edit_->isEnabled()) edit_->trigger();
  });
  // Catches Ctrl+Enter, Insert and Delete for the list (see eventFilter).
  view_->installEventFilter(this);
  layout->addWidget(view_, 1);
  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &BrowseSchedule::UpdateCommands);

  auto* bottom = new QHBoxLayout;
  pick_day_ = new QPushButton("&Pick Day", this);
  pick_day_->setObjectName("PickDay");
  pick_day_->setToolTip("Select a day for which to view tasks");
  connect(pick_day_, &QPushButton::clicked, this, &BrowseSchedule::PickDay);
  pick_category_ = new QPushButton("&Pick Category", this);
  pick_category_->setObjectName("PickCategory");
  pick_category_->setToolTip("Select a category for which to view tasks");
  connect(pick_category_, &QPushButton::clicked, this, &BrowseSchedule::PickCategory);
  search_ = new QPushButton("Search", this);
  search_->setObjectName("Search");
  search_->setToolTip("Select criteria for schedule view");
  connect(search_, &QPushButton::clicked, this, &BrowseSchedule::Search);
  for (QPushButton* button : {pick_day_, pick_category_, search_}) bottom->addWidget(button);
  locator_ = new QLineEdit(this);
  locator_->setObjectName("Locator");
  locator_->setPlaceholderText("Locate");
  locator_->setMaximumWidth(14 * unit_x);
  connect(locator_, &QLineEdit::textEdited, this, &BrowseSchedule::Locate);
  // Typing in the view itself is passed to Locate through this callback as well.
  view_->SetLocator(locator_, [this](const QString& text) { Locate(text); });
  bottom->addWidget(locator_);
  bottom->addStretch(1);
  bottom->addWidget(ButtonFor(add_, this, "Add"));
  bottom->addWidget(ButtonFor(copy_, this, "Copy"));
  bottom->addWidget(ButtonFor(edit_, this, "Edit"));
  bottom->addWidget(ButtonFor(delete_, this, "Delete"));
  bottom->addWidget(ButtonFor(reschedule_, this, "Reschedule"));
  bottom->addWidget(ButtonFor(run_now_, this, "RunNow"));
  bottom->addWidget(ButtonFor(close_, this, "Close"));
  layout->addLayout(bottom);

  // 380 by 182 dialog units, at least 300 by 150 (x: a quarter of the
  // average character width, y: an eighth of the line height).
  const double dx = unit_x / 4.0;
  const double dy = metrics.height() / 8.0;
  // For example, with an average character width of 8 and a line height of 16, dx and dy are both
  // 2: the minimum size is 600 by 300, and the start size is 364 high and at least 760 wide.
  setMinimumSize(static_cast<int>(300 * dx), static_cast<int>(150 * dy));
  resize(std::max(static_cast<int>(380 * dx), sizeHint().width()), static_cast<int>(182 * dy));
}

// The day and category pages read one key with a range record that holds the chosen value. The
// Selected page reads the user's marked rows. Any other page, All by Date, reads every row in date
// order.
std::unique_ptr<RowSource> BrowseSchedule::SourceFor(int page) {
  Database& db = store_.Main();
  switch (page) {
    case kDay: {
      Schedule range;
      range.Date = selected_day_;
      return std::make_unique<TableRowSource<Schedule>>(db, Schedule::KeyDate,
                                                        ScheduleCells(context_), range, 1);
    }
    case kByCategory: {
      // The key's text compares without regard to case: "home" shows "Home".
      Schedule range;
      range.Category = category_;
      return std::make_unique<TableRowSource<Schedule>>(db, Schedule::KeyCategory,
                                                        ScheduleCells(context_), range, 1);
    }
    case kSelected:
      return std::make_unique<MarkedRowSource>(db, store_.Tags(), options_.user,
                                               ScheduleCells(context_), DateLocator(context_));
    default:
      return std::make_unique<TableRowSource<Schedule>>(
          db, Schedule::KeyDate, ScheduleCells(context_), Schedule{}, 0, DateLocator(context_));
  }
}

void BrowseSchedule::SwitchPage(int page) {
  // Ignores any index outside the four pages, such as the -1 that QTabBar sends when it has no
  // current tab.
  if (page < kDay || page > kSelected) return;
  // Taken before the source is replaced, so the same task stays highlighted on the new page when
  // it appears there.
  const std::int64_t rowid = CurrentRowid();
  page_ = page;
  pick_day_->setVisible(page == kDay);
  pick_category_->setVisible(page == kByCategory);
  search_->setVisible(page == kSelected);
  search_->setEnabled(static_cast<bool>(hooks_.search));
  pick_day_->setEnabled(static_cast<bool>(hooks_.pick_day));
  pick_category_->setEnabled(static_cast<bool>(hooks_.pick_category));
  // source_ owns the source. The model holds only a pointer, so source_ must outlive the model's
  // use of it.
  source_ = SourceFor(page);
  model_->SetSource(source_.get());
  locator_->clear();
  source_->Changed();
  Reload(rowid);
}

// With a rowid, the list shows the rows around that task and selects it. With 0, it starts at the
// first row. A failed read is reported through readFailed, not here.
void BrowseSchedule::Reload(std::int64_t rowid) {
  int row = -1;
  Status s;
  if (rowid != 0) {
    s = model_->ShowAround(rowid, nullptr, &row);
  } else {
    s = model_->ShowFirst();
    row = 0;
  }
  if (!s.ok()) return;   // the model reports it (HandleReadFailure)
  SetRow(row);
}

void BrowseSchedule::ReloadHere() {
  if (closing_) return;
  const int row = view_->currentIndex().isValid() ? view_->currentIndex().row() : -1;
  const ListRow* current = model_->RowAt(row);
  // Copied before ShowAround rebuilds the rows, and then passed to the model as the position to
  // return to.
  const ListRow anchor = current != nullptr ? *current : ListRow{};
  int shown = -1;
  Status s = anchor.rowid != 0 ? model_->ShowAround(anchor.rowid, &anchor, &shown)
                               : model_->ShowFirst();
  // When no row was current, the list restarts at the top.
  if (anchor.rowid == 0) shown = 0;
  if (s.ok()) SetRow(shown);
}

void BrowseSchedule::SetRow(int row) {
  // Any row outside the list, such as -1 when the task was not found, leaves the selection alone,
  // but the commands are still updated.
  if (row >= 0 && row < model_->rowCount()) {
    const QModelIndex index = model_->index(row, 1);
    view_->setCurrentIndex(index);
    view_->selectRow(row);
    view_->scrollTo(index);
  }
  UpdateCommands();
}

std::int64_t BrowseSchedule::CurrentRowid() const {
  // Returns 0 before the view exists and whenever no row is current. Throughout this class, a
  // rowid of 0 means no row.
  if (view_ == nullptr) return 0;
  const QModelIndex current = view_->currentIndex();
  return current.isValid() ? model_->RowidAt(current.row()) : 0;
}

void BrowseSchedule::UpdateCommands() {
  // Add needs only the editor hook. Copy, Edit and Delete also need a current row. Scripting is
  // enabled only when the Task Type text starts with R or B.
  const bool has_row = model_->rowCount() > 0 && CurrentRowid() != 0;
  const bool editor = static_cast<bool>(hooks_.edit_task);
  add_->setEnabled(editor);
  copy_->setEnabled(editor && has_row);
  edit_->setEnabled(editor && has_row);
  delete_->setEnabled(editor && has_row);
  reschedule_->setEnabled(static_cast<bool>(hooks_.reschedule) && has_row);
  run_now_->setEnabled(has_row);
  quick_start_->setEnabled(has_row);
  bool scripted = false;
  if (has_row) {
    const QString type =
        model_->data(model_->index(view_->currentIndex().row(), 5)).toString();
    scripted = type.startsWith('R') || type.startsWith('B');
  }
  scripting_->setEnabled(static_cast<bool>(hooks_.scripting) && scripted);
}

// Describes the popup as one string: items are separated by '|', a separator is '-', and a
// disabled item starts with '~', as in "&Add|~&Edit|...". The submenu appears under its title,
// "Quick Start".
std::string BrowseSchedule::MenuText() const {
  std::string text;
  for (QAction* action : popup_->actions()) {
    if (!text.empty()) text += '|';
    if (action->isSeparator()) {
      text += '-';
      continue;
    }
    if (!action->isEnabled()) text += '~';
    text += action->text().toStdString();
  }
  return text;
}

// The task is read from the store by rowid, not taken from the list row, so each command acts on
// the stored values. A task deleted in the meantime reloads the list. Other errors show a warning.
// In both cases the result is false.
bool BrowseSchedule::ReadSelected(Schedule* task) {
  const std::int64_t rowid = CurrentRowid();
  if (rowid == 0) return false;
  Table<Schedule> table(store_.Main());
  const Status s = table.Reget(rowid);
  if (s.code() == ErrorCode::kNotFound) {   // deleted meanwhile
    ReloadHere();
    return false;
  }
  if (!s.ok()) {
    StandardWarning(context_.dialogs, StandardMessage::kRecordRetrieval,
                    ErrorTextOf(s.text(), s.detail()), "Schedule");
    return false;
  }
  *task = table.rec;
  return true;
}

// A new task starts with the shown category on the category page, and with the selected day on the
// day page. When the editor completes with a rowid, the list moves to that task; otherwise it
// reloads in place.
void BrowseSchedule::Edit(Request request) {
  if (!hooks_.edit_task || closing_) return;
  Schedule task;
  const bool copy = request == Request::kView;   // "Cop&y": an insert on the task's values
  if (request != Request::kInsert && !ReadSelected(&task)) return;
  if (request == Request::kInsert && page_ == kByCategory) task.Category = category_;
  if (request == Request::kInsert && page_ == kDay) task.Date = selected_day_;
  QPointer<BrowseSchedule> self(this);
  hooks_.edit_task(this, copy ? Request::kInsert : request, task,
                   [self](Response response, std::int64_t rowid) {
                     if (!self || self->closing_) return;
                     if (response == Response::kCompleted && rowid != 0)
                       self->Reload(rowid);
                     else
                       self->ReloadHere();
                   });
}

void BrowseSchedule::RunNowCommand() {
  Schedule task;
  if (closing_ || !ReadSelected(&task)) return;
  QPointer<BrowseSchedule> self(this);
  RunNow(task, seams_);   // may ask: the window can be closed meanwhile
  if (self) self->ReloadHere();
}

void BrowseSchedule::QuickStartCommand(Time interval) {
  Schedule task;
  if (closing_ || !ReadSelected(&task)) return;
  std::int32_t id = 0;
  // A failure is shown as a retrieval warning, and the list is left as it is.
  const Status s = QuickStart(store_.Main(), task, seams_.clock, interval, &id);
  if (!s.ok()) {
    StandardWarning(context_.dialogs, StandardMessage::kRecordRetrieval,
                    ErrorTextOf(s.text(), s.detail()), "Schedule");
    return;
  }
  ReloadHere();
}

// The day is stored even when another page is showing. SwitchPage reads it the next time the day
// page is opened.
void BrowseSchedule::SetSelectedDay(Date day) {
  selected_day_ = day;
  if (hooks_.selected_day_changed) hooks_.selected_day_changed(day);
  tabs_->setTabText(kDay, QString::fromStdString(FormatDatePicture(day, 3, context_.date_locale)));
  if (page_ == kDay) SwitchPage(kDay);
}

void BrowseSchedule::PickDay() {
  if (!hooks_.pick_day) return;
  QPointer<BrowseSchedule> self(this);
  hooks_.pick_day(this, selected_day_, [self](Date day) {
    // A day of 0 from the picker is ignored.
    if (self && !self->closing_ && day != 0) self->SetSelectedDay(day);
  });
}

void BrowseSchedule::PickCategory() {
  if (!hooks_.pick_category) return;
  QPointer<BrowseSchedule> self(this);
  hooks_.pick_category(this, [self](std::string category) {
    if (!self || self->closing_) return;
    // Stored even when another page is showing, and used the next time the category page is
    // opened.
    self->category_ = std::move(category);
    if (self->page_ == kByCategory) self->SwitchPage(kByCategory);
  });
}

void BrowseSchedule::Search() {
  if (!hooks_.search) return;
  QPointer<BrowseSchedule> self(this);
  hooks_.search(this, [self] {
    // Reloads whatever page is showing once the search finishes.
    if (self && !self->closing_) self->SwitchPage(self->page_);
  });
}

void BrowseSchedule::RefreshPosted() {
  // Cleared before the reload, so a notice that arrives during the reload posts a new one.
  refresh_posted_ = false;
  ReloadHere();
}

// For example, with last_seen_day_ and selected_day_ both on Monday, the first tick on Tuesday
// moves the selection to Tuesday. If the user had picked Friday, only last_seen_day_ moves, and
// Friday stays selected.
void BrowseSchedule::Tick() {
  if (closing_) return;
  const Date today = seams_.clock.Today();
  if (today != last_seen_day_) {
    const bool followed = selected_day_ == last_seen_day_;
    last_seen_day_ = today;
    if (followed) {
      SetSelectedDay(today);
      return;   // the day page was read afresh
    }
  }
  // Otherwise the list is reloaded only when its source reports a change.
  if (source_ && source_->Changed()) ReloadHere();
}

void BrowseSchedule::Locate(const QString& text) {
  int row = -1;
  // Empty text returns to the first row. Any other text moves to the position the model finds for
  // it. If either read fails, the selection is not touched.
  if (text.isEmpty()) {
    if (!model_->ShowFirst().ok()) return;
    row = 0;
  } else if (!model_->ShowAt(text.toStdString(), &row).ok()) {
    return;
  }
  SetRow(row);
}

void BrowseSchedule::HandleReadFailure() {
  if (closing_) return;
  // After a failed read, the window warns and then closes, which also deletes it.
  const Status error = model_->LastError();
  StandardWarning(context_.dialogs, StandardMessage::kRecordRetrieval,
                  ErrorTextOf(error.text(), error.detail()), "Schedule");
  close();
}

bool BrowseSchedule::eventFilter(QObject* watched, QEvent* event) {
  if (watched != view_ || event->type() != QEvent::KeyPress)
    return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const int code = key->key();
  // Plain allows only Shift and the keypad flag, so Shift+Insert adds but Ctrl+Insert does not.
  // Each key is consumed even when its command is disabled.
  const bool plain = (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
  if ((code == Qt::Key_Return || code == Qt::Key_Enter) &&
      (key->modifiers() & Qt::ControlModifier)) {
    if (edit_->isEnabled()) edit_->trigger();
    return true;
  }
  if (code == Qt::Key_Insert && plain) {
    if (add_->isEnabled()) add_->trigger();
    return true;
  }
  if (code == Qt::Key_Delete && plain) {
    if (delete_->isEnabled()) delete_->trigger();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void BrowseSchedule::closeEvent(QCloseEvent* event) {
  // closing_ makes this run only once. It stops the timer and the notices so that no late reload
  // touches a window being deleted, and the pending callbacks check the same flag.
  if (!closing_) {
    closing_ = true;
    timer_->stop();
    seams_.refresh.Unsubscribe(subscription_);
    subscription_ = 0;
    SavePosition(*this, context_.position_file, kProcedure);
  }
  event->accept();
}

BrowseSchedule* OpenBrowseSchedule(Store& store, FormContext& context, const EngineSeams& seams,
                                   BrowseScheduleOptions options, BrowseScheduleHooks hooks) {
  // The window has no parent and deletes itself on close, so the returned pointer becomes invalid
  // after a close.
  auto* window =
      new BrowseSchedule(store, context, seams, std::move(options), std::move(hooks));
  window->show();
  return window;
}

}  // namespace vtsk
