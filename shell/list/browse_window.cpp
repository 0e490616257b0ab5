/*
 * Implements the list window. The constructor builds a QAction for each command the spec allows,
 * mirrors the actions as buttons and as the view's context menu, and loads the first page before
 * restoring layout and position. A command opens a form through spec_.make_form, and the form's
 * formFinished reloads the model around the row it left. running_, form_ and closing_ work
 * together so that deletion waits until no box loop of the window or of its form is on the stack.
 * Positions and column layouts are stored in context_.position_file under spec_.procedure.
 */
#include "shell/list/browse_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include "settings/ini_file.h"
#include "settings/positions.h"
#include "shell/form/form_window.h"
#include "shell/form/window_position.h"
#include "shell/list/list_view.h"
#include "shell/messages/standard_warning.h"

namespace vtsk {
namespace {

// Headings are kept in spec order, so model column i is spec_.columns[i].
std::vector<QString> Headings(const ListSpec& spec) {
  std::vector<QString> headings;
  for (const ListColumn& column : spec.columns) headings.push_back(QString::fromStdString(column.heading));
  return headings;
}

std::vector<bool> Alignments(const ListSpec& spec) {
  std::vector<bool> right;
  for (const ListColumn& column : spec.columns) right.push_back(column.right_aligned);
  return right;
}

// The button triggers the action and follows its enabled state through QAction::changed, so
// UpdateCommands only needs to touch the actions.
QPushButton* ButtonFor(QAction* action, QWidget* parent, const char* name) {
  auto* button = new QPushButton(action->text(), parent);
  button->setObjectName(name);
  button->setEnabled(action->isEnabled());
  QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
  QObject::connect(action, &QAction::changed, button,
                   [button, action] { button->setEnabled(action->isEnabled()); });
  return button;
}

}  // namespace

BrowseWindow::BrowseWindow(ListSpec spec, FormContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), spec_(std::move(spec)), context_(context) {
  // Deleted by DeleteWhenIdle, not WA_DeleteOnClose: see closeEvent.
  setObjectName(QString::fromStdString(spec_.procedure));
  setWindowTitle(QString::fromStdString(spec_.caption));
  // The model must exist before BuildLayout, which hands it to the view.
  model_ = new RecordListModel(Headings(spec_), Alignments(spec_), this);
  BuildActions();
  BuildLayout();
  // Queued, so the warning box opens after the model's read has returned, not inside it.
  connect(model_, &RecordListModel::readFailed, this, &BrowseWindow::HandleReadFailure,
          Qt::QueuedConnection);
  connect(model_, &QAbstractItemModel::modelReset, this, &BrowseWindow::UpdateCommands);
  connect(model_, &QAbstractItemModel::rowsInserted, this, &BrowseWindow::UpdateCommands);
  // No row is current yet, so SwitchPage shows the page from its first row.
  SwitchPage(0);
  if (spec_.remember_layout) RestoreLayout();
  RestorePosition(*this, context_.position_file, spec_.procedure, true);
}

BrowseWindow::~BrowseWindow() = default;

void BrowseWindow::BuildActions() {
  auto make = [this](const std::string& text, const char* name) {
    auto* action = new QAction(QString::fromStdString(text), this);
    action->setObjectName(name);
    // Limits Insert, Delete and Ctrl+Enter to this window and its child widgets.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
    return action;
  };
  if (spec_.select_mode) {
    select_ = make(spec_.texts.select, "SelectAction");
    connect(select_, &QAction::triggered, this, &BrowseWindow::Select);
  }
  if (spec_.make_form) {
    if (spec_.allowed.insert) {
      insert_ = make(spec_.texts.insert, "InsertAction");
      insert_->setShortcut(Qt::Key_Insert);
      connect(insert_, &QAction::triggered, this, [this] { Run(Request::kInsert); });
    }
    if (spec_.allowed.change) {
      change_ = make(spec_.texts.change, "ChangeAction");
      // Two sequences are needed because the keypad's Enter is a different key from Return.
      change_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return),
                             QKeySequence(Qt::CTRL | Qt::Key_Enter)});
      connect(change_, &QAction::triggered, this, [this] { Run(Request::kChange); });
    }
    if (spec_.allowed.remove) {
      remove_ = make(spec_.texts.remove, "DeleteAction");
      remove_->setShortcut(Qt::Key_Delete);
      connect(remove_, &QAction::triggered, this, [this] { Run(Request::kDelete); });
    }
  }
  // Close is created in every case, even for a list that allows no request.
  close_ = make(spec_.texts.close, "CloseAction");
  connect(close_, &QAction::triggered, this, &QWidget::close);
}

