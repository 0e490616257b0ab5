/*
 * Implements the script item form and the two entry points that open it and that delete an item.
 * The form is one dialog holding a help box, an action choice and one tab page per editor page.
 * Each input writes straight into form_ through its change signal. While loading_ is set, Load and
 * ShowChoice can push form_ into the widgets without the handlers writing it back. On OK the code
 * calls FinishScriptItemForm, then Write adds or puts the row, then End emits formFinished once
 * and closes; any other close reports kCancelled with row 0.
 */
#include "script/ui/update_scripting.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <climits>

#include "exchange/ui/text_viewer.h"
#include "script/script_choices.h"
#include "script/script_model.h"
#include "script/script_rows.h"
#include "script/text_fields.h"
#include "script/ui/script_help_text.h"
#include "script/ui/start_program_advanced.h"
#include "script/ui/view_script_keys.h"
#include "shell/form/window_position.h"
#include "shell/messages/standard_warning.h"

namespace vtsk {
namespace {

// Object name of the dialog and the key under which its position is saved and restored.
constexpr const char* kProcedure = "UpdateScripting";
// Width in characters of the window-title inputs and of the message title and text.
constexpr int kMessageWidth = 80;

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
std::string S(const QString& text) { return text.toStdString(); }

// "If Window..." -> "ActionIfWindow": a name a test can find the choice by.
QString ChoiceName(std::string_view action) {
  QString name = QStringLiteral("Action");
  // Only characters for which isalnum holds are kept, so spaces and dots drop out of the name.
  for (char c : action)
    if (std::isalnum(static_cast<unsigned char>(c))) name += QChar(c);
  return name;
}

// Builds a tab's object name the same way, so "If Time" gives "PageIfTime". ShowChoice finds the
// page to show by this name.
QString PageName(std::string_view page) {
  QString name = QStringLiteral("Page");
  for (char c : page)
    if (std::isalnum(static_cast<unsigned char>(c))) name += QChar(c);
  return name;
}

// The buddy takes focus when the label's & shortcut is pressed.
QLabel* Prompt(const char* text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setBuddy(buddy);
  return label;
}

// A text input holding at most `width` characters. Its limit counts UTF-16
// units, so it is set to room for characters outside the BMP, and the text
// is cut by characters as it is typed: the user sees exactly what is kept.
void LimitCharacters(QLineEdit* edit, int width) {
  // Two UTF-16 units per character is the most a character needs, so the widget's own limit never
  // cuts a string of `width` characters. The real limit is applied below.
  edit->setMaxLength(width * 2);
  QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, width](const QString& text) {
    const QList<uint> characters = text.toUcs4();
    // Counts code points. With width 80, an 81-character text loses its 81st character, and a text
    // of 80 or fewer is left alone.
    if (characters.size() <= width) return;
    const int cursor = edit->cursorPosition();
    // setText emits textChanged again, but the shortened text is within width, so the second call
    // returns at once.
    edit->setText(QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()),
                                    width));
    // The cursor stays where it was, clamped to the shortened text's length.
    edit->setCursorPosition(std::min(cursor, static_cast<int>(edit->text().size())));
  });
}

// Page for actions that need no fields; "End If" and "Other" each get their own copy.
QWidget* NothingRequired(QWidget* parent) {
  auto* page = new QWidget(parent);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(QStringLiteral("No information is required for this action."), page));
  layout->addStretch(1);
  return page;
}

// Adds a radio button to `group` under `id`. The id is the index into the matching choice list
// that the group's idClicked handler uses.
QRadioButton* Radio(std::string_view text, const QString& name, QButtonGroup* group, int id,
                    QWidget* parent) {
  auto* button = new QRadioButton(Q(text), parent);
  button->setObjectName(name);
  group->addButton(button, id);
  return button;
}

}  // namespace

