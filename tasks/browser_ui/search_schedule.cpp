/*
 * A window for finding tasks by per-field criteria and then marking the matches for the user,
 * unmarking them, or stepping through them to edit one. Each field keeps an input, a marker label,
 * a match type and an optional upper limit in fields_. Accepting a value gives a field its default
 * match. A right click or "Search Type" opens the match dialog, and a range match also asks for an
 * upper limit. "Begin Search" parses the criteria and asks what to do. Edit steps from criteria
 * mode into stepping and then editing mode, where "OK" writes every field back and saves. Select
 * and Unselect run in batches under a progress window. finished_ is called once: with minus the
 * number of rows changed, or 0 otherwise.
 */
#include "tasks/browser_ui/search_schedule.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <charconv>

#include "engine/exceptions.h"
#include "shell/form/progress_window.h"
#include "shell/form/window_position.h"
#include "store/categories.h"
#include "store/holidays.h"
#include "store/record_layout.h"
#include "store/table.h"
#include "tasks/task_marks.h"

namespace vtsk {
namespace {

constexpr const char* kProcedure = "SearchSchedule";
constexpr const char* kTitle = "Search the Schedule";
constexpr const char* kCriteriaTitle = "Enter Search Criteria";
// The number of rows read, marked or cleared in one step of a search or progress run.
constexpr int kBatch = 100;

// Only trailing spaces are removed. A leading space stays, so " 5" fails the number parse in
// ParseValue.
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Sets a task's field by its name, as the store's layout maps it.
void SetField(Schedule& task, std::string_view column, const std::string& text,
              std::int64_t number) {
  // Looks the column up among the layout's field names. A text field takes `text` and any other
  // field takes `number`; a name that is not in the layout changes nothing.
  const auto& layout = LayoutOf<Schedule>();
  for (std::size_t i = 0; i < layout.shape.fields.size(); ++i) {
    if (layout.shape.fields[i].name != column) continue;
    if (layout.access[i].text != nullptr)
      task.*layout.access[i].text = text;
    else
      layout.access[i].set(task, number);
    return;
  }
}

// A field's caption, its access key leading to the field.
QLabel* Label(const char* text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

// The match-type dialog: the radios `kind` offers, "OK" and "Cancel".
QDialog* MatchDialog(QWidget* parent, SearchKind kind, MatchType current,
                     std::function<void(MatchType)> chosen) {
  // The dialog deletes itself on close. `chosen` runs only on OK, and only when a radio is
  // checked.
  auto* dialog = new QDialog(parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setObjectName("MatchType");
  dialog->setWindowTitle(QString::fromUtf8(MatchDialogTitle(kind).data(),
                                           static_cast<int>(MatchDialogTitle(kind).size())));
  auto* layout = new QVBoxLayout(dialog);
  auto* group = new QGroupBox("Select match type", dialog);
  auto* radios = new QVBoxLayout(group);
  auto* buttons = new QButtonGroup(dialog);
  for (const MatchTypeInfo& info : kMatchTypes) {
    // Only the match types this field kind offers get a radio, and the field's current type is
    // checked when it is among them.
    if (!Offers(kind, info.type)) continue;
    auto* radio = new QRadioButton(
        QString::fromUtf8(info.text.data(), static_cast<int>(info.text.size())), group);
    radio->setObjectName(QStringLiteral("Match%1").arg(static_cast<int>(info.type)));
    radio->setChecked(info.type == current);
    buttons->addButton(radio, static_cast<int>(info.type));
    radios->addWidget(radio);
  }
  layout->addWidget(group);
  auto* row = new QHBoxLayout;
  auto* ok = new QPushButton("OK", dialog);
  ok->setObjectName("OK");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", dialog);
  cancel->setObjectName("Cancel");
  row->addStretch(1);
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
  QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, buttons, chosen] {
    // checkedId is -1 when no radio is checked, for example when the current type is not offered
    // for this kind; OK then just closes.
    const int id = buttons->checkedId();
    dialog->accept();
    if (id >= 0) chosen(static_cast<MatchType>(id));
  });
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return dialog;
}

}  // namespace

SearchSchedule::SearchSchedule(Store& store, FormContext& context, const Clock& clock,
                               std::int32_t user, std::function<void(int)> finished,
                               QWidget* parent)
    : QWidget(parent, Qt::Window),
      store_(store),
      context_(context),
      clock_(clock),
      user_(user),
      finished_(std::move(finished)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(kProcedure);
  setWindowTitle(kCriteriaTitle);
  // The window is built before it is sized, so sizeHint reflects the finished layout. For example,
  // an average character width of 8 gives a minimum width of 358 * 8 / 4 = 716 pixels.
  Build();
  // 358 dialog units wide (a quarter of the average character width each).
  resize(std::max(sizeHint().width(), 358 * fontMetrics().averageCharWidth() / 4),
         sizeHint().height());
  RestorePosition(*this, context_.position_file, kProcedure, false);
}

SearchSchedule::~SearchSchedule() = default;

void SearchSchedule::Build() {
  auto* layout = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  pages_->setObjectName("SearchPages");
  auto page = [this](const char* caption) {
    auto* widget = new QWidget(pages_);
    auto* form = new QFormLayout(widget);
    pages_->addTab(widget, caption);
    return std::pair{widget, form};
  };
  auto [task, task_form] = page("&Task");
  AddField(task, task_form, SearchField::kTaskType, "Task Type");
  AddField(task, task_form, SearchField::kCategory, "&Category:");
  AddField(task, task_form, SearchField::kDescription, "&Description:");
  AddField(task, task_form, SearchField::kCommand, "Comma&nd:");
  AddField(task, task_form, SearchField::kPath, "Start &in:");
  AddField(task, task_form, SearchField::kMessage, "Message:");
  auto [when, when_form] = page("&When");
  AddField(when, when_form, SearchField::kScheduleType, "Schedule &Type");
  AddField(when, when_form, SearchField::kDate, "&Next Date to Perform Task:");
  AddField(when, when_form, SearchField::kTime, "&Time:");
  AddField(when, when_form, SearchField::kEvery, "Every:");
  AddField(when, when_form, SearchField::kEveryType, "Every Type");
  const std::pair<SearchField, const char*> checks[] = {
      {SearchField::kEvery1st, "1st"},        {SearchField::kEvery2nd, "2nd"},
      {SearchField::kEvery3rd, "3rd"},        {SearchField::kEvery4th, "4th"},
      {SearchField::kEveryLast, "Last"},      {SearchField::kSunday, "Sunday"},
      {SearchField::kMonday, "Monday"},       {SearchField::kTuesday, "Tuesday"},
      {SearchField::kWednesday, "Wednesday"}, {SearchField::kThursday, "Thursday"},
      {SearchField::kFriday, "Friday"},       {SearchField::kSaturday, "Saturday"},
      {SearchField::kSkipNextTime, "&Skip Next Time"}};
  auto* grid = new QGridLayout;
  // check_grid_ is set only while the ordinal and weekday boxes are added, so AddField places them
  // in this grid. It is cleared afterwards, so the Advanced page's checkboxes go into their form.
  check_grid_ = grid;
  for (const auto& [field, label] : checks) AddField(when, when_form, field, label);
  when_form->addRow(grid);
  check_grid_ = nullptr;
  auto [advanced, advanced_form] = page("&Advanced");
  AddField(advanced, advanced_form, SearchField::kAdvanceWarnDate, "&Advance Warning Date:");
  AddField(advanced, advanced_form, SearchField::kAdvanceWarnTime, "Time:");
  AddField(advanced, advanced_form, SearchField::kAlarm, "Alarm");
  AddField(advanced, advanced_form, SearchField::kAlarmFile, "WAV File to Play:");
  AddField(advanced, advanced_form, SearchField::kWarn, "&Warn if not run on specified date");
  AddField(advanced, advanced_form, SearchField::kUserSkip,
           "&Before performing task, give option to skip");
  AddField(advanced, advanced_form, SearchField::kDisabled, "&Disable");
  layout->addWidget(pages_, 1);

  for (const char* line : {"This process allows you to select/unselect",
                           "schedule items based on certain criteria.",
                           "Select whichever field(s) you want to search,",
                           "enter the information you want to search for,",
                           "and press the \"Search Type\" button for more options."})
    layout->addWidget(new QLabel(line, this));

  auto* buttons = new QHBoxLayout;
  search_type_ = new QPushButton("&Search Type", this);
  search_type_->setObjectName("SearchType");
  search_type_->setToolTip("Comparison Operator (Query Help)");
  begin_ = new QPushButton("&Begin Search", this);
  begin_->setObjectName("BeginSearch");
  ok_ = new QPushButton("&OK", this);
  ok_->setObjectName("OK");
  // OK stays disabled until EditThis opens a found task for editing.
  ok_->setEnabled(false);
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("Cancel");
  // These two buttons change meaning with the mode: in stepping mode they become "Edit This" and
  // "Find Next".
  connect(search_type_, &QPushButton::clicked, this, &SearchSchedule::SearchTypeOrEditThis);
  connect(begin_, &QPushButton::clicked, this, &SearchSchedule::BeginOrFindNext);
  connect(ok_, &QPushButton::clicked, this, &SearchSchedule::Ok);
  // Cancel reports 0 and closes.
  connect(cancel_, &QPushButton::clicked, this, [this] { Finish(0); });
  buttons->addWidget(search_type_);
  buttons->addWidget(begin_);
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
}

void SearchSchedule::AddField(QWidget* page, QFormLayout* form, SearchField field,
                              const char* label) {
  const SearchFieldInfo& info = InfoOf(field);
  const QString name = QString::fromUtf8(info.column.data(), static_cast<int>(info.column.size()));
  FieldUi ui;
  auto* row = new QHBoxLayout;
  ui.marker = new QLabel(page);
  ui.marker->setObjectName(name + "Marker");
  // Each marker is two wide characters wide and shows the field's match type symbol, or nothing
  // while the field is ignored.
  ui.marker->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("MM")));
  ui.marker->setAlignment(Qt::AlignCenter);
  row->addWidget(ui.marker);
  if (info.kind == SearchKind::kCheck) {
    auto* box = new QCheckBox(label, page);
    connect(box, &QCheckBox::toggled, this, [this, field] { FieldAccepted(field); });
    ui.input = box;
    row->addWidget(box, 1);
    if (check_grid_ != nullptr) {
      // The ordinals in one column, the weekdays in the next two.
      const int n = check_grid_->count();
      // The count of rows already in the grid picks the cell. The five ordinals fill column 0,
      // rows 0–4. The weekdays then fill four rows per column: n=5 (Sunday) goes to row 0 col 1,
      // n=9 (Thursday) to row 0 col 2, and n=12 (Skip Next Time) to row 3 col 2.
      check_grid_->addLayout(row, n < 5 ? n : (n - 5) % 4, n < 5 ? 0 : 1 + (n - 5) / 4);
    } else {
      form->addRow(row);
    }
  } else if (info.kind == SearchKind::kOption) {
    auto* combo = new QComboBox(page);
    // Only the category combo takes free text. Each combo starts with an empty item, so no value
    // is chosen at first.
    combo->setEditable(field == SearchField::kCategory);
    QStringList items{""};
    if (field == SearchField::kTaskType)
      items << "Run Program" << "Display Message" << "Both" << "None";
    if (field == SearchField::kScheduleType)
      items << "Once" << "Day of Week" << "Day of Month" << "Monthly" << "Yearly" << "Custom";
    if (field == SearchField::kEveryType)
      items << "minute(s)" << "hour(s)" << "day(s)" << "week(s)" << "month(s)" << "year(s)";
    if (field == SearchField::kCategory) {
      // The categories are read once, in category key order, when the window is built.
      Table<Categories> categories(store_.Main());
      categories.SetFirst(Categories::KeyCategory);
      while (categories.Next().ok()) items << QString::fromStdString(categories.rec.Category);
    }
    combo->addItems(items);
    connect(combo, &QComboBox::activated, this, [this, field] { FieldAccepted(field); });
    // Only the editable combo has a line edit, so finishing typed text there also accepts the
    // field.
    if (combo->lineEdit() != nullptr)
      connect(combo->lineEdit(), &QLineEdit::editingFinished, this,
              [this, field] { FieldAccepted(field); });
    ui.input = combo;
    row->addWidget(combo, 1);
    form->addRow(Label(label, combo, page), row);
  } else {
    auto* edit = new QLineEdit(page);
    connect(edit, &QLineEdit::editingFinished, this, [this, field] { FieldAccepted(field); });
    ui.input = edit;
    row->addWidget(edit, 1);
    if (info.kind == SearchKind::kDate) {
      auto* pick = new QPushButton("...", page);
      pick->setObjectName(name + "Pick");
      // Disabled until SetDatePicker supplies a picker.
      pick->setEnabled(false);
      pick->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("....")) + 12);
      connect(pick, &QPushButton::clicked, this, [this, field, edit] {
        if (!pick_date_ || mode_ == Mode::kStepping) return;
        Criterion start;
        // Text in the field that does not parse opens the calendar from date 0.
        if (!ParseValue(field, edit->text().toStdString(), &start, false)) start.number = 0;
        QPointer<SearchSchedule> self(this);
        pick_date_(this, static_cast<Date>(start.number), [self, field, edit](Date date) {
          // The QPointer guards against the window being deleted before the calendar answers, and
          // a date of 0 changes nothing.
          if (!self || date == 0) return;
          edit->setText(QString::fromStdString(
              FormatDate(date, self->context_.date_format, self->context_.date_locale)));
          self->FieldAccepted(field);
        });
      });
      date_buttons_.push_back(pick);
      row->addWidget(pick);
    }
    form->addRow(Label(label, edit, page), row);
  }
  ui.input->setObjectName(name);
  // The filter gives right clicks, focus and context menus on each input to eventFilter.
  ui.input->installEventFilter(this);
  fields_[field] = ui;
}

