/*
 * A top-level window listing one task's script items, with an action and a details column read
 * from the Scripting table and bounded by the task's ID. Add, Copy and Edit open one
 * UpdateScripting form at a time, held in form_. While it is open, every command but Print returns
 * early, and the form's formFinished signal clears form_ and reloads the list at the affected row.
 * Every other change goes through the script helpers and is followed by Reload, which puts the
 * selection back. need_row_ holds the buttons that need a highlighted row, and UpdateCommands
 * toggles them whenever the current row or the model changes.
 */
#include "script/ui/browse_scripting.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include "script/script_copy.h"
#include "script/script_details.h"
#include "script/text_fields.h"
#include "script/ui/print_current_script.h"
#include "script/ui/update_scripting.h"
#include "shell/form/window_position.h"
#include "shell/list/list_view.h"
#include "shell/list/record_list_model.h"
#include "shell/list/table_row_source.h"
#include "shell/messages/standard_warning.h"
#include "store/table.h"

namespace vtsk {
namespace {

// Used as the window's object name and as the key for its saved position.
constexpr const char* kProcedure = "BrowseScripting";
// CutToWidth counts characters, so the heading's Command shows at most 80 characters, not 80
// bytes.
constexpr int kHeadingCommandWidth = 80;

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// An arrow for the move buttons, with a bar at its point for the moves to
// an end. Drawn rather than taken from an icon theme, which may be missing.
QIcon MoveIcon(bool up, bool to_end, const QColor& color) {
  constexpr int kSize = 16;
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  QTransform flip;
  // For down arrows this flips the pixmap vertically (y becomes 16 - y), so one path draws both
  // directions.
  if (!up) flip = QTransform(1, 0, 0, -1, 0, kSize);
  painter.setTransform(flip);
  // An arrow with an end bar starts lower to leave room for the bar at y 1..2. The shaft always
  // ends at y 14: from 11 when to_end is set, from 8 otherwise.
  const int top = to_end ? 5 : 2;
  QPainterPath head;
  head.moveTo(8, top);
  head.lineTo(14, top + 6);
  head.lineTo(2, top + 6);
  head.closeSubpath();
  painter.drawPath(head);
  painter.drawRect(6, top + 6, 4, 14 - top - 6);
  if (to_end) painter.drawRect(2, 1, 12, 2);
  return QIcon(pixmap);
}

}  // namespace

BrowseScriptingWindow::BrowseScriptingWindow(ScriptWindowContext& context, const Schedule& task,
                                             QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context), task_(task) {
  setObjectName(QString::fromUtf8(kProcedure));
  setWindowTitle(QStringLiteral("Scripting"));
  setAttribute(Qt::WA_DeleteOnClose);
  model_ = new RecordListModel({QStringLiteral("Action"), QStringLiteral("Details")},
                               {false, false}, this);
  // Only ID is set in the range record, and one range field is given, so the source is bounded by
  // the task's ID on Scripting::KeyID.
  Scripting range;
  range.ID = task_.ID;
  source_ = std::make_unique<TableRowSource<Scripting>>(
      context_.db, Scripting::KeyID,
      std::vector<CellText<Scripting>>{
          [](const Scripting& item) { return std::string(TrimRight(item.Action)); },
          [](const Scripting& item) { return ScriptItemDetails(item); }},
      range, /*range_fields=*/1);
  model_->SetSource(source_.get());
  Build();
  source_->Changed();
  model_->ShowFirst();
  // Selecting the first row lets UpdateCommands below enable the row buttons on an initially
  // non-empty list.
  if (model_->rowCount() > 0) view_->selectRow(0);
  UpdateCommands();
  RestorePosition(*this, context_.position_file, kProcedure, true);
}

BrowseScriptingWindow::~BrowseScriptingWindow() = default;

QPushButton* BrowseScriptingWindow::Button(const char* name, const QString& text,
                                           const char* tip) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(QString::fromUtf8(name));
  if (tip != nullptr) button->setToolTip(QString::fromUtf8(tip));
  button->setAutoDefault(false);
  return button;
}