UpdateScriptingWindow::UpdateScriptingWindow(ScriptWindowContext& context,
                                             ScriptFormRequest request, ScriptItemForm form,
                                             std::unique_ptr<Table<Scripting>> table,
                                             QWidget* parent)
    : QDialog(parent),
      context_(context),
      request_(request),
      form_(std::move(form)),
      table_(std::move(table)) {
  setObjectName(QString::fromUtf8(kProcedure));
  setWindowTitle(Q(ScriptItemFormTitle(request_)));
  setAttribute(Qt::WA_DeleteOnClose);
  // Build must come first, because Load writes into the widgets Build makes and looks texts_ and
  // titles_ up by name with at().
  Build();
  Load();
  RestorePosition(*this, context_.position_file, kProcedure, true);
}

UpdateScriptingWindow::~UpdateScriptingWindow() = default;

void UpdateScriptingWindow::Build() {
  auto* layout = new QVBoxLayout(this);
  help_ = new QPlainTextEdit(this);
  help_->setObjectName(QStringLiteral("Help"));
  help_->setReadOnly(true);
  help_->setFocusPolicy(Qt::NoFocus);
  // Room for six lines plus a margin. The box takes no focus, so tabbing skips it.
  help_->setFixedHeight(help_->fontMetrics().lineSpacing() * 6 + 12);
  layout->addWidget(help_);
  layout->addWidget(BuildActions());
  layout->addWidget(BuildPages(), 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("OK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &UpdateScriptingWindow::OnOk);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("Cancel"));
  connect(cancel, &QPushButton::clicked, this, &UpdateScriptingWindow::reject);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
}

QWidget* UpdateScriptingWindow::BuildActions() {
  auto* box = new QGroupBox(QStringLiteral("&Action"), this);
  box->setObjectName(QStringLiteral("Action"));
  auto* grid = new QGridLayout(box);
  actions_ = new QButtonGroup(this);
  // Next free row in each of the three columns, so each choice goes below the previous one in its
  // column. choice.column must be 0, 1 or 2.
  int rows[3] = {0, 0, 0};
  int id = 0;
  for (const ActionChoice& choice : ActionChoices()) {
    const std::string_view name = ActionName(choice.action);
    // Ids are positions in ActionChoices(); the handler below and ShowChoice both map an id back
    // to its action through that list.
    QRadioButton* button = Radio(name, ChoiceName(name), actions_, id++, box);
    grid->addWidget(button, rows[choice.column]++, choice.column);
  }
  // A user click runs Choose with the clicked action, which updates form_ and then redisplays the
  // form.
  connect(actions_, &QButtonGroup::idClicked, this, [this](int index) {
    if (loading_) return;
    Choose(ActionName(ActionChoices()[static_cast<std::size_t>(index)].action));
  });
  return box;
}

QLineEdit* UpdateScriptingWindow::Text(const char* name, int width,
                                       std::string Scripting::*field) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(QString::fromUtf8(name));
  LimitCharacters(edit, width);
  connect(edit, &QLineEdit::textChanged, this, [this, field, width](const QString& text) {
    // Every edit stores the text cut to `width` in the item; Load's own setText calls are skipped
    // because loading_ is set.
    if (!loading_) form_.item.*field = CutToWidth(S(text), width);
  });
  texts_[name] = edit;
  return edit;
}

QComboBox* UpdateScriptingWindow::WindowTitles(const char* name,
                                               std::string Scripting::*field) {
  auto* combo = new QComboBox(this);
  combo->setObjectName(QString::fromUtf8(name));
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setMinimumContentsLength(40);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  LimitCharacters(combo->lineEdit(), kMessageWidth);
  // Both the combo and its line edit are watched, since focus can land on either one.
  combo->installEventFilter(this);
  combo->lineEdit()->installEventFilter(this);
  connect(combo, &QComboBox::currentTextChanged, this, [this, field](const QString& text) {
    if (!loading_) form_.item.*field = CutToWidth(S(text), kMessageWidth);
  });
  titles_[name] = combo;
  return combo;
}

QTabWidget* UpdateScriptingWindow::BuildPages() {
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("Pages"));
  // Pages by name. The tab order comes from EditorPages() below, and each name listed there must
  // have been made here or at() throws.
  std::map<std::string_view, QWidget*> made;
  // Creates a page with a form layout and hands the layout back through the out parameter.
  auto form_page = [this](QFormLayout** layout) {
    auto* page = new QWidget(pages_);
    *layout = new QFormLayout(page);
    (*layout)->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return page;
  };
  QFormLayout* f = nullptr;

  {  // Keys
    QWidget* page = form_page(&f);
    QLineEdit* keys = Text("Keystrokes", Scripting::kKeystrokesWidth, &Scripting::Keystrokes);
    f->addRow(Prompt("&Keystrokes:", keys, page), keys);
    auto* view = new QPushButton(QStringLiteral("View List of Abbreviations"), page);
    view->setObjectName(QStringLiteral("ViewKeys"));
    connect(view, &QPushButton::clicked, this, [this] {
      // Shows the key abbreviations list, from the folder set in the context, over this form.
      ViewScriptKeys(context_.keys_folder, context_.dialogs, context_.printer, this);
    });
    auto* view_row = new QHBoxLayout;
    view_row->addWidget(view);
    view_row->addStretch(1);
    f->addRow(QString(), view_row);
    made["Keys"] = page;
  }
  {  // Wait
    QWidget* page = form_page(&f);
    seconds_ = new QLineEdit(page);
    seconds_->setObjectName(QStringLiteral("SecondsToWait"));
    // Only whole numbers from 0 to kSecondsToWaitMax are accepted, at most five characters.
    seconds_->setValidator(new QIntValidator(0, Scripting::kSecondsToWaitMax, seconds_));
    seconds_->setMaxLength(5);
    seconds_->setMaximumWidth(seconds_->fontMetrics().averageCharWidth() * 8 + 12);
    connect(seconds_, &QLineEdit::textChanged, this, [this](const QString& text) {
      // An empty field stores 0 through toInt(), and Load shows 0 as empty, so the two agree.
      if (!loading_) form_.item.SecondsToWait = text.toInt();
    });
    f->addRow(Prompt("&Seconds To Wait Before Next Script Item Executes:", seconds_, page),
              seconds_);
    join_ = new QButtonGroup(this);
    auto* joins = new QHBoxLayout;
    int id = 0;
    // Button ids are indexes into WaitJoinChoices(). The chosen text goes into form_.and_or, not
    // into the item.
    for (std::string_view join : WaitJoinChoices())
      joins->addWidget(Radio(join, QStringLiteral("Wait") + Q(join), join_, id++, page));
    joins->addStretch(1);
    connect(join_, &QButtonGroup::idClicked, this, [this](int index) {
      if (!loading_) form_.and_or = std::string(WaitJoinChoices()[static_cast<std::size_t>(index)]);
    });
    f->addRow(QString(), joins);
    QComboBox* window = WindowTitles("WaitForWindow", &Scripting::WaitForWindow);
    f->addRow(Prompt("Wait For Window:", window, page), window);
    made["Wait"] = page;
  }
  {  // Focus
    QWidget* page = form_page(&f);
    QComboBox* window = WindowTitles("FocusOnWindow", &Scripting::FocusOnWindow);
    f->addRow(Prompt("Foc&us On Window:", window, page), window);
    made["Focus"] = page;
  }
  {  // DDE, carried over D-Bus here
    QWidget* page = form_page(&f);
    // DDEApplicationName is the same member that holds the Start Program option code edited by
    // Advanced.
    QLineEdit* name = Text("DDEApplicationName", Scripting::kDDEApplicationNameWidth,
                           &Scripting::DDEApplicationName);
    name->setToolTip(QStringLiteral(
        "The application's D-Bus bus name on the session bus, for example org.example.Editor"));
    QLineEdit* topic = Text("DDEApplicationTopic", Scripting::kDDEApplicationTopicWidth,
                            &Scripting::DDEApplicationTopic);
    topic->setToolTip(
        QStringLiteral("The D-Bus object path to call, for example /org/example/Editor"));
    QLineEdit* command =
        Text("DDECommand", Scripting::kDDECommandWidth, &Scripting::DDECommand);
    command->setToolTip(QStringLiteral(
        "interface.Method or interface.Method(arguments): strings in double quotes, whole "
        "numbers, decimals, true or false; for example org.example.Editor.Open(\"notes.txt\")"));
    f->addRow(Prompt("DDE &Application Name:", name, page), name);
    f->addRow(Prompt("DDE A&pplication Topic:", topic, page), topic);
    f->addRow(Prompt("DDE &Command:", command, page), command);
    made["DDE"] = page;
  }
  {  // If Window
    QWidget* page = form_page(&f);
    auto* condition = new QGroupBox(QStringLiteral("Condition"), page);
    auto* choices = new QHBoxLayout(condition);
    window_condition_ = new QButtonGroup(this);
    // Names go by position: id 0 is WindowExists and id 1 is WindowDoesntExist, so
    // WindowConditionChoices() must yield at most two entries.
    const QString names[] = {QStringLiteral("WindowExists"), QStringLiteral("WindowDoesntExist")};
    int id = 0;
    for (std::string_view text : WindowConditionChoices()) {
      choices->addWidget(Radio(text, names[id], window_condition_, id, condition));
      ++id;
    }
    connect(window_condition_, &QButtonGroup::idClicked, this, [this](int index) {
      if (!loading_)
        form_.item.WindowExistance =
            std::string(WindowConditionChoices()[static_cast<std::size_t>(index)]);
    });
    f->addRow(condition);
    QComboBox* window = WindowTitles("WindowTitleToCheckFor", &Scripting::WindowTitleToCheckFor);
    f->addRow(Prompt("Window Title To Check For:", window, page), window);
    made["If Window"] = page;
  }
  {  // If Time
    QWidget* page = form_page(&f);
    auto* condition = new QGroupBox(QStringLiteral("Condition"), page);
    auto* choices = new QHBoxLayout(condition);
    time_condition_ = new QButtonGroup(this);
    const QString names[] = {QStringLiteral("TimeGreaterThan"), QStringLiteral("TimeLessThan")};
    int id = 0;
    for (std::string_view text : TimeConditionChoices()) {
      choices->addWidget(Radio(text, names[id], time_condition_, id, condition));
      ++id;
    }
    connect(time_condition_, &QButtonGroup::idClicked, this, [this](int index) {
      // The stored condition comes from StoredTimeCondition for the clicked index, not from the
      // button's label.
      if (!loading_) form_.item.IfTimeElapsed = StoredTimeCondition(index);
    });
    f->addRow(condition);
    time_elapsed_ = new QSpinBox(page);
    time_elapsed_->setObjectName(QStringLiteral("TimeElapsed"));
    // Any non-negative time is accepted; Load shows a negative stored time as 0.
    time_elapsed_->setRange(0, INT_MAX);
    time_elapsed_->setMaximumWidth(time_elapsed_->fontMetrics().averageCharWidth() * 14 + 30);
    connect(time_elapsed_, &QSpinBox::valueChanged, this, [this](int value) {
      if (!loading_) form_.item.TimeElapsed = value;
    });
    f->addRow(Prompt("Time (seconds):", time_elapsed_, page), time_elapsed_);
    made["If Time"] = page;
  }
  made["End If"] = NothingRequired(pages_);
  {  // Start
    QWidget* page = form_page(&f);
    QLineEdit* command = Text("Command", Scripting::kCommandWidth, &Scripting::Command);
    command->setToolTip(QStringLiteral("Program to start"));
    auto* browse = new QPushButton(QStringLiteral("&Browse"), page);
    browse->setObjectName(QStringLiteral("BrowseStart"));
    browse->setToolTip(QStringLiteral("Select an application to start"));
    // Both Browse buttons run the same Browse, which fills the one Command member.
    connect(browse, &QPushButton::clicked, this, &UpdateScriptingWindow::Browse);
    auto* row = new QHBoxLayout;
    row->addWidget(command, 1);
    row->addWidget(browse);
    f->addRow(Prompt("Comma&nd:", command, page), row);
    QLineEdit* path = Text("Path", Scripting::kPathWidth, &Scripting::Path);
    path->setToolTip(QStringLiteral("Directory (Folder) to start the command in"));
    f->addRow(Prompt("Start &in:", path, page), path);
    auto* advanced = new QPushButton(QStringLiteral("&Advanced"), page);
    advanced->setObjectName(QStringLiteral("Advanced"));
    connect(advanced, &QPushButton::clicked, this, &UpdateScriptingWindow::Advanced);
    auto* advanced_row = new QHBoxLayout;
    advanced_row->addWidget(advanced);
    advanced_row->addStretch(1);
    f->addRow(QString(), advanced_row);
    made["Start"] = page;
  }
  {  // Display Message: the form's own title and text
    // The message title and text live in form_ itself, not in the item.
    QWidget* page = form_page(&f);
    message_title_ = new QLineEdit(page);
    message_title_->setObjectName(QStringLiteral("MessageTitle"));
    LimitCharacters(message_title_, kMessageWidth);
    connect(message_title_, &QLineEdit::textChanged, this, [this](const QString& text) {
      if (!loading_) form_.message_title = CutToWidth(S(text), kMessageWidth);
    });
    message_text_ = new QLineEdit(page);
    message_text_->setObjectName(QStringLiteral("MessageText"));
    LimitCharacters(message_text_, kMessageWidth);
    connect(message_text_, &QLineEdit::textChanged, this, [this](const QString& text) {
      if (!loading_) form_.message_text = CutToWidth(S(text), kMessageWidth);
    });
    f->addRow(Prompt("Message Title:", message_title_, page), message_title_);
    f->addRow(Prompt("Message:", message_text_, page), message_text_);
    made["Display Message"] = page;
  }
  {  // Close: the same Command field as "Start"
    QWidget* page = form_page(&f);
    // "Executable" edits the same Command member as the Start page's "Command" input; both are in
    // texts_ under different names.
    QLineEdit* executable = Text("Executable", Scripting::kCommandWidth, &Scripting::Command);
    executable->setToolTip(QStringLiteral("Program to start"));
    auto* browse = new QPushButton(QStringLiteral("&Browse"), page);
    browse->setObjectName(QStringLiteral("BrowseClose"));
    browse->setToolTip(QStringLiteral("Select an application to start"));
    connect(browse, &QPushButton::clicked, this, &UpdateScriptingWindow::Browse);
    auto* row = new QHBoxLayout;
    row->addWidget(executable, 1);
    row->addWidget(browse);
    f->addRow(Prompt("Execu&table:", executable, page), row);
    made["Close"] = page;
  }
  made["Other"] = NothingRequired(pages_);

  for (std::string_view page : EditorPages()) {
    QWidget* widget = made.at(page);
    widget->setObjectName(PageName(page));
    pages_->addTab(widget, Q(page));
  }
  // Every page's tab in sight: no scrolling through the tabs.
  pages_->setMinimumWidth(pages_->tabBar()->sizeHint().width() + 24);
  // The two inputs of the one Command field show the same value.
  QLineEdit* command = texts_.at("Command");
  QLineEdit* executable = texts_.at("Executable");
  // textEdited fires only on user edits, not on setText, so each input mirrors the other without a
  // loop. Each also stores the same value through its own textChanged handler.
  connect(command, &QLineEdit::textEdited, executable, &QLineEdit::setText);
  connect(executable, &QLineEdit::textEdited, command, &QLineEdit::setText);
  return pages_;
}