void SearchSchedule::SetDatePicker(DatePicker picker) {
  pick_date_ = std::move(picker);
  // An empty picker disables every date button again.
  for (QPushButton* button : date_buttons_) button->setEnabled(static_cast<bool>(pick_date_));
}

// fields_.at throws for a field that AddField never added.
MatchType SearchSchedule::MatchOf(SearchField field) const { return fields_.at(field).match; }
QWidget* SearchSchedule::Input(SearchField field) const { return fields_.at(field).input; }
QLabel* SearchSchedule::Marker(SearchField field) const { return fields_.at(field).marker; }

std::string SearchSchedule::TextOf(SearchField field) const {
  QWidget* input = fields_.at(field).input;
  if (auto* edit = qobject_cast<QLineEdit*>(input)) return edit->text().toStdString();
  if (auto* combo = qobject_cast<QComboBox*>(input)) return combo->currentText().toStdString();
  // A checkbox reads as "1" or "0", the same text that ParseValue and SetText expect for a check
  // field.
  if (auto* box = qobject_cast<QCheckBox*>(input)) return box->isChecked() ? "1" : "0";
  return {};
}

void SearchSchedule::SetText(SearchField field, const std::string& text) {
  QWidget* input = fields_.at(field).input;
  // Signals are blocked, so filling a field here does not call FieldAccepted and give it a match
  // type.
  const QSignalBlocker block(input);
  if (auto* edit = qobject_cast<QLineEdit*>(input)) edit->setText(QString::fromStdString(text));
  if (auto* combo = qobject_cast<QComboBox*>(input))
    combo->setCurrentText(QString::fromStdString(text));
  if (auto* box = qobject_cast<QCheckBox*>(input)) box->setChecked(text == "1");
}