void BrowseScriptingWindow::Build() {
  auto* layout = new QVBoxLayout(this);

  auto* heading = new QGridLayout;
  const std::pair<const char*, std::string> lines[] = {
      {"Category", std::string(TrimRight(task_.Category))},
      {"Description", std::string(TrimRight(task_.Description))},
      {"Command", CutToWidth(TrimRight(task_.Command), kHeadingCommandWidth)}};
  int row = 0;
  for (const auto& [name, value] : lines) {
    auto* prompt = new QLabel(QString::fromUtf8(name) + QStringLiteral(":"), this);
    auto* text = new QLabel(Q(value), this);
    text->setObjectName(QStringLiteral("Heading") + QString::fromUtf8(name));
    text->setTextFormat(Qt::PlainText);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    heading->addWidget(prompt, row, 0);
    heading->addWidget(text, row, 1);
    ++row;
  }
  heading->setColumnStretch(1, 1);
  layout->addLayout(heading);

  auto* body = new QHBoxLayout;
  auto* view = new ListView(this, 6);
  view->SetListModel(model_);
  view_ = view;
  view_->horizontalHeader()->setStretchLastSection(true);
  const int char_width = view_->fontMetrics().averageCharWidth();
  // The action column fits kActionWidth average characters plus 8 pixels. The minimum width leaves
  // room for about 40 more characters of details.
  view_->setColumnWidth(0, Scripting::kActionWidth * char_width + 8);
  view_->setMinimumWidth((Scripting::kActionWidth + 40) * char_width);
  connect(view_, &QAbstractItemView::doubleClicked, this,
          [this] { OpenItemForm(static_cast<int>(ScriptFormRequest::kChange)); });
  connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &BrowseScriptingWindow::UpdateCommands);
  // After a reset the current row may be gone, so the row buttons are checked again.
  connect(model_, &QAbstractItemModel::modelReset, this, &BrowseScriptingWindow::UpdateCommands);
  body->addWidget(view_, 1);

  auto* commands = new QVBoxLayout;
  QPushButton* add = Button("Add", QStringLiteral("&Add"), "Add a script item");
  QPushButton* copy = Button("Copy", QStringLiteral("Cop&y"), "Copy the highlighted script item");
  QPushButton* edit = Button("Edit", QStringLiteral("&Edit"), "Edit the highlighted script item");
  QPushButton* remove =
      Button("Delete", QStringLiteral("&Delete"), "Delete the highlighted script item");
  connect(add, &QPushButton::clicked, this, &BrowseScriptingWindow::Add);
  connect(copy, &QPushButton::clicked, this,
          [this] { OpenItemForm(static_cast<int>(ScriptFormRequest::kCopy)); });
  connect(edit, &QPushButton::clicked, this,
          [this] { OpenItemForm(static_cast<int>(ScriptFormRequest::kChange)); });
  connect(remove, &QPushButton::clicked, this, &BrowseScriptingWindow::Delete);
  for (QPushButton* b : {add, copy, edit, remove}) commands->addWidget(b);

  auto* moves = new QGridLayout;
  const QColor arrow = palette().color(QPalette::ButtonText);
  struct MoveButton {
    const char* name;
    const char* tip;
    ScriptMove move;
    bool up;
    bool to_end;
  };
  const MoveButton move_buttons[] = {
      {"MoveTop", "Move record to the top", ScriptMove::kTop, true, true},
      {"MoveUp", "Move record up one", ScriptMove::kUp, true, false},
      {"MoveDown", "Move record down one", ScriptMove::kDown, false, false},
      {"MoveBottom", "Move record to the bottom", ScriptMove::kBottom, false, true}};
  int column = 0;
  for (const MoveButton& m : move_buttons) {
    QPushButton* b = Button(m.name, QString(), m.tip);
    b->setIcon(MoveIcon(m.up, m.to_end, arrow));
    b->setAccessibleName(QString::fromUtf8(m.tip));
    const ScriptMove move = m.move;
    connect(b, &QPushButton::clicked, this, [this, move] { Move(move); });
    moves->addWidget(b, 0, column++);
    // The four move buttons join need_row_ here, and Copy, Edit and Delete join below, so
    // UpdateCommands toggles seven buttons. Add, Import, Export, Clear All, Print and Close stay
    // enabled.
    need_row_.push_back(b);
  }
  commands->addSpacing(8);
  commands->addLayout(moves);
  commands->addSpacing(8);

  QPushButton* import = Button("Import", QStringLiteral("&Import"),
                               "Import script items from a text file");
  QPushButton* exporting = Button(
      "Export", QStringLiteral("E&xport"),
      "Export script items from a text file - backup and transfer scripts, or use your own editor");
  QPushButton* clear = Button("ClearAll", QStringLiteral("Clear All"), "Clear all script items");
  QPushButton* print =
      Button("Print", QStringLiteral("&Print"), "Print all script items for the current task");
  QPushButton* close = Button("Close", QStringLiteral("Cl&ose"), nullptr);
  connect(import, &QPushButton::clicked, this, &BrowseScriptingWindow::Import);
  connect(exporting, &QPushButton::clicked, this, &BrowseScriptingWindow::Export);
  connect(clear, &QPushButton::clicked, this, &BrowseScriptingWindow::ClearAll);
  connect(print, &QPushButton::clicked, this, &BrowseScriptingWindow::Print);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  for (QPushButton* b : {import, exporting, clear, print}) commands->addWidget(b);
  commands->addStretch(1);
  commands->addWidget(close);
  body->addLayout(commands);
  layout->addLayout(body, 1);

  need_row_.insert(need_row_.end(), {copy, edit, remove});
  auto* insert_key = new QShortcut(QKeySequence(Qt::Key_Insert), this);
  connect(insert_key, &QShortcut::activated, add, &QPushButton::click);
  // Bound to the list with a widget context, so Delete removes an item only while the list has
  // focus.
  auto* delete_key = new QShortcut(QKeySequence(Qt::Key_Delete), view_);
  delete_key->setContext(Qt::WidgetShortcut);
  connect(delete_key, &QShortcut::activated, remove, &QPushButton::click);
  resize(sizeHint().expandedTo(QSize(640, 380)));
}