// Shows every value of the form; nothing it sets is written back.
void UpdateScriptingWindow::Load() {
  // loading_ stops every handler from writing back while the widgets are set. It is cleared before
  // ShowChoice, which sets it again itself.
  loading_ = true;
  const Scripting& item = form_.item;
  const std::map<std::string_view, const std::string*> texts = {
      {"Keystrokes", &item.Keystrokes},
      {"DDEApplicationName", &item.DDEApplicationName},
      {"DDEApplicationTopic", &item.DDEApplicationTopic},
      {"DDECommand", &item.DDECommand},
      {"Command", &item.Command},
      {"Path", &item.Path},
      {"Executable", &item.Command}};
  // Each name must have been registered in texts_, or at() throws.
  for (const auto& [name, value] : texts) texts_.at(std::string(name))->setText(Q(*value));
  const std::map<std::string_view, const std::string*> titles = {
      {"WaitForWindow", &item.WaitForWindow},
      {"FocusOnWindow", &item.FocusOnWindow},
      {"WindowTitleToCheckFor", &item.WindowTitleToCheckFor}};
  for (const auto& [name, value] : titles) titles_.at(std::string(name))->setEditText(Q(*value));
  // Zero shows as an empty field.
  seconds_->setText(item.SecondsToWait == 0 ? QString() : QString::number(item.SecondsToWait));
  const std::string_view join = TrimRight(form_.and_or);
  // Trailing blanks are ignored, so "Or" followed by blanks checks button 1. Any other value,
  // empty included, checks the first choice.
  join_->button(join == "Or" ? 1 : 0)->setChecked(true);
  window_condition_->button(WindowConditionIndex(item.WindowExistance))->setChecked(true);
  time_condition_->button(TimeConditionIndex(item.IfTimeElapsed))->setChecked(true);
  // A negative stored time shows as 0, the spin box's minimum.
  time_elapsed_->setValue(std::max(0, item.TimeElapsed));
  message_title_->setText(Q(form_.message_title));
  message_text_->setText(Q(form_.message_text));
  loading_ = false;
  ShowChoice();
}