void SearchSchedule::FieldAccepted(SearchField field) {
  // Only in criteria mode. While stepping or editing, the shown task's values are not criteria.
  if (mode_ != Mode::kCriteria) return;
  last_field_ = field;
  FieldUi& ui = fields_.at(field);
  // A field that already has a match type keeps it; only an ignored field gets the default for its
  // kind.
  if (ui.match == MatchType::kIgnore) SetMatch(field, DefaultMatch(InfoOf(field).kind));
}

void SearchSchedule::SetMatch(SearchField field, MatchType match, std::string upper) {
  FieldUi& ui = fields_.at(field);
  ui.match = match;
  // The upper limit is kept only for Inside and Outside; any other match clears it.
  ui.upper = match == MatchType::kInside || match == MatchType::kOutside ? std::move(upper) : "";
  UpdateMarker(field);
}

void SearchSchedule::UpdateMarker(SearchField field) {
  FieldUi& ui = fields_.at(field);
  const std::string_view marker = InfoOf(ui.match).marker;
  ui.marker->setText(QString::fromUtf8(marker.data(), static_cast<int>(marker.size())));
  ui.marker->setToolTip(ui.upper.empty() ? QString()
                                         : "Upper limit: " + QString::fromStdString(ui.upper));
}

bool SearchSchedule::eventFilter(QObject* watched, QEvent* event) {
  for (auto& [field, ui] : fields_) {
    if (watched != ui.input) continue;
    // Focus makes this the field that "Search Type" works on.
    if (event->type() == QEvent::FocusIn) last_field_ = field;
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton && mode_ == Mode::kCriteria) {
      last_field_ = field;
      OpenMatchDialog(field);
      return true;
    }
    // The context menu is swallowed in criteria mode, so a right click opens only the match
    // dialog.
    if (event->type() == QEvent::ContextMenu && mode_ == Mode::kCriteria) return true;
  }
  return QWidget::eventFilter(watched, event);
}

