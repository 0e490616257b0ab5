#pragma once

#include <QDialog>
#include <cstdint>
#include <map>
#include <string>

#include "script/script_item_form.h"
#include "script/ui/script_window_context.h"
#include "shell/form/form_request.h"
#include "store/table.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace vtsk {

// UpdateScripting: the form of one script item. The help text of the chosen
// action, the "&Action" choices in three columns, one page per kind of
// action with the chosen one in front, "&OK" and "Cancel". Every control
// writes into the form's values as it is edited (ScriptItemForm holds the
// rules); "&OK" writes the row. Opened with open(): window-modal to its
// list, no event loop of its own; it deletes itself when it ends and says
// how it ended once, through formFinished().
class UpdateScriptingWindow : public QDialog {
  Q_OBJECT
 public:
  // `table` holds the row being changed (read when the form opened; its
  // version is what the rewrite checks), or nothing for a new item.
  UpdateScriptingWindow(ScriptWindowContext& context, ScriptFormRequest request,
                        ScriptItemForm form, std::unique_ptr<Table<Scripting>> table,
                        QWidget* parent = nullptr);
  ~UpdateScriptingWindow() override;

  const ScriptItemForm& form() const { return form_; }

 signals:
  // The form ended: kCompleted with the row written, or kCancelled.
  void formFinished(vtsk::Response response, qint64 pointer);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  QWidget* BuildActions();
  QTabWidget* BuildPages();
  QComboBox* WindowTitles(const char* name, std::string Scripting::*field);
  QLineEdit* Text(const char* name, int width, std::string Scripting::*field);
  void Load();
  void ShowChoice();
  void Choose(std::string_view action);
  void Browse();
  void Advanced();
  void FillTitles(QComboBox* combo);
  void OnOk();
  bool Write();
  void End(Response response);

  ScriptWindowContext& context_;
  ScriptFormRequest request_;
  ScriptItemForm form_;
  std::unique_ptr<Table<Scripting>> table_;
  bool loading_ = false;
  bool ended_ = false;
  std::int64_t written_ = 0;

  QPlainTextEdit* help_ = nullptr;
  QButtonGroup* actions_ = nullptr;
  QTabWidget* pages_ = nullptr;
  std::map<std::string, QLineEdit*, std::less<>> texts_;   // by field name
  std::map<std::string, QComboBox*, std::less<>> titles_;
  QLineEdit* seconds_ = nullptr;
  QButtonGroup* join_ = nullptr;
  QButtonGroup* window_condition_ = nullptr;
  QButtonGroup* time_condition_ = nullptr;
  QSpinBox* time_elapsed_ = nullptr;
  QLineEdit* message_title_ = nullptr;
  QLineEdit* message_text_ = nullptr;
};

// Opens the item form of task `task_id` for `request`: insert (the
// defaults, numbered after the task's last item), copy (the values of the
// row at `pointer`, numbered after the last item) or change (the row at
// `pointer`). A form of task number 0 shows the "Internal Error" box once
// open and refuses "&OK". Returns nullptr, after the "Record Retrieval
// Error" box, when the row or the numbering cannot be read.
UpdateScriptingWindow* UpdateScripting(ScriptWindowContext& context, ScriptFormRequest request,
                                       std::int32_t task_id, std::int64_t pointer,
                                       QWidget* parent = nullptr);

// The delete request of the form: "Confirm Delete", then the row at
// `pointer` is removed, without showing the form. True when it was removed.
bool DeleteScriptItem(ScriptWindowContext& context, std::int64_t pointer);

}  // namespace vtsk