// The help text, the chosen action and its page, as the form's values say.
void UpdateScriptingWindow::ShowChoice() {
  loading_ = true;
  // The help comes from ShownHelp for form_, with the desktop wording swapped in.
  help_->setPlainText(Q(DesktopHelpText(ShownHelp(form_))));
  // When the item's action is Other, the button of form_.other_action is the one shown, so the
  // specific choice behind Other stays highlighted.
  const ScriptAction shown = ActionFromName(form_.item.Action) == ScriptAction::kOther
                                 ? ActionFromName(form_.other_action)
                                 : ActionFromName(form_.item.Action);
  int index = 0;
  // Buttons were numbered by position in ActionChoices(), so the same walk finds the id. If no
  // choice matches, no button is newly checked.
  for (const ActionChoice& choice : ActionChoices()) {
    if (choice.action == shown) actions_->button(index)->setChecked(true);
    ++index;
  }
  const QString page = PageName(ShownPage(form_));
  // The page is found by object name, which was set from PageName in BuildPages.
  for (int i = 0; i < pages_->count(); ++i)
    if (pages_->widget(i)->objectName() == page) pages_->setCurrentIndex(i);
  loading_ = false;
}

void UpdateScriptingWindow::Choose(std::string_view action) {
  // ChooseAction updates form_ for the action; ShowChoice then redisplays the help, button and
  // page from form_.
  ChooseAction(form_, action);
  ShowChoice();
}

