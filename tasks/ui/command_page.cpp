/*
 * Builds the "&Command" editor page: command and start-folder fields with greyed hints, a browse
 * button and the scripting button. Typing stores the field, trimmed of trailing blanks, into task_
 * and emits edited(). Show() copies the task back with showing_ set, which mutes those handlers.
 * SetCommandVisible hides or shows the command and folder controls as one group. Browsing passes
 * the chosen path to ChooseProgram, which updates the task before the page is redrawn.
 */
#include "tasks/ui/command_page.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "tasks/ui/editor_widgets.h"

namespace vtsk {

namespace {

QLabel* Hint(const char* text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setEnabled(false);   // drawn greyed, as a hint
  return label;
}

// Only trailing spaces are removed, so " run.sh  " becomes " run.sh" and leading spaces stay.
std::string Trimmed(const QString& text) {
  std::string value = S(text);
  while (!value.empty() && value.back() == ' ') value.pop_back();
  return value;
}

}  // namespace

CommandPage::CommandPage(Schedule& task, EditorContext& context, QWidget* parent)
    : EditorPage(task, context, parent) {
  auto* layout = new QGridLayout(this);
  command_ = new QLineEdit(this);
  command_->setObjectName("Command");
  command_->setToolTip("Program to start");
  LimitCharacters(command_, Schedule::kCommandWidth);
  WidthForCharacters(command_, 50);
  auto* command_label = new QLabel("Comma&nd:", this);
  command_label->setBuddy(command_);
  auto* command_hint =
      Hint("Enter any valid program name, along with the parameters it needs here...", this);
  auto* browse = new QPushButton("&Browse", this);
  browse->setObjectName("BrowseCommand");
  browse->setToolTip("Select a program to start");
  path_ = new QLineEdit(this);
  path_->setObjectName("Path");
  path_->setToolTip("Directory (Folder) to start the command in");
  LimitCharacters(path_, Schedule::kPathWidth);
  auto* path_label = new QLabel("Start &in:", this);
  path_label->setBuddy(path_);
  auto* path_hint = Hint(
      "If the program must be started from a specific directory or folder, enter it here...",
      this);
  layout->addWidget(command_label, 0, 0);
  layout->addWidget(command_, 0, 1);
  layout->addWidget(browse, 0, 2);
  layout->addWidget(command_hint, 1, 1, 1, 2);
  layout->addWidget(path_label, 2, 0);
  layout->addWidget(path_, 2, 1, 1, 2);
  layout->addWidget(path_hint, 3, 1, 1, 2);
  // These are the controls SetCommandVisible toggles; the scripting button and its hints stay
  // outside the group.
  command_controls_ = {command_label, command_,  command_hint, browse,
                       path_label,    path_,     path_hint};

  scripting_ = new QPushButton("&Scripting", this);
  scripting_->setObjectName("Scripting");
  scripting_->setToolTip("Send keystrokes, DDE commands, etc.");
  // The task's script list is the program's window; without one the
  // button stays disabled rather than pretend.
  scripting_->setEnabled(static_cast<bool>(context.scripting));
  // context.scripting is checked again at click time, because the enabled state was taken only
  // once, at construction.
  connect(scripting_, &QPushButton::clicked, this, [this, &task, &context] {
    if (context.scripting) context.scripting(window(), task);
  });
  layout->addWidget(scripting_, 4, 0);
  layout->addWidget(Hint("<- Press this to send keystrokes or DDE commands", this), 4, 1, 1, 2);
  layout->addWidget(
      Hint("TIP:  If you just want to use scripting, enter \"N/A\" as the command above.", this),
      5, 0, 1, 3);
  layout->setRowStretch(6, 1);
  layout->setColumnStretch(1, 1);

  connect(command_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (showing_) return;
    // A trailing blank is dropped from task_ but stays in the field until a later Show finds the
    // texts differ and replaces it.
    task_.Command = Trimmed(text);
    emit edited();
  });
  connect(path_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (showing_) return;
    task_.Path = Trimmed(text);
    emit edited();
  });
  connect(browse, &QPushButton::clicked, this, &CommandPage::BrowseProgram);
}

void CommandPage::BrowseProgram() {
  FileDialogRequest request;
  request.title = "Choose a Program to Start";
  request.filters =
      ParseFileFilters("All Files|*.*|EXEs|*.EXE|COMs|*.COM|BATs|*.BAT|Shortcuts|*.LNK");
  // Programs on Linux rarely carry an extension: offer the executables too.
  request.filters.insert(request.filters.begin() + 1, FileFilter{"Programs", {"*"}, true});
  // The chooser opens in the task's start folder; no start file is given.
  request.start_folder = task_.Path;
  QPointer<CommandPage> self(this);
  // If the page is gone by the time the chooser answers, or nothing was chosen, the callback does
  // nothing.
  context_.files.Open(request, [self](std::optional<std::string> path) {
    if (!self || !path) return;
    // ChooseProgram decides how the path fills the task, and Show then refreshes both fields from
    // it.
    ChooseProgram(self->task_, *path);
    self->Show();
    emit self->edited();
  });
}

void CommandPage::SetCommandVisible(bool visible) {
  for (QWidget* widget : command_controls_) widget->setVisible(visible);
}

void CommandPage::Show() {
  showing_ = true;
  // Setting the text only when it differs leaves a matching field and its cursor untouched.
  if (command_->text() != Q(task_.Command)) command_->setText(Q(task_.Command));
  if (path_->text() != Q(task_.Path)) path_->setText(Q(task_.Path));
  showing_ = false;
}

}  // namespace vtsk
