#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/file_dialogs.h"

namespace vtsk {

// The desktop's open and save dialogs through QFileDialog, opened with
// open(): window-modal to their parent, no nested event loop. The answer
// arrives when the dialog closes. Never changes the current folder.
class QtFileDialogs final : public FileDialogs {
 public:
  // `parent`: the window the dialogs belong to; without one they belong to
  // the active window.
  explicit QtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}

  void Open(const FileDialogRequest& request, FileChosen done) override;
  void Save(const FileDialogRequest& request, bool confirm_overwrite, FileChosen done) override;

 private:
  void Ask(const FileDialogRequest& request, bool save, bool confirm_overwrite, FileChosen done);

  QPointer<QWidget> parent_;
};

// Qt's name filter for one entry of a type list: "Scripts (*.sh *.py)".
QString QtNameFilter(const FileFilter& filter);

}  // namespace vtsk