void UpdateScriptingWindow::Browse() {
  // The file dialog may answer after the form is gone, and the QPointer turns such a late answer
  // into a no-op. A cancelled dialog gives no path and changes nothing.
  QPointer<UpdateScriptingWindow> self(this);
  context_.files.Open(ProgramDialogRequest(form_.item),
                      [self](std::optional<std::string> path) {
                        if (!self || !path) return;
                        ApplyChosenProgram(self->form_.item, *path);
                        // Load shows the applied program in both Command inputs and refreshes the
                        // rest.
                        self->Load();
                      });
}

void UpdateScriptingWindow::Advanced() {
  QPointer<UpdateScriptingWindow> self(this);
  // The advanced dialog gets a copy of the item and reports back through the callback. The
  // QPointer guards against the form having closed first.
  QDialog* dialog = ScriptingStartProgramAdvanced(form_.item, this, [self](const Scripting& item) {
    if (!self) return;
    // Only the option code and the time-out are the window's to change.
    self->form_.item.DDEApplicationName = item.DDEApplicationName;
    self->form_.item.TimeElapsed = item.TimeElapsed;
    self->Load();
  });
  dialog->open();
}

// On focus-in of a watched combo or its line edit, that combo's list is refilled with the current
// windows. Every event is then passed on unchanged.
bool UpdateScriptingWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    for (const auto& [name, combo] : titles_) {
      if (watched == combo || watched == combo->lineEdit()) {
        FillTitles(combo);
        break;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

// The drop-down offers the windows open now; the typed text stays.
void UpdateScriptingWindow::FillTitles(QComboBox* combo) {
  const QString text = combo->currentText();
  // loading_ is saved and restored rather than cleared, since this can run during loading. While
  // it is set, clear() and addItem() cannot write into form_ through currentTextChanged.
  const bool was_loading = loading_;
  loading_ = true;
  combo->clear();
  for (const WindowEntry& window : context_.windows.List())
    combo->addItem(Q(CutToWidth(window.title, kMessageWidth)));
  // No item is selected and the saved text is put back, so refilling never replaces what the user
  // typed.
  combo->setCurrentIndex(-1);
  combo->setEditText(text);
  loading_ = was_loading;
}

void UpdateScriptingWindow::OnOk() {
  // After End, further OK clicks do nothing.
  if (ended_) return;
  // A returned message box means the form cannot be finished. The user sees the box and stays in
  // the form, and ShowChoice redisplays the help, action and page from form_.
  if (auto box = FinishScriptItemForm(form_)) {
    context_.dialogs.Show(*box);
    ShowChoice();
    return;
  }
  if (Write()) End(Response::kCompleted);
}

bool UpdateScriptingWindow::Write() {
  // Every request except a change with a read row adds a new row. Only kChange with table_ puts
  // the row back in place.
  if (request_ != ScriptFormRequest::kChange || !table_) {
    Table<Scripting> rows(context_.db);
    rows.rec = form_.item;
    // A duplicate key is checked before adding. A kDuplicateKey status from Add itself gets the
    // same warning.
    if (rows.Duplicate(Scripting::KeyID)) {
      StandardWarning(context_.dialogs, StandardMessage::kDuplicateKey, kScriptDuplicateKeyName);
      return false;
    }
    const Status s = rows.Add();
    if (s.code() == ErrorCode::kDuplicateKey) {
      StandardWarning(context_.dialogs, StandardMessage::kDuplicateKey, kScriptDuplicateKeyName);
      return false;
    }
    if (!s.ok()) {
      StandardWarning(context_.dialogs, StandardMessage::kInsertFailed,
                      ErrorTextOf(s.text(), s.detail()));
      return false;
    }
    // The new row's pointer is reported with kCompleted by End.
    written_ = rows.Pointer();
    return true;
  }
  Table<Scripting>& rows = *table_;
  // An unchanged item writes nothing; completion is reported with the existing row's pointer.
  if (form_.item == rows.rec) {   // nothing to write
    written_ = rows.Pointer();
    return true;
  }
  rows.rec = form_.item;
  if (rows.Duplicate(Scripting::KeyID)) {
    StandardWarning(context_.dialogs, StandardMessage::kDuplicateKey, kScriptDuplicateKeyName);
    return false;
  }
  // Loops only when the user answers Yes to the change-failed warning. Each pass resets rec from
  // form_.
  while (true) {
    rows.rec = form_.item;
    const Status s = rows.Put();
    if (s.ok()) {
      written_ = rows.Pointer();
      return true;
    }
    // Another station changed the row. It is read again and the form is rebuilt from it, so the
    // user sees and edits the newer values; the form stays open.
    if (s.code() == ErrorCode::kChangedByAnotherStation) {
      context_.dialogs.Message("This record was changed by another station. Those changes will "
                               "now be displayed.",
                               "Record Was Not Updated");
      if (rows.Reget(rows.Pointer()).ok()) {
        const std::string other = form_.other_action;
        form_ = OpenScriptItemForm(ScriptFormRequest::kChange, rows.rec, rows.rec.ID,
                                   rows.rec.Sequence);
        // The previous other_action is kept when the rebuilt form has none, so the specific choice
        // under Other survives.
        if (form_.other_action.empty()) form_.other_action = other;
        Load();
      }
      return false;
    }
    const DialogButton answer = StandardWarning(context_.dialogs, StandardMessage::kChangeFailed);
    // Yes retries the put. No cancels and closes the form. Any other answer leaves the form open
    // for editing.
    if (answer == kButtonYes) continue;
    if (answer == kButtonNo) End(Response::kCancelled);
    return false;
  }
}

void UpdateScriptingWindow::End(Response response) {
  // Ends only once. The written row is reported only on completion, and the following close()
  // finds ended_ set, so closeEvent adds no second report.
  if (ended_) return;
  ended_ = true;
  SavePosition(*this, context_.position_file, kProcedure);
  emit formFinished(response, response == Response::kCompleted ? written_ : 0);
  close();
}

// Cancel and Escape both go through End as kCancelled, saving the position and emitting
// formFinished.
void UpdateScriptingWindow::reject() { End(Response::kCancelled); }

void UpdateScriptingWindow::closeEvent(QCloseEvent* event) {
  // A close that did not come through End, such as from the title bar, still saves the position
  // and reports kCancelled once.
  if (!ended_) {
    ended_ = true;
    SavePosition(*this, context_.position_file, kProcedure);
    emit formFinished(Response::kCancelled, 0);
  }
  QDialog::closeEvent(event);
}

UpdateScriptingWindow* UpdateScripting(ScriptWindowContext& context, ScriptFormRequest request,
                                       std::int32_t task_id, std::int64_t pointer,
                                       QWidget* parent) {
  // The table is made for every request but kept only for a change; other requests drop it.
  auto table = std::make_unique<Table<Scripting>>(context.db);
  Scripting source;
  // Every request other than kInsert starts from the row at `pointer`; an insert starts from a
  // default item.
  if (request != ScriptFormRequest::kInsert) {
    if (Status s = table->Reget(pointer); !s.ok()) {
      StandardWarning(context.dialogs, StandardMessage::kRecordRetrieval,
                      ErrorTextOf(s.text(), s.detail()), "Scripting");
      return nullptr;
    }
    source = table->rec;
  }
  // A change keeps the row's own sequence. Other requests take the task's next sequence and drop
  // the table, so Write adds a new row.
  std::int32_t next = source.Sequence;
  if (request != ScriptFormRequest::kChange) {
    if (Status s = NextSequence(context.db, task_id, &next); !s.ok()) {
      StandardWarning(context.dialogs, StandardMessage::kRecordRetrieval,
                      ErrorTextOf(s.text(), s.detail()), "Scripting");
      return nullptr;
    }
    table.reset();
  }
  // A change keeps the row's owner ID; any other request attaches the item to task_id.
  const std::int32_t owner = request == ScriptFormRequest::kChange ? source.ID : task_id;
  ScriptItemForm form = OpenScriptItemForm(request, source, owner, next);
  // Computed before `form` is moved into the window.
  const std::optional<MessageBoxRequest> unattached = UnattachedScriptError(form);
  auto* window = new UpdateScriptingWindow(context, request, std::move(form), std::move(table),
                                           parent);
  // open() shows the form window-modal and returns at once.
  window->open();
  if (unattached) {
    QPointer<UpdateScriptingWindow> alive(window);
    // Showing the message can run events in which the form closes and deletes itself. The QPointer
    // detects this, and nullptr is returned.
    context.dialogs.Show(*unattached);
    if (!alive) return nullptr;
  }
  return window;
}

// Reads the row, asks for confirmation, then deletes. Returns true only when the row was deleted.
bool DeleteScriptItem(ScriptWindowContext& context, std::int64_t pointer) {
  Table<Scripting> rows(context.db);
  if (Status s = rows.Reget(pointer); !s.ok()) {
    StandardWarning(context.dialogs, StandardMessage::kRecordRetrieval,
                    ErrorTextOf(s.text(), s.detail()), "Scripting");
    return false;
  }
  // Any answer other than OK leaves the row in place.
  if (StandardWarning(context.dialogs, StandardMessage::kConfirmDelete) != kButtonOk) return false;
  while (true) {
    const Status s = rows.Delete();
    if (s.ok()) return true;
    // After a failed delete, Yes retries once the row has been read again. Any other answer, or a
    // failed re-read, gives up.
    if (StandardWarning(context.dialogs, StandardMessage::kDeleteFailed) != kButtonYes)
      return false;
    if (!rows.Reget(pointer).ok()) return false;
  }
}

}  // namespace vtsk