void BrowseWindow::BuildLayout() {
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabBar(this);
  tabs_->setObjectName("Pages");
  tabs_->setExpanding(false);
  for (const ListPage& page : spec_.pages) tabs_->addTab(QString::fromStdString(page.caption));
  tabs_->setVisible(spec_.pages.size() > 1);
  connect(tabs_, &QTabBar::currentChanged, this, &BrowseWindow::SwitchPage);
  layout->addWidget(tabs_);

  view_ = new ListView(this, 6);
  view_->SetListModel(model_);
  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &BrowseWindow::UpdateCommands);
  view_->horizontalHeader()->setSectionsMovable(true);
  view_->horizontalHeader()->setStretchLastSection(true);
  const int char_width = view_->fontMetrics().averageCharWidth();
  for (std::size_t i = 0; i < spec_.columns.size(); ++i)
    view_->setColumnWidth(static_cast<int>(i), ListColumnWidth(view_->fontMetrics(),
                                                               spec_.columns[i].width,
                                                               spec_.columns[i].fits));
  view_->setContextMenuPolicy(Qt::ActionsContextMenu);
  // Only the commands that were created go into the right-click menu, and Close is not among them.
  for (QAction* action : {select_, insert_, change_, remove_})
    if (action != nullptr) view_->addAction(action);
  // Lets plain Return or Enter select in a picker before the view handles the key.
  view_->installEventFilter(this);
  // Outside a picker, a double click edits only while Edit is enabled, so with no row it does
  // nothing.
  connect(view_, &QAbstractItemView::doubleClicked, this, [this] {
    if (spec_.select_mode) {
      Select();
    } else if (change_ != nullptr && change_->isEnabled()) {
      change_->trigger();
    }
  });
  layout->addWidget(view_, 1);

  auto* bottom = new QHBoxLayout;
  locator_ = new QLineEdit(this);
  locator_->setObjectName("Locator");
  locator_->setPlaceholderText("Locate");
  locator_->setMaximumWidth(20 * char_width);
  connect(locator_, &QLineEdit::textEdited, this, &BrowseWindow::Locate);
  view_->SetLocator(locator_, [this](const QString& text) { Locate(text); });
  bottom->addWidget(locator_);
  bottom->addStretch(1);
  if (select_ != nullptr) bottom->addWidget(ButtonFor(select_, this, "Select"));
  if (insert_ != nullptr) bottom->addWidget(ButtonFor(insert_, this, "Insert"));
  if (change_ != nullptr) bottom->addWidget(ButtonFor(change_, this, "Change"));
  if (remove_ != nullptr) bottom->addWidget(ButtonFor(remove_, this, "Delete"));
  bottom->addWidget(ButtonFor(close_, this, "Close"));
  layout->addLayout(bottom);
  // The window fits all columns plus 40 pixels, and is never narrower than 420.
  resize(std::max(420, view_->horizontalHeader()->length() + 40), 360);
}

void BrowseWindow::SwitchPage(int index) {
  // Out-of-range indexes are ignored, including the -1 that currentChanged sends for an empty bar.
  if (index < 0 || index >= static_cast<int>(spec_.pages.size())) return;
  // Stay on the highlighted row in the new order when it is there.
  const std::int64_t rowid = CurrentRowid();
  source_ = spec_.pages[static_cast<std::size_t>(index)].source();
  model_->SetSource(source_.get());
  locator_->clear();
  // The result is dropped here; changeEvent makes the same call to decide whether to reload.
  source_->Changed();
  // A rowid of 0 means no row was highlighted, so the new page starts at the top.
  if (rowid != 0) {
    Reload(rowid, nullptr);
  } else {
    model_->ShowFirst();
    SetRow(0);
  }
}

std::int64_t BrowseWindow::CurrentRowid() const {
  if (view_ == nullptr) return 0;
  const QModelIndex current = view_->currentIndex();
  return current.isValid() ? model_->RowidAt(current.row()) : 0;
}

void BrowseWindow::SetRow(int row) {
  // An out-of-range row, such as -1 from a failed lookup or 0 on an empty list, still refreshes
  // the commands.
  if (row < 0 || row >= model_->rowCount()) {
    UpdateCommands();
    return;
  }
  const QModelIndex index = model_->index(row, 0);
  view_->setCurrentIndex(index);
  view_->selectRow(row);
  view_->scrollTo(index, QAbstractItemView::PositionAtCenter);
  UpdateCommands();
}