void SearchSchedule::SearchTypeOrEditThis() {
  if (mode_ == Mode::kStepping) {
    EditThis();
    return;
  }
  if (mode_ != Mode::kCriteria) return;
  // last_field_ is set by focus, an accepted value or a right click. Until then there is no field
  // to set a match for.
  if (!last_field_) {
    context_.dialogs.Message("You must select a data field first!", kTitle);
    return;
  }
  OpenMatchDialog(*last_field_);
}

void SearchSchedule::OpenMatchDialog(SearchField field) {
  QPointer<SearchSchedule> self(this);
  QDialog* dialog =
      MatchDialog(this, InfoOf(field).kind, fields_.at(field).match, [self, field](MatchType m) {
        if (!self) return;
        self->SetMatch(field, m);
        // Choosing a range match goes straight on to ask for its upper limit. The match itself is
        // already set when the user cancels that prompt.
        if (m == MatchType::kInside || m == MatchType::kOutside) self->AskUpperLimit(field);
      });
  dialog->open();
}

void SearchSchedule::AskUpperLimit(SearchField field) {
  auto* dialog = new QDialog(this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setObjectName("UpperLimit");
  dialog->setWindowTitle("Enter Upper Limit");
  auto* form = new QFormLayout(dialog);
  // The lower limit shown is the field's current text, read-only here.
  auto* lower = new QLineEdit(QString::fromStdString(TextOf(field)), dialog);
  lower->setObjectName("LowerLimit");
  lower->setReadOnly(true);
  auto* upper = new QLineEdit(QString::fromStdString(fields_.at(field).upper), dialog);
  upper->setObjectName("UpperLimit");
  form->addRow("&Lower Limit:", lower);
  form->addRow("&Upper Limit:", upper);
  auto* row = new QHBoxLayout;
  auto* ok = new QPushButton(" &OK", dialog);
  ok->setObjectName("OK");
  ok->setDefault(true);
  auto* cancel = new QPushButton("&Cancel", dialog);
  cancel->setObjectName("Cancel");
  row->addWidget(ok);
  row->addWidget(cancel);
  form->addRow(row);
  QPointer<SearchSchedule> self(this);
  connect(ok, &QPushButton::clicked, dialog, [self, dialog, upper, field] {
    const std::string text = upper->text().toStdString();
    dialog->accept();
    // The upper limit is saved with the field's match type as it is then. SetMatch drops it unless
    // that type is a range.
    if (self) self->SetMatch(field, self->fields_.at(field).match, text);
  });
  connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  dialog->open();
  upper->setFocus();
}

bool SearchSchedule::ParseValue(SearchField field, const std::string& text, Criterion* out,
                                bool upper) {
  const SearchKind kind = InfoOf(field).kind;
  // `upper` picks which half of the criterion gets the value, so one parser serves both limits.
  std::string& out_text = upper ? out->upper_text : out->text;
  std::int64_t& out_number = upper ? out->upper_number : out->number;
  const std::string trimmed = Trimmed(text);
  switch (kind) {
    case SearchKind::kString:
    case SearchKind::kText:
    case SearchKind::kOption:
      // Text kinds keep the text untrimmed, trailing spaces included.
      out_text = text;
      return true;
    case SearchKind::kCheck:
      out_number = text == "1" ? 1 : 0;
      return true;
    case SearchKind::kNumber: {
      out_number = 0;
      // An empty number means 0. "12 " trims to "12" and gives 12, but "12a" stops before the end
      // and fails.
      if (trimmed.empty()) return true;
      const auto [end, error] =
          std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), out_number);
      return error == std::errc() && end == trimmed.data() + trimmed.size();
    }
    case SearchKind::kDate: {
      Date date = 0;
      if (!trimmed.empty()) {
        // Same date code fallback as the list's locator. An empty date gives 0.
        const int code = DateCodeOfPicture(context_.date_format).value_or(3);
        if (!ParseDatePicture(trimmed, code, context_.date_locale, &date).ok()) return false;
      }
      out_number = date;
      return true;
    }
    case SearchKind::kTime: {
      Time time = 0;
      // Time uses picture code 3, the same one ShowTask formats with.
      if (!trimmed.empty() && !ParseTimePicture(trimmed, 3, context_.time_locale, &time).ok())
        return false;
      out_number = time;
      return true;
    }
  }
  // Reached only for a kind value outside the switch's cases.
  return false;
}

