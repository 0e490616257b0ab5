#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "store/holidays.h"
#include "store/schedule.h"
#include "store/table.h"
#include "tasks/task_edit.h"
#include "tasks/ui/editor_context.h"

class QTabWidget;
class QPushButton;

namespace vtsk {

class TaskPage;
class CommandPage;
class MessagePage;
class WhenPage;
class AdvancedPage;

// How the task editor is asked to open.
struct EditorOpening {
  EditRequest request = EditRequest::kChange;
  std::int64_t row = 0;   // change and delete: the task's row
  Schedule task;          // insert: a blank record, or the task being copied
  Date preset_date = 0;   // insert: the day the caller shows (0: today)
  // Insert of a new task (blank `task`): the task type it starts with once the
  // new-task defaults are set ("Display Message" for "Add Message"); blank
  // keeps the defaults' own.
  std::string task_type;
};

// "Update the Schedule": adds, changes or deletes one task, on five pages.
// The window edits its own buffer; OK checks the fields, then writes the
// task and what its exceptions make of it in one transaction; Cancel (or
// the close box) leaves the table as it was.
class UpdateSchedule : public QDialog {
  Q_OBJECT
 public:
  // Opens the editor (open() when it has a parent, show() otherwise, never a
  // nested loop) and returns it; it deletes itself when closed. A delete
  // request asks, deletes and returns nullptr, as does an insert whose
  // number cannot be reserved or a change of a row that cannot be read.
  static UpdateSchedule* Open(const EditorOpening& opening, EditorContext& context,
                              QWidget* parent = nullptr);
  // Deletes the task at `row` as the delete request does; whether it went.
  static bool Delete(std::int64_t row, EditorContext& context);
  ~UpdateSchedule() override;

  // The buffer: the task as the user left it; after a completed close, as stored.
  const Schedule& Task() const { return schedule_.rec; }
  bool Completed() const { return completed_; }
  WhenPage& When() const { return *when_; }

 signals:
  // The editor closed; `completed`: the task was saved (or nothing needed
  // saving). `id` is the task's number.
  void closed(bool completed, std::int32_t id);

 protected:
  void done(int result) override;

 private:
  UpdateSchedule(EditorContext& context, QWidget* parent);
  bool Begin(const EditorOpening& opening);
  void Build();
  void LoadCategories();
  void LoadLinkedCopy();
  void ApplyTaskType();
  void ShowAll();
  void Ok();

  EditorContext& context_;
  Table<Schedule> schedule_;
  Table<Holidays> holidays_;
  EditSession session_;
  QTabWidget* tabs_ = nullptr;
  TaskPage* task_ = nullptr;
  CommandPage* command_ = nullptr;
  MessagePage* message_ = nullptr;
  WhenPage* when_ = nullptr;
  AdvancedPage* advanced_ = nullptr;
  bool completed_ = false;
  bool finished_ = false;   // the edit was saved or cancelled
  bool saving_ = false;     // OK's boxes are open
};

}  // namespace vtsk
