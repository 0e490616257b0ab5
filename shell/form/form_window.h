#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>
#include <vector>

#include "shell/form/form_context.h"
#include "shell/form/form_logic.h"

class QLabel;
class QPushButton;
class QWidget;

namespace vtsk {

// The one form window: builds its inputs from the form's description, runs
// the session's steps, and reports once, through finished(), how it ended.
// Open it with Start(): it either ends at once (a refused request, a delete)
// or opens window-modal to its parent with QDialog::open(), never exec(), so
// no event loop of its own runs. It deletes itself when it ends.
class FormWindow : public QDialog {
  Q_OBJECT
 public:
  FormWindow(std::unique_ptr<FormLogic> logic, FormContext& context, QWidget* parent = nullptr);
  ~FormWindow() override;

  // Runs the request. Returns false when the form ended without showing
  // (finished() has then been emitted).
  bool Start(Request request, std::int64_t pointer = 0);

  FormLogic& logic() { return *logic_; }
  // A step is running (maybe showing a box): the window must not be deleted
  // now, nor its parent list.
  bool Busy() const { return busy_; }

 signals:
  // Emitted once, when the form ends: its response and the row it leaves.
  void formFinished(vtsk::Response response, qint64 pointer);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void ShowTexts();
  std::vector<std::string> ReadTexts() const;
  void Apply(const FormStep& step);
  void OnOk();
  void OnCancel();
  void End();
  void Finish();

  std::unique_ptr<FormLogic> logic_;
  FormContext& context_;
  std::vector<QWidget*> inputs_;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  bool busy_ = false;    // a step (and maybe its boxes) is running
  bool ended_ = false;
  bool close_pending_ = false;   // closed while a step's box was open
};

}  // namespace vtsk