bool BrowseWindow::Highlight(std::int64_t rowid) {
  const int row = model_->RowOf(rowid);
  if (row < 0) return false;
  SetRow(row);
  return true;
}

void BrowseWindow::UpdateCommands() {
  // Needs both rows and a current index: a filled list with nothing highlighted disables Edit,
  // Delete and Select, but never Insert.
  const bool has_rows = model_->rowCount() > 0 && view_ != nullptr &&
                        view_->currentIndex().isValid();
  const CommandState state = CommandStates(has_rows, spec_.allowed, spec_.select_mode);
  if (insert_ != nullptr) insert_->setEnabled(state.insert);
  if (change_ != nullptr) change_->setEnabled(state.change);
  if (remove_ != nullptr) remove_->setEnabled(state.remove);
  if (select_ != nullptr) select_->setEnabled(state.select);
}

std::string BrowseWindow::MenuText() const {
  // Built from the actions' actual enabled flags, so the text matches the buttons; `offered` holds
  // only the actions that were created.
  CommandState state;
  state.insert = insert_ != nullptr && insert_->isEnabled();
  state.change = change_ != nullptr && change_->isEnabled();
  state.remove = remove_ != nullptr && remove_->isEnabled();
  state.select = select_ != nullptr && select_->isEnabled();
  AllowedRequests offered;
  offered.insert = insert_ != nullptr;
  offered.change = change_ != nullptr;
  offered.remove = remove_ != nullptr;
  return CommandMenuText(spec_.texts, state, offered, spec_.select_mode);
}

void BrowseWindow::Run(Request request) {
  // Ignored while closing, while a form is already open, or when the spec gives no form.
  if (closing_ || form_ || !spec_.make_form) return;
  const int row = view_->currentIndex().isValid() ? view_->currentIndex().row() : -1;
  const ListRow* current = model_->RowAt(row);
  // Edit and Delete need a highlighted row, while Insert runs without one.
  if (request != Request::kInsert && current == nullptr) return;
  // Where the list goes back to when the form's row is gone.
  const ListRow anchor = current != nullptr ? *current : ListRow{};
  FormWindow* form = spec_.make_form(this);
  form_ = form;
  connect(form, &FormWindow::formFinished, this,
          [this, anchor](Response response, qint64 pointer) { FormDone(response, pointer, anchor); });
  // running_ covers Start, which may run a box loop; a close during that loop only hides the
  // window, and deletion is retried after the decrement.
  ++running_;
  // Insert starts with rowid 0, and the other requests pass the highlighted row.
  form->Start(request, request == Request::kInsert ? 0 : anchor.rowid);
  --running_;
  if (closing_) DeleteWhenIdle();
}

void BrowseWindow::DeleteWhenIdle() {
  // Returns while a step or a busy form remains; Run, FormDone and HandleReadFailure call this
  // again when theirs ends.
  if (running_ > 0 || (form_ && form_->Busy())) return;   // asked again when they end
  deleteLater();
}

void BrowseWindow::FormDone(Response response, qint64 pointer, const ListRow& anchor) {
  form_ = nullptr;
  if (closing_) {
    DeleteWhenIdle();
    return;
  }
  // Only a completed request reloads; any other response leaves the list as it was.
  if (response != Response::kCompleted) return;
  // The list is reloaded around the form's row, and the pre-form row is passed as a fallback only
  // when it carries a position.
  Reload(pointer, anchor.position ? &anchor : nullptr);
  view_->setFocus();
}

void BrowseWindow::Reload(std::int64_t rowid, const ListRow* fallback) {
  int row = -1;
  // When the model cannot load around rowid, the highlight is left unchanged.
  if (!model_->ShowAround(rowid, fallback, &row).ok()) return;
  SetRow(row);
}

void BrowseWindow::Select() {
  const std::int64_t rowid = CurrentRowid();
  if (rowid == 0) return;
  emit rowSelected(rowid);
  // The signal goes out before close(), and deletion is still deferred through closeEvent.
  close();
}

void BrowseWindow::Locate(const QString& text) {
  int row = -1;
  // An empty locator shows the list from its first row, while a text the model cannot place leaves
  // the highlight where it is.
  if (text.isEmpty()) {
    model_->ShowFirst();
    row = 0;
  } else if (!model_->ShowAt(text.toStdString(), &row).ok()) {
    return;
  }
  SetRow(row);
}

