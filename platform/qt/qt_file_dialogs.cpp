/*
 * Shows open and save file dialogs without blocking: Open and Save both go to Ask, which builds a
 * QFileDialog, opens it window-modally and returns at once. The `done` callback is called later,
 * from the dialog's finished signal, with the first chosen path or nullopt, and the dialog deletes
 * itself when it closes.
 */
#include "platform/qt/qt_file_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStringList>

#include <memory>

namespace vtsk {

// Name "Text" with patterns "*.txt" and "*.log" gives "Text (*.txt *.log)"; no patterns give "Text
// (*)".
QString QtNameFilter(const FileFilter& filter) {
  QStringList patterns;
  for (const std::string& p : filter.patterns) patterns << QString::fromStdString(p);
  if (patterns.isEmpty()) patterns << QStringLiteral("*");
  return QString::fromStdString(filter.name) + QStringLiteral(" (") + patterns.join(' ') +
         QStringLiteral(")");
}

void QtFileDialogs::Open(const FileDialogRequest& request, FileChosen done) {
  Ask(request, false, false, std::move(done));
}

void QtFileDialogs::Save(const FileDialogRequest& request, bool confirm_overwrite,
                         FileChosen done) {
  Ask(request, true, confirm_overwrite, std::move(done));
}

void QtFileDialogs::Ask(const FileDialogRequest& request, bool save, bool confirm_overwrite,
                        FileChosen done) {
  // With no parent set, the dialog is parented to the active window, if there is one.
  QWidget* parent = parent_ ? parent_.data() : QApplication::activeWindow();
  auto* dialog = new QFileDialog(parent, QString::fromStdString(request.title));
  dialog->setObjectName(QStringLiteral("FileDialog"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The caller's confirm flag is inverted into Qt's "don't confirm" option.
  dialog->setOption(QFileDialog::DontConfirmOverwrite, !confirm_overwrite);

  QStringList names;
  for (const FileFilter& f : request.filters) names << QtNameFilter(f);
  if (!names.isEmpty()) dialog->setNameFilters(names);
  // An "executables" entry cannot be told by name on Linux: it shows the
  // files the user may run.
  const std::vector<FileFilter> filters = request.filters;
  auto apply_filter = [dialog, filters, names](const QString& chosen) {
    // The chosen text is looked up in `names`, which was built in the same order as `filters`, so
    // the index picks the matching filter; an unknown text gives -1 and no executables-only view.
    const qsizetype index = names.indexOf(chosen);
    const bool executables = index >= 0 && filters[static_cast<size_t>(index)].executables_only;
    // NoDot hides "." but keeps "..", so the user can still go up.
    QDir::Filters shown = QDir::AllDirs | QDir::Files | QDir::Drives | QDir::NoDot;
    if (executables) shown |= QDir::Executable;
    dialog->setFilter(shown);
  };
  QObject::connect(dialog, &QFileDialog::filterSelected, dialog, apply_filter);
  // Applied once for the first filter, which the dialog shows first; with no filters the dialog
  // keeps Qt's default view.
  if (!names.isEmpty()) apply_filter(names.front());

  dialog->setDirectory(request.start_folder.empty() ? QDir::currentPath()
                                                     : QString::fromStdString(request.start_folder));
  if (!request.start_file.empty()) dialog->selectFile(QString::fromStdString(request.start_file));

  // finished() comes once, when the dialog closes by any way.
  auto answer = std::make_shared<FileChosen>(std::move(done));
  QObject::connect(dialog, &QDialog::finished, dialog, [dialog, answer](int result) {
    if (!*answer) return;
    FileChosen call = std::move(*answer);
    *answer = nullptr;
    // A rejected dialog or an empty selection gives nullopt; of several selected files only the
    // first is passed on.
    const QStringList files = dialog->selectedFiles();
    if (result == QDialog::Accepted && !files.isEmpty())
      call(files.front().toStdString());
    else
      call(std::nullopt);
  });
  dialog->open();
}

}  // namespace vtsk