std::int64_t BrowseScriptingWindow::CurrentRowid() const {
  const QModelIndex current = view_->currentIndex();
  // 0 stands for "no highlighted row", and every caller tests for it.
  return current.isValid() ? model_->RowidAt(current.row()) : 0;
}

void BrowseScriptingWindow::UpdateCommands() {
  const bool has_row = CurrentRowid() != 0;
  for (QPushButton* b : need_row_) b->setEnabled(has_row);
}

void BrowseScriptingWindow::Reload(std::int64_t rowid, const ListRow* fallback) {
  int row = -1;
  // With neither a rowid nor a fallback, the list is shown from its start and the first row is
  // selected. Otherwise the model is asked to show the rows around rowid (or around the fallback
  // copy) and to report the row to select.
  if (rowid == 0 && fallback == nullptr) {
    model_->ShowFirst();
    row = 0;
  } else if (!model_->ShowAround(rowid, fallback, &row).ok()) {
    row = -1;
  }
  // Also guards the empty list, where row 0 does not exist; a failed ShowAround leaves the
  // selection as it was.
  if (row >= 0 && row < model_->rowCount()) {
    const QModelIndex index = model_->index(row, 0);
    view_->setCurrentIndex(index);
    view_->selectRow(row);
    view_->scrollTo(index);
  }
  UpdateCommands();
}

bool BrowseScriptingWindow::HighlightedSequence(std::int32_t* sequence) {
  const std::int64_t rowid = CurrentRowid();
  if (rowid == 0) return false;
  Table<Scripting> rows(context_.db);
  // The record is read again by rowid so that the sequence reflects the file as it is now. A
  // failed read warns and reports no highlighted item.
  if (Status s = rows.Reget(rowid); !s.ok()) {
    StandardWarning(context_.dialogs, StandardMessage::kRecordRetrieval,
                    ErrorTextOf(s.text(), s.detail()), "Scripting");
    return false;
  }
  *sequence = rows.rec.Sequence;
  return true;
}

void BrowseScriptingWindow::OpenItemForm(int request_code) {
  // Only one item form may be open; further requests are ignored until it finishes.
  if (form_) return;
  const auto request = static_cast<ScriptFormRequest>(request_code);
  const std::int64_t highlighted = CurrentRowid();
  // Copy and Change need a highlighted row; Insert starts from no record (0).
  if (request != ScriptFormRequest::kInsert && highlighted == 0) return;
  UpdateScriptingWindow* form =
      UpdateScripting(context_, request, task_.ID,
                      request == ScriptFormRequest::kInsert ? 0 : highlighted, this);
  if (form == nullptr) return;
  form_ = form;
  connect(form, &UpdateScriptingWindow::formFinished, this,
          [this, highlighted](Response response, qint64 pointer) {
            form_ = nullptr;   // the closed form is deleted later
            // Uses the row the form reports, and falls back to the row that was highlighted when
            // the form opened.
            if (response == Response::kCompleted) Reload(pointer != 0 ? pointer : highlighted);
          });
}

// A new item goes directly after the highlighted one: it is added at the end
// and then moved up past every item numbered above the highlighted item.
void BrowseScriptingWindow::Add() {
  if (form_) return;
  std::int32_t after = 0;
  // With no highlighted row, place is false and the new item stays where it was added, at the end.
  const bool place = HighlightedSequence(&after);
  UpdateScriptingWindow* form =
      UpdateScripting(context_, ScriptFormRequest::kInsert, task_.ID, 0, this);
  if (form == nullptr) return;
  form_ = form;
  connect(form, &UpdateScriptingWindow::formFinished, this,
          [this, place, after](Response response, qint64 pointer) {
            form_ = nullptr;
            if (response != Response::kCompleted) return;
            if (place) {
              Table<Scripting> rows(context_.db);
              // Reads the new row again to learn the sequence it was given. If that read fails,
              // the item stays at the end but is still selected by Reload.
              if (rows.Reget(pointer).ok())
                PlaceScriptItemAfter(context_.db, task_.ID, rows.rec.Sequence, after,
                                     context_.dialogs);
            }
            Reload(pointer);
          });
}

