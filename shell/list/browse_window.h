#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "shell/form/form_context.h"
#include "shell/form/form_window.h"
#include "shell/list/list_declaration.h"
#include "shell/list/list_view.h"
#include "shell/list/record_list_model.h"

class QAction;
class QLineEdit;
class QTabBar;

namespace vtsk {


// The one list window: a tab per page, one table view over a
// RecordListModel, the commands as buttons and as the right-click menu from
// the same QActions (Insert, Delete, Ctrl+Enter and double-click too), a
// locator fed by the printable keys typed in the list. A form's completed
// request reloads the list on the row the form left. Saves its position
// (and, when its ListSpec asks for it, its column layout) when it closes, and
// deletes itself then.
class BrowseWindow : public QWidget {
  Q_OBJECT
 public:
  BrowseWindow(ListSpec spec, FormContext& context, QWidget* parent = nullptr);
  ~BrowseWindow() override;

  RecordListModel& model() { return *model_; }
  QTableView& view() { return *view_; }
  const ListSpec& spec() const { return spec_; }
  // The row the list highlights (0 when none).
  std::int64_t CurrentRowid() const;
  // The commands as the right-click menu shows them: "&Add|~&Edit|~&Delete".
  std::string MenuText() const;
  // Highlights the row at `rowid` when it is in the loaded window.
  bool Highlight(std::int64_t rowid);
  // The form window opened by the last command, while it is open.
  FormWindow* OpenForm() const { return form_; }

 signals:
  // A picker's choice ("&Select", Enter or a double-click).
  void rowSelected(qint64 rowid);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildActions();
  void BuildLayout();
  void SwitchPage(int index);
  void UpdateCommands();
  void Run(Request request);
  void Select();
  void FormDone(Response response, qint64 pointer, const ListRow& anchor);
  void Reload(std::int64_t rowid, const ListRow* fallback);
  void SetRow(int row);
  void Locate(const QString& text);
  void HandleReadFailure();
  void DeleteWhenIdle();
  std::string DesignedLayout() const;
  void RestoreLayout();
  void SaveLayout();

  ListSpec spec_;
  FormContext& context_;
  std::unique_ptr<RowSource> source_;
  RecordListModel* model_ = nullptr;
  QTabBar* tabs_ = nullptr;
  ListView* view_ = nullptr;
  QLineEdit* locator_ = nullptr;
  QAction* insert_ = nullptr;
  QAction* change_ = nullptr;
  QAction* remove_ = nullptr;
  QAction* select_ = nullptr;
  QAction* close_ = nullptr;
  QPointer<FormWindow> form_;
  bool closing_ = false;
  int running_ = 0;   // steps on the stack that may show boxes
  bool showing_failure_ = false;
};

}  // namespace vtsk