bool SearchSchedule::ReadCriteria(std::vector<Criterion>* criteria) {
  criteria->clear();
  for (const auto& [field, ui] : fields_) {
    if (ui.match == MatchType::kIgnore) continue;
    Criterion c;
    c.field = field;
    c.match = ui.match;
    const bool range = ui.match == MatchType::kInside || ui.match == MatchType::kOutside;
    // A range needs both limits to parse. For example, Inside on a date with upper limit "x" shows
    // the message and focuses that field's input.
    if (!ParseValue(field, TextOf(field), &c, false) ||
        (range && !ParseValue(field, ui.upper, &c, true))) {
      const std::string_view column = InfoOf(field).column;
      context_.dialogs.Message("The value of " + std::string(column) + " is not valid.", kTitle);
      ui.input->setFocus();
      return false;
    }
    criteria->push_back(std::move(c));
  }
  return true;
}

void SearchSchedule::BeginOrFindNext() {
  if (mode_ == Mode::kStepping) {
    FindNext();
    return;
  }
  if (mode_ != Mode::kCriteria) return;
  std::vector<Criterion> criteria;
  if (!ReadCriteria(&criteria)) return;
  // Only what ActiveCriteria keeps is searched; when nothing is left, the user is told and no
  // choice is offered.
  criteria_ = ActiveCriteria(criteria);
  if (criteria_.empty()) {
    context_.dialogs.Message(std::string(kNoCriteria), kTitle);
    return;
  }
  std::int64_t marked = 0;
  TaskMarks marks(store_.Tags(), store_.Main(), user_);
  // A failed count is treated as no marks, which hides "Unselect".
  if (!marks.Count(&marked).ok()) marked = 0;
  // "What do you want to do?": a window of its own, answered by its buttons.
  auto* dialog = new QDialog(this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setObjectName("SearchChoice");
  dialog->setWindowTitle(kTitle);
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(new QLabel("What do you want to do?", dialog));
  auto* row = new QHBoxLayout;
  QPointer<SearchSchedule> self(this);
  const std::pair<const char*, int> choices[] = {
      {"&Edit", 1}, {"&Select", 2}, {"&Unselect", 3}, {"&Cancel", 0}};
  for (const auto& [text, choice] : choices) {
    // "Unselect" is offered only while the user has marked tasks.
    if (choice == 3 && marked == 0) continue;
    auto* button = new QPushButton(text, dialog);
    button->setObjectName(QString(text).remove('&'));
    const int answer = choice;
    // The choice dialog closes before Chosen runs, and self guards against this window having been
    // deleted meanwhile.
    connect(button, &QPushButton::clicked, dialog, [self, dialog, answer] {
      dialog->accept();
      if (self) self->Chosen(answer);
    });
    row->addWidget(button);
  }
  layout->addLayout(row);
  dialog->open();
}

void SearchSchedule::Chosen(int choice) {
  if (choice == 1) {
    // The typed criteria are saved so LeaveStepping can restore them after ShowTask has
    // overwritten every field with a found task.
    entered_.clear();
    for (const auto& [field, ui] : fields_) entered_[field] = TextOf(field);
    // If the search cannot start, nothing happens and the window stays in criteria mode.
    if (!ScheduleSearch::Start(store_.Main(), criteria_, &search_).ok()) return;
    FindNext();
    return;
  }
  if (choice == 2) {
    std::int64_t marked = 0;
    TaskMarks marks(store_.Tags(), store_.Main(), user_);
    // Old marks are cleared only when some exist and the user answers Yes; otherwise new marks are
    // added to them.
    if (marks.Count(&marked).ok() && marked > 0 &&
        context_.dialogs.Show({"Clear old selections first?", kTitle, DialogIcon::kQuestion,
                               kButtonYes | kButtonNo, kButtonYes}) == kButtonYes) {
      marks.ClearAll();
    }
    RunMarking(true);
  }
  if (choice == 3) RunMarking(false);
}

void SearchSchedule::RunMarking(bool select) {
  // Shared pointers keep the marks, counter and flags alive for the batch function, which the
  // progress window calls after this method returns.
  auto marks = std::make_shared<TaskMarks>(store_.Tags(), store_.Main(), user_);
  auto count = std::make_shared<int>(0);
  auto failed = std::make_shared<bool>(false);
  std::function<ProgressBatch()> batch;
  if (select) {
    if (!ScheduleSearch::Start(store_.Main(), criteria_, &search_).ok()) return;
    Table<Schedule> rows(store_.Main());
    // At least 1 so the percentage never divides by zero. For example, 250 rows with 100 read
    // gives 40.
    const std::int64_t total = std::max<std::int64_t>(1, rows.Count());
    ScheduleSearch* search = search_.get();
    batch = [search, marks, count, failed, total]() -> ProgressBatch {
      std::vector<ScheduleSearch::Found> found;
      // A failed step ends the run at 100 percent with the rows marked so far.
      if (!search->Step(kBatch, &found).ok()) {
        *failed = true;
        return {true, 100};
      }
      for (const auto& f : found)
        if (marks->Set(f.row, f.id).ok()) ++*count;
      const int percent = static_cast<int>(std::min<std::int64_t>(
          100, search->RowsRead() * 100 / total));
      return {search->Done(), search->Done() ? 100 : percent};
    };
  } else {
    // Unselect finds every matching marked task up front, then clears them in batches. For
    // example, 250 pending rows give 40 percent after the first batch.
    std::vector<TaskMarks::Mark> marked;
    std::vector<ScheduleSearch::Found> found;
    if (!marks->Marked(&marked).ok() ||
        !SearchMarked(store_.Main(), marked, criteria_, &found).ok())
      return;
    auto pending = std::make_shared<std::vector<ScheduleSearch::Found>>(std::move(found));
    auto next = std::make_shared<std::size_t>(0);
    batch = [pending, next, marks, count]() -> ProgressBatch {
      for (int i = 0; i < kBatch && *next < pending->size(); ++i, ++*next)
        if (marks->Clear((*pending)[*next].row).ok()) ++*count;
      const bool done = *next >= pending->size();
      // An empty list finishes on the first call, at 100 percent.
      return {done, pending->empty() ? 100 : static_cast<int>(*next * 100 / pending->size())};
    };
  }
  // The count found so far, under the percentage.
  auto found_label = std::make_shared<QPointer<QLabel>>();
  auto counting = [batch = std::move(batch), found_label, count]() {
    const ProgressBatch step = batch();
    if (*found_label) (*found_label)->setText(QString::number(*count) + " Found");
    return step;
  };
  auto* progress = new ProgressWindow("Searching for Matching Records", counting, this);
  progress->setObjectName("SearchProgress");
  auto* found = new QLabel("0 Found", progress);
  found->setObjectName("Found");
  // The label is placed only when the progress window's layout is a box layout, at position 2.
  if (auto* box = qobject_cast<QBoxLayout*>(progress->layout())) box->insertWidget(2, found);
  *found_label = found;
  QPointer<SearchSchedule> self(this);
  connect(progress, &ProgressWindow::runFinished, this, [self, count](bool) {
    if (!self) return;
    self->search_.reset();
    // With nothing marked or cleared, the window stays open on its criteria. Otherwise, for
    // example 7 rows marked, it reports -7 and closes.
    if (*count == 0) {
      self->context_.dialogs.Message("There are no matching records!", kTitle);
      return;
    }
    self->Finish(-*count);
  });
  progress->show();
}

void SearchSchedule::FindNext() {
  std::vector<ScheduleSearch::Found> found;
  // Steps in batches until there is a hit or the search is done. A failed step stops with whatever
  // was found.
  while (search_ && !search_->Done() && found.empty())
    if (!search_->Step(kBatch, &found, true).ok()) break;
  if (found.empty()) {
    // Criteria mode here means no match has been shown yet, which picks the message.
    const bool first = mode_ == Mode::kCriteria;
    LeaveStepping();
    context_.dialogs.Message(first ? "There are no matching records!"
                                   : "There are no more matching records!",
                             kTitle);
    return;
  }
  Table<Schedule> table(store_.Main());
  // If the found row cannot be read, the window stays as it was.
  if (!table.Reget(found.front().row).ok()) return;
  found_row_ = found.front().row;
  mode_ = Mode::kStepping;
  ShowTask(table.rec);
}

void SearchSchedule::ShowTask(const Schedule& task) {
  for (auto& [field, ui] : fields_) {
    const FieldValue value = ValueOf(task, field);
    const SearchKind kind = InfoOf(field).kind;
    std::string text;
    if (IsTextKind(kind)) {
      text = std::string(value.text);
    } else if (kind == SearchKind::kDate) {
      // A zero date or time is shown as an empty field.
      text = value.number == 0 ? ""
                               : FormatDate(static_cast<Date>(value.number), context_.date_format,
                                            context_.date_locale);
    } else if (kind == SearchKind::kTime) {
      text = value.number == 0 ? ""
                               : FormatTimePicture(static_cast<Time>(value.number), 3,
                                                   context_.time_locale);
    } else {
      text = std::to_string(value.number);
    }
    SetText(field, text);
    // Only the criteria stay open while stepping through the matches.
    ui.input->setEnabled(mode_ == Mode::kEditing || ui.match != MatchType::kIgnore);
  }
  // The relabelled buttons run EditThis and FindNext while stepping, through the mode checks in
  // their handlers.
  search_type_->setText("&Edit This");
  begin_->setText("&Find Next");
}

void SearchSchedule::LeaveStepping() {
  mode_ = Mode::kCriteria;
  search_.reset();
  found_row_ = 0;
  for (auto& [field, ui] : fields_) {
    ui.input->setEnabled(true);
    // Fields the user never saw in criteria mode keep the found task's text when there is no saved
    // entry.
    if (auto it = entered_.find(field); it != entered_.end()) SetText(field, it->second);
  }
  search_type_->setText("&Search Type");
  begin_->setText("&Begin Search");
  setWindowTitle(kCriteriaTitle);
}

void SearchSchedule::EditThis() {
  // The table is kept in a member because the change session and OK's save use its record after
  // this method returns.
  edit_table_ = std::make_unique<Table<Schedule>>(store_.Main());
  if (!edit_table_->Reget(found_row_).ok()) return;
  // Dropping the search ends stepping: Find Next is disabled from here, and OK or Cancel ends the
  // window.
  search_.reset();
  session_ = BeginChange(*edit_table_);
  mode_ = Mode::kEditing;
  ShowTask(edit_table_->rec);
  search_type_->setEnabled(false);
  begin_->setEnabled(false);
  ok_->setEnabled(true);
  setWindowTitle(kTitle);
}

void SearchSchedule::Ok() {
  if (mode_ != Mode::kEditing || !edit_table_) return;
  // Every field back into the task, as the user left it.
  for (const auto& [field, ui] : fields_) {
    Criterion value;
    // Every field must parse, including ones the user did not touch. The first one that fails is
    // reported and focused, and nothing is saved.
    if (!ParseValue(field, TextOf(field), &value, false)) {
      const std::string_view column = InfoOf(field).column;
      context_.dialogs.Message("The value of " + std::string(column) + " is not valid.", kTitle);
      ui.input->setFocus();
      return;
    }
    SetField(edit_table_->rec, InfoOf(field).column, value.text, value.number);
  }
  Table<Holidays> holidays(store_.Main());
  const ExceptionContext exceptions{holidays, store_.Main(), clock_, context_.dialogs};
  QPointer<SearchSchedule> self(this);
  const SaveOutcome outcome = SaveTask(*edit_table_, exceptions, session_, context_.dialogs);
  // SaveTask can show dialogs during which this window may be closed and deleted, so self is
  // checked before any member is touched.
  if (!self) return;
  if (outcome == SaveOutcome::kStayOpen) {
    ShowTask(edit_table_->rec);   // e.g. another station's values
    return;
  }
  Finish(0);
}

void SearchSchedule::Finish(int response) {
  // reported_ makes finished_ run once. close() then reaches closeEvent, which sees the flag and
  // does not report 0 again.
  if (!reported_) {
    reported_ = true;
    if (finished_) finished_(response);
  }
  close();
}

void SearchSchedule::closeEvent(QCloseEvent* event) {
  if (!reported_) {
    reported_ = true;
    if (finished_) finished_(0);
  }
  // The window position is saved on every close, whatever ended it.
  SavePosition(*this, context_.position_file, kProcedure);
  event->accept();
}

SearchSchedule* OpenSearchSchedule(Store& store, FormContext& context, const Clock& clock,
                                   std::int32_t user, std::function<void(int)> finished,
                                   QWidget* parent) {
  // The window deletes itself on close, so the returned pointer is valid only until then.
  auto* window = new SearchSchedule(store, context, clock, user, std::move(finished), parent);
  window->show();
  return window;
}

}  // namespace vtsk