void BrowseScriptingWindow::Delete() {
  if (form_) return;
  const QModelIndex current = view_->currentIndex();
  const ListRow* row = current.isValid() ? model_->RowAt(current.row()) : nullptr;
  if (row == nullptr) return;
  // Copied before deleting, since the pointer comes from the model that Reload refills. The copy
  // lets Reload find a neighbouring row in place of the deleted one.
  const ListRow anchor = *row;
  if (DeleteScriptItem(context_, anchor.rowid)) Reload(anchor.rowid, &anchor);
}

void BrowseScriptingWindow::Move(ScriptMove move) {
  if (form_) return;
  const std::int64_t rowid = CurrentRowid();
  std::int32_t sequence = 0;
  // A move works on the sequence number; Reload then follows the same rowid, so the moved item
  // stays highlighted.
  if (!HighlightedSequence(&sequence)) return;
  MoveScriptItem(context_.db, task_.ID, sequence, move, context_.dialogs);
  Reload(rowid);
}

void BrowseScriptingWindow::Import() {
  if (form_) return;
  // The import reports back through a callback, and this window deletes itself on close. The
  // QPointer becomes null once the window is gone, so the callback skips the reload.
  QPointer<BrowseScriptingWindow> self(this);
  const std::int64_t rowid = CurrentRowid();
  AskAndImportScript(context_.db, task_.ID, context_.files, context_.dialogs, context_.exchange,
                     {}, [self, rowid](const ScriptExchangeOutcome& outcome) {
                       // Reloads only when the user chose a file.
                       if (self && outcome.chosen) self->Reload(rowid);
                     });
}

void BrowseScriptingWindow::Export() {
  if (form_) return;
  AskAndExportScript(context_.db, task_.ID, context_.files, context_.dialogs, context_.exchange,
                     {}, {});
}

void BrowseScriptingWindow::ClearAll() {
  if (form_) return;
  const DialogButton answer = context_.dialogs.Show(
      {"Delete all script items for the current task?", "Clear All", DialogIcon::kQuestion,
       kButtonYes | kButtonNo, kButtonNo});
  if (answer != kButtonYes) return;
  DeleteScript(context_.db, task_.ID, context_.dialogs);
  // The items are gone, so the list is shown again from its start.
  Reload(0);
}

void BrowseScriptingWindow::Print() {
  PrintCurrentScript(context_.db, task_.ID, std::string(TrimRight(task_.Description)),
                     context_.printer, context_.dialogs, this);
}

// Coming back to the list: read it again when some window or process wrote
// to the file since (another list's import, a copied task).
void BrowseScriptingWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Acts only when the window gains activation, not when it loses it. It skips while a form is
  // open, because formFinished reloads then.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !form_ &&
      source_->Changed()) {
    const QModelIndex current = view_->currentIndex();
    const ListRow* row = current.isValid() ? model_->RowAt(current.row()) : nullptr;
    // With no current row there is no anchor, so the list is shown again from its start.
    if (row == nullptr) {
      Reload(0);
      return;
    }
    const ListRow anchor = *row;
    Reload(anchor.rowid, &anchor);
  }
}

void BrowseScriptingWindow::closeEvent(QCloseEvent* event) {
  // Any open item form is closed along with the list.
  if (form_) form_->close();
  SavePosition(*this, context_.position_file, kProcedure);
  QWidget::closeEvent(event);
}

BrowseScriptingWindow* BrowseScripting(ScriptWindowContext& context, const Schedule& task,
                                       QWidget* parent) {
  auto* window = new BrowseScriptingWindow(context, task, parent);
  window->show();
  return window;
}

BrowseScriptingWindow* BrowseScripting(ScriptWindowContext& context, std::int32_t task_id,
                                       QWidget* parent) {
  Table<Schedule> tasks(context.db);
  tasks.rec.ID = task_id;
  Schedule task;
  // When the task cannot be read, the heading fields stay empty. ID is still set, so the list
  // shows that task's items.
  if (tasks.Get(Schedule::KeyID).ok()) task = tasks.rec;
  task.ID = task_id;
  return BrowseScripting(context, task, parent);
}

}  // namespace vtsk