void BrowseWindow::HandleReadFailure() {
  // showing_failure_ stops a second queued failure from opening another box while one is up.
  if (closing_ || showing_failure_) return;
  showing_failure_ = true;
  const Status error = model_->LastError();
  ++running_;
  StandardWarning(context_.dialogs, StandardMessage::kRecordRetrieval,
                  ErrorTextOf(error.text(), error.detail()), spec_.caption);
  --running_;
  showing_failure_ = false;
  if (closing_) DeleteWhenIdle();
}

bool BrowseWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != view_ || event->type() != QEvent::KeyPress)
    return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const int code = key->key();
  // Only Shift and keypad modifiers count as plain, so Ctrl+Enter still reaches the Edit shortcut.
  const bool plain = (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
  // Outside a picker, plain Return passes on to the view.
  if ((code == Qt::Key_Return || code == Qt::Key_Enter) && plain && spec_.select_mode) {
    Select();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void BrowseWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Coming back to the list: reload only when some connection wrote since.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !closing_ && !form_ &&
      source_ && source_->Changed()) {
    // The highlighted row is kept through the reload when there is one; with none, the list
    // restarts at the top.
    const int row = view_->currentIndex().isValid() ? view_->currentIndex().row() : -1;
    const ListRow* current = model_->RowAt(row);
    const ListRow anchor = current != nullptr ? *current : ListRow{};
    if (anchor.rowid != 0) {
      Reload(anchor.rowid, &anchor);
    } else {
      model_->ShowFirst();
      SetRow(0);
    }
  }
}

// A list may be closed from inside a box's event loop (its own, or one of
// its form's): the window hides at once, but is deleted only when no step
// of its own or of its form is still on the stack, so nothing is destroyed
// under a running loop.
void BrowseWindow::closeEvent(QCloseEvent* event) {
  // closeEvent can arrive more than once; the save and the form's close happen only the first
  // time.
  if (!closing_) {
    closing_ = true;
    if (spec_.remember_layout) SaveLayout();
    SavePosition(*this, context_.position_file, spec_.procedure);
    // An open form ends with the list (now, or when its box returns).
    if (form_) form_->close();
  }
  // Deletion is requested on every close, but DeleteWhenIdle holds it back while a box loop is on
  // the stack.
  QWidget::closeEvent(event);
  DeleteWhenIdle();
}

std::string BrowseWindow::DesignedLayout() const {
  std::vector<ColumnLayout> columns;
  // The layout as designed, in spec order with computed widths, which is given to ChooseListLayout
  // alongside the saved layouts.
  for (const ListColumn& column : spec_.columns)
    columns.push_back(
        {column.heading, ListColumnWidth(view_->fontMetrics(), column.width, column.fits)});
  return FormatListLayout(columns);
}

void BrowseWindow::RestoreLayout() {
  IniFile ini;
  // If the file does not load, no layout is restored and nothing is written.
  if (!IniFile::Load(context_.position_file, &ini).ok()) return;
  const std::optional<std::string> chosen = ChooseListLayout(ini, spec_.procedure, DesignedLayout());
  if (!chosen) {
    ini.Save(context_.position_file);   // the design was noted
    return;
  }
  const auto layout = ParseListLayout(*chosen);
  if (!layout) return;
  QHeaderView* header = view_->horizontalHeader();
  int visual = 0;
  // Saved columns are matched to the spec by heading and moved into saved order, skipping unknown
  // headings. For example, saved "B,A" over spec "A,B,C" moves B to 0, then A to 1, which gives
  // B,A,C.
  for (const ColumnLayout& column : *layout) {
    for (std::size_t logical = 0; logical < spec_.columns.size(); ++logical) {
      if (spec_.columns[logical].heading != column.heading) continue;
      header->moveSection(header->visualIndex(static_cast<int>(logical)), visual++);
      header->resizeSection(static_cast<int>(logical), column.width);
      break;
    }
  }
}

void BrowseWindow::SaveLayout() {
  IniFile ini;
  if (!IniFile::Load(context_.position_file, &ini).ok()) return;
  QHeaderView* header = view_->horizontalHeader();
  std::vector<ColumnLayout> columns;
  // Walks the columns in visual order, so the saved text lists them as the user arranged them,
  // each with its current width.
  for (int visual = 0; visual < header->count(); ++visual) {
    const int logical = header->logicalIndex(visual);
    columns.push_back({spec_.columns[static_cast<std::size_t>(logical)].heading,
                       header->sectionSize(logical)});
  }
  SaveListLayout(ini, spec_.procedure, FormatListLayout(columns));
  ini.Save(context_.position_file);
}

}  // namespace vtsk
