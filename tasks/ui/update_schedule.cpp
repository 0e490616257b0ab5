/*
 * The task editor window. It adds or changes one schedule task through five pages that all edit
 * the same buffer record, and it passes delete requests straight to DeleteTask. Open() creates the
 * window, Begin() loads or reserves the record and starts an edit session, and Build() makes the
 * pages and fills them. OK reads the When page's entries and has SaveTask write the buffer. Every
 * other way out goes through done(), which cancels the session once unless a save has finished it
 * and then emits closed.
 */
#include "tasks/ui/update_schedule.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/exceptions.h"
#include "shell/form/window_position.h"
#include "shell/messages/standard_warning.h"
#include "store/categories.h"
#include "tasks/ui/advanced_page.h"
#include "tasks/ui/command_page.h"
#include "tasks/ui/editor_widgets.h"
#include "tasks/ui/message_page.h"
#include "tasks/ui/task_page.h"
#include "tasks/ui/when_page.h"

namespace vtsk {

namespace {
// The window's object name, also the key under which its position is saved.
constexpr const char* kProcedure = "UpdateSchedule";
// Tab indices: they must follow the order of the addTab calls in Build(), because ApplyTaskType
// hides tabs by index.
enum Page { kTaskPage, kCommandPage, kMessagePage, kWhenPage, kAdvancedPage };
}  // namespace

// Both tables use the store's main database: schedule_ holds the buffer being edited, and
// holidays_ is passed to the exception rules when saving.
UpdateSchedule::UpdateSchedule(EditorContext& context, QWidget* parent)
    : QDialog(parent),
      context_(context),
      schedule_(context.store.Main()),
      holidays_(context.store.Main()) {
  setObjectName(kProcedure);
  setAttribute(Qt::WA_DeleteOnClose);
}

UpdateSchedule::~UpdateSchedule() {
  // Destroyed without closing (the program ends while it is open): an insert
  // still takes its reserved row away.
  if (!finished_) CancelEdit(schedule_, session_);
}

bool UpdateSchedule::Delete(std::int64_t row, EditorContext& context) {
  // A table of its own, because no editor window exists for a delete.
  Table<Schedule> schedule(context.store.Main());
  if (Status s = schedule.Reget(row); !s.ok()) {
    context.form.dialogs.Show(
        MakeStandardMessage(StandardMessage::kRecordRetrieval, s.text(), "Schedule"));
    return false;
  }
  // DeleteTask asks the user and deletes, and its result is the return value.
  return DeleteTask(schedule, context.form.dialogs);
}

UpdateSchedule* UpdateSchedule::Open(const EditorOpening& opening, EditorContext& context,
                                     QWidget* parent) {
  // A delete never opens a window, so the caller gets nullptr whatever Delete returns.
  if (opening.request == EditRequest::kDelete) {
    Delete(opening.row, context);
    return nullptr;
  }
  auto* window = new UpdateSchedule(context, parent);
  // A failed start deletes the window before it is shown, so closed() is never emitted for it.
  if (!window->Begin(opening)) {
    delete window;
    return nullptr;
  }
  window->Build();
  if (parent)
    window->open();
  else
    window->show();
  return window;
}

bool UpdateSchedule::Begin(const EditorOpening& opening) {
  Dialogs& dialogs = context_.form.dialogs;
  // The opening's record is copied into the buffer first, so BeginInsert works on either a blank
  // record or the copied task. new_task is decided before BeginInsert changes the record.
  if (opening.request == EditRequest::kInsert) {
    schedule_.rec = opening.task;
    const bool new_task = opening.task.TaskType.empty();
    if (!BeginInsert(schedule_, context_.clock.Today(), context_.clock.Now(),
                     opening.preset_date, dialogs, &session_)
             .ok()) {
      return false;
    }
    // This runs after BeginInsert, so the requested type replaces the one the defaults set, and
    // only for a new task; a copied task keeps its own type.
    if (new_task && !opening.task_type.empty()) schedule_.rec.TaskType = opening.task_type;
    return true;
  }
  // A change rereads the row, so the buffer starts from what is stored now, and BeginChange then
  // opens the session.
  if (Status s = schedule_.Reget(opening.row); !s.ok()) {
    dialogs.Show(MakeStandardMessage(StandardMessage::kRecordRetrieval, s.text(), "Schedule"));
    return false;
  }
  session_ = BeginChange(schedule_);
  return true;
}

void UpdateSchedule::Build() {
  setWindowTitle(session_.request == EditRequest::kInsert ? "Adding a Schedule Task"
                                                          : "Changing a Schedule Task");
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("Pages");
  // All five pages get a reference to the same buffer record, so an edit on one page is seen by
  // the others and by SaveTask.
  Schedule& task = schedule_.rec;
  task_ = new TaskPage(task, context_, tabs_);
  command_ = new CommandPage(task, context_, tabs_);
  message_ = new MessagePage(task, context_, tabs_);
  when_ = new WhenPage(task, context_, tabs_);
  advanced_ = new AdvancedPage(task, context_, tabs_);
  tabs_->addTab(task_, "&Task");
  tabs_->addTab(command_, "&Command");
  tabs_->addTab(message_, "&Message");
  tabs_->addTab(when_, "&When");
  tabs_->addTab(advanced_, "&Advanced");
  layout->addWidget(tabs_, 1);

  // Plain buttons: a button box would make OK the default button when shown.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton("&OK", this);
  ok->setObjectName("OK");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("Cancel");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  // Enter finishes the entry being typed (its checks run); it does not save
  // the task half-typed. OK is pressed, or reached with Tab and Space.
  for (QPushButton* button : {ok, cancel}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &UpdateSchedule::Ok);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Choosing a type reapplies which tabs and controls apply, then redisplays the When page.
  connect(task_, &TaskPage::taskTypeChosen, this, [this] {
    ApplyTaskType();
    when_->Show();   // "None" sets the time
  });

  // Categories are loaded before ShowAll, so the first Show() of the task page selects the task's
  // category in a filled list.
  LoadCategories();
  LoadLinkedCopy();
  ShowAll();
  // The size is at least 358 by 174 dialog units.
  resize(std::max(sizeHint().width(), DialogUnitsX(*this, 358)),
         std::max(sizeHint().height(), DialogUnitsY(*this, 174)));
  RestorePosition(*this, context_.form.position_file, kProcedure, false);
}

void UpdateSchedule::LoadCategories() {
  std::vector<std::string> names;
  Table<Categories> categories(context_.store.Main());
  categories.SetFirst(Categories::KeyCategory);
  // Rows are read in key order until Next fails. A failure other than running out of rows shows a
  // box but keeps the names already read.
  Status s;
  while ((s = categories.Next()).ok()) names.push_back(categories.rec.Category);
  if (s.code() != ErrorCode::kNoMoreRows)
    context_.form.dialogs.Show(
        MakeStandardMessage(StandardMessage::kRecordRetrieval, s.text(), "Categories"));
  // The names are sorted here. SetCategories then puts the blank entry in front of them.
  std::sort(names.begin(), names.end());
  task_->SetCategories(std::move(names));
}

void UpdateSchedule::LoadLinkedCopy() {
  std::optional<Schedule> copy;
  // An ExceptionLink of 0 means no linked task. A link whose row cannot be read also leaves the
  // copy empty for the When page's preview.
  if (schedule_.rec.ExceptionLink != 0) {
    Table<Schedule> linked(context_.store.Main());
    linked.rec.ID = schedule_.rec.ExceptionLink;
    if (linked.Get(Schedule::KeyID).ok()) copy = linked.rec;
  }
  when_->SetLinkedCopy(std::move(copy));
}

void UpdateSchedule::ApplyTaskType() {
  const TaskTypeView& view = TaskTypeViewOf(schedule_.rec.TaskType);
  // setTabVisible hides whole tabs while the pages' own calls hide single controls; the tab
  // indices come from Page.
  tabs_->setTabVisible(kCommandPage, view.command_page);
  tabs_->setTabVisible(kMessagePage, view.message_page);
  command_->SetCommandVisible(view.command);
  message_->SetMessageVisible(view.message);
  when_->SetTimeVisible(view.time);
}

void UpdateSchedule::ShowAll() {
  // Every page is filled before ApplyTaskType decides what is visible.
  for (EditorPage* page : std::initializer_list<EditorPage*>{task_, command_, message_, when_,
                                                             advanced_})
    page->Show();
  ApplyTaskType();
}

void UpdateSchedule::Ok() {
  // finished_ also stops a second save after a completed one.
  if (saving_ || finished_) return;
  // When entries that do not read stop OK after one box, before anything is written.
  if (!when_->ReadEntries()) return;
  // saving_ makes done() ignore any attempt to close while SaveTask's boxes run their own event
  // loops. The QPointer tells whether the window was destroyed meanwhile, in which case no member
  // may be touched.
  saving_ = true;
  QPointer<UpdateSchedule> self(this);
  ExceptionContext exceptions{holidays_, context_.store.Main(), context_.clock,
                              context_.form.dialogs};
  const SaveOutcome outcome = SaveTask(schedule_, exceptions, session_, context_.form.dialogs);
  if (!self) return;
  saving_ = false;
  switch (outcome) {
    case SaveOutcome::kCompleted:
      // finished_ is set before done(), so the saved edit is not cancelled.
      completed_ = true;
      finished_ = true;
      done(Accepted);
      break;
    case SaveOutcome::kStayOpen:
      // The fields may have been corrected, or replaced by another station's values.
      ShowAll();
      break;
    case SaveOutcome::kClosed:
      // finished_ is still false here, so done() cancels the session.
      done(Rejected);
      break;
  }
}

void UpdateSchedule::done(int result) {
  if (saving_) return;   // OK's box is still open
  // The session is cancelled at most once; the destructor checks finished_ too.
  if (!finished_) {
    CancelEdit(schedule_, session_);
    finished_ = true;
  }
  SavePosition(*this, context_.form.position_file, kProcedure);
  QDialog::done(result);
  // closed() follows QDialog::done. completed_ is false for every close except a completed save.
  emit closed(completed_, session_.id);
}

}  // namespace vtsk
