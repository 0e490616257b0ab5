#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "script/script_moves.h"
#include "script/ui/script_window_context.h"
#include "shell/form/form_request.h"
#include "store/schedule.h"

class QLabel;
class QPushButton;
class QTableView;

namespace vtsk {

class RecordListModel;
class RowSource;
class UpdateScriptingWindow;
struct ListRow;

// BrowseScripting: the script of one task. A heading with the task's
// category, description and command; the items as "Action" and "Details"
// in running order; the item commands (through UpdateScripting), the four
// moves, import, export, "Clear All", "&Print" and "Cl&ose". After every
// command the list is read again and the item that was highlighted stays
// highlighted where it still exists. A non-modal top-level window: it never
// runs an event loop of its own, and deletes itself when closed.
class BrowseScriptingWindow : public QWidget {
  Q_OBJECT
 public:
  BrowseScriptingWindow(ScriptWindowContext& context, const Schedule& task,
                        QWidget* parent = nullptr);
  ~BrowseScriptingWindow() override;

  std::int32_t TaskId() const { return task_.ID; }
  QTableView& view() { return *view_; }
  // The row (rowid) of the highlighted item, 0 when none.
  std::int64_t CurrentRowid() const;
  // The item form opened by the last command, while it is open.
  UpdateScriptingWindow* OpenForm() const { return form_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Build();
  QPushButton* Button(const char* name, const QString& text, const char* tip);
  void UpdateCommands();
  void Reload(std::int64_t rowid, const ListRow* fallback = nullptr);
  void OpenItemForm(int request);   // ScriptFormRequest
  void Add();
  void Delete();
  void Move(ScriptMove move);
  void Import();
  void Export();
  void ClearAll();
  void Print();
  bool HighlightedSequence(std::int32_t* sequence);

  ScriptWindowContext& context_;
  Schedule task_;
  std::unique_ptr<RowSource> source_;
  RecordListModel* model_ = nullptr;
  QTableView* view_ = nullptr;
  QPointer<UpdateScriptingWindow> form_;
  std::vector<QPushButton*> need_row_;   // the commands on the highlighted item
};

// Opens the script list of task number `task_id` (its heading read from the
// task's row; blank when the row cannot be read) as a shown top-level
// window, and returns it.
BrowseScriptingWindow* BrowseScripting(ScriptWindowContext& context, std::int32_t task_id,
                                       QWidget* parent = nullptr);
// The same for a task the caller holds (the task editor's, maybe not yet
// written).
BrowseScriptingWindow* BrowseScripting(ScriptWindowContext& context, const Schedule& task,
                                       QWidget* parent = nullptr);

}  // namespace vtsk
