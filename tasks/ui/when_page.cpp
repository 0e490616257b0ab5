/*
 * The task editor page for when a task runs: the schedule type, the day choices or a custom
 * interval, the next date and time, the advance warning and a preview of the next runs. Each
 * control writes its value into the shared task as it changes, and the preview is then rebuilt
 * from NextDates. Date and time entries are stored quietly while typed and checked with boxes when
 * editing finishes. showing_ keeps Show() from feeding values back into the task, and accepting_
 * keeps a box's own focus change from starting another check. ApplyView shows and enables controls
 * from WhenPageViewOf.
 */
#include "tasks/ui/when_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "engine/calendar.h"
#include "store/table.h"
#include "tasks/next_dates.h"
#include "tasks/task_texts.h"
#include "tasks/ui/calendar_window.h"
#include "tasks/ui/editor_widgets.h"
#include "tasks/ui/schedule_exceptions.h"

namespace vtsk {

namespace {

// The index is the radio id in the schedule type group, used to write ScheduleType and, in Show(),
// to check the match.
constexpr std::string_view kScheduleTypes[] = {
    task_text::kOnce,    task_text::kDayOfWeek, task_text::kDayOfMonth,
    task_text::kMonthly, task_text::kYearly,    task_text::kCustom};
// These are the radio ids of the interval group. The full text is stored in EveryType, while
// Show() compares only the first three letters.
constexpr std::string_view kEveryTypes[] = {"minute(s)", "hour(s)",   "day(s)",
                                            "week(s)",   "month(s)", "year(s)"};
constexpr const char* kOrdinalTexts[] = {"1st", "2nd", "3rd", "4th", "Last"};
constexpr const char* kOrdinalNames[] = {"Every1st", "Every2nd", "Every3rd", "Every4th",
                                         "EveryLast"};
constexpr const char* kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

// Parallel to kOrdinalTexts and ordinals_: index i in each refers to the same ordinal, and the
// handlers write through these member pointers.
bool Schedule::*const kOrdinalFields[] = {&Schedule::Every1st, &Schedule::Every2nd,
                                          &Schedule::Every3rd, &Schedule::Every4th,
                                          &Schedule::EveryLast};
// Parallel to kDayNames and weekdays_, Sunday first.
bool Schedule::*const kDayFields[] = {&Schedule::Sunday,    &Schedule::Monday,
                                      &Schedule::Tuesday,   &Schedule::Wednesday,
                                      &Schedule::Thursday,  &Schedule::Friday,
                                      &Schedule::Saturday};

// Puts one computed ControlState, visibility and enabled state, onto a widget.
void Apply(QWidget* widget, const ControlState& state) {
  widget->setVisible(state.visible);
  widget->setEnabled(state.enabled);
}

QLineEdit* Entry(const char* name, int characters, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  WidthForCharacters(edit, characters);
  return edit;
}

// A "..." button beside a date entry.
QToolButton* PickButton(const char* name, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText("...");
  return button;
}

}  // namespace

WhenPage::WhenPage(Schedule& task, EditorContext& context, QWidget* parent)
    : EditorPage(task, context, parent) {
  // The holidays are loaded here for the preview and again each time the exceptions dialog
  // finishes.
  Build();
  ReloadHolidays();
}

void WhenPage::Build() {
  auto* layout = new QGridLayout(this);

  // Schedule type.
  auto* type_box = new QGroupBox("Schedule &Type", this);
  type_box->setObjectName("ScheduleType");
  type_box->setToolTip("Type of scheduling");
  auto* type_layout = new QVBoxLayout(type_box);
  schedule_types_ = new QButtonGroup(this);
  for (int i = 0; i < 6; ++i) {
    auto* radio = new QRadioButton(Q(std::string(kScheduleTypes[i])), type_box);
    radio->setObjectName(Q("ScheduleType:" + std::string(kScheduleTypes[i])));
    schedule_types_->addButton(radio, i);
    type_layout->addWidget(radio);
  }
  type_layout->addStretch();
  // Column 0 holds the types, column 1 the days, column 2 the preview, and row 2 the dates and
  // times across all three.
  layout->addWidget(type_box, 0, 0, 2, 1);

  // Days: ordinals, weekdays; or the custom interval.
  auto* days = new QWidget(this);
  auto* days_layout = new QGridLayout(days);
  days_layout->setContentsMargins(0, 0, 0, 0);
  every_box_ = new QGroupBox("&Every...", days);
  auto* every_layout = new QVBoxLayout(every_box_);
  for (int i = 0; i < 5; ++i) {
    auto* check = new QCheckBox(kOrdinalTexts[i], every_box_);
    check->setObjectName(kOrdinalNames[i]);
    every_layout->addWidget(check);
    ordinals_.push_back(check);
    // An ordinal changes only its own field and the preview; unlike the schedule type and month
    // end, it does not rerun ApplyView.
    connect(check, &QCheckBox::toggled, this, [this, i](bool on) {
      if (showing_) return;
      task_.*kOrdinalFields[i] = on;
      emit edited();
      RefreshPreview();
    });
  }
  month_end_ = new QCheckBox("Month End", every_box_);
  month_end_->setObjectName("LastDayofMonth");
  every_layout->addWidget(month_end_);
  days_layout->addWidget(every_box_, 0, 0);
  auto* weekday_box = new QWidget(days);
  auto* weekday_layout = new QVBoxLayout(weekday_box);
  weekday_layout->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 7; ++i) {
    auto* check = new QCheckBox(kDayNames[i], weekday_box);
    check->setObjectName(kDayNames[i]);
    weekday_layout->addWidget(check);
    weekdays_.push_back(check);
    connect(check, &QCheckBox::toggled, this, [this, i](bool on) {
      if (showing_) return;
      task_.*kDayFields[i] = on;
      emit edited();
      RefreshPreview();
    });
  }
  days_layout->addWidget(weekday_box, 0, 1);

  auto* every_row = new QHBoxLayout;
  every_label_ = new QLabel("Every:", days);
  every_ = Entry("Every", 7, days);
  every_->setToolTip("Repeat Task Every...");
  // The validator lets through only digits for 0 to 999999.
  every_->setValidator(new QIntValidator(0, 999999, every_));
  every_label_->setBuddy(every_);
  every_row->addWidget(every_label_);
  every_row->addWidget(every_);
  every_row->addStretch();
  days_layout->addLayout(every_row, 1, 0, 1, 2);
  every_type_box_ = new QGroupBox(days);
  every_type_box_->setObjectName("EveryType");
  auto* every_type_layout = new QGridLayout(every_type_box_);
  every_types_ = new QButtonGroup(this);
  for (int i = 0; i < 6; ++i) {
    auto* radio = new QRadioButton(Q(std::string(kEveryTypes[i])), every_type_box_);
    radio->setObjectName(Q("EveryType:" + std::string(kEveryTypes[i])));
    every_types_->addButton(radio, i);
    // Row i % 3 and column i / 3 give two columns of three: minutes, hours and days in column 0,
    // weeks, months and years in column 1.
    every_type_layout->addWidget(radio, i % 3, i / 3);
  }
  days_layout->addWidget(every_type_box_, 2, 0, 1, 2);
  except_ = new QPushButton("E&xcept", days);
  except_->setObjectName("Except");
  days_layout->addWidget(except_, 3, 0, Qt::AlignLeft);
  days_layout->setRowStretch(4, 1);
  layout->addWidget(days, 0, 1, 2, 1);

  // Dates and times.
  auto* moments = new QGridLayout;
  auto* date_label = new QLabel("&Next Date to Perform Task:", this);
  date_ = Entry("Date", 14, this);
  date_label->setBuddy(date_);
  moments->addWidget(date_label, 0, 0);
  moments->addWidget(date_, 0, 1);
  auto* date_pick = PickButton("DatePick", this);
  moments->addWidget(date_pick, 0, 2);
  time_label_ = new QLabel("&Time:", this);
  time_ = Entry("Time", 8, this);
  time_->setToolTip("Next Time to Perform Task");
  time_label_->setBuddy(time_);
  moments->addWidget(time_label_, 0, 3);
  moments->addWidget(time_, 0, 4);
  moments->addWidget(new QLabel("Date Last Performed:", this), 1, 0);
  last_run_date_ = new QLabel(this);
  last_run_date_->setObjectName("LastRunDate");
  moments->addWidget(last_run_date_, 1, 1);
  moments->addWidget(new QLabel("Time:", this), 1, 3);
  last_run_time_ = new QLabel(this);
  last_run_time_->setObjectName("LastRunTime");
  moments->addWidget(last_run_time_, 1, 4);
  skip_next_ = new QCheckBox("&Skip Next Time", this);
  skip_next_->setObjectName("SkipNextTime");
  skip_next_->setToolTip("Skip next occurance of this task");
  moments->addWidget(skip_next_, 2, 0, 1, 2);
  auto* warn_label = new QLabel("&Advance Warning Date:", this);
  warn_date_ = Entry("AdvanceWarnDate", 14, this);
  warn_date_->setToolTip("Date of Advanced Warning");
  warn_label->setBuddy(warn_date_);
  moments->addWidget(warn_label, 3, 0);
  moments->addWidget(warn_date_, 3, 1);
  auto* warn_pick = PickButton("AdvanceWarnDatePick", this);
  moments->addWidget(warn_pick, 3, 2);
  moments->addWidget(new QLabel("Time:", this), 3, 3);
  warn_time_ = Entry("AdvanceWarnTime", 8, this);
  warn_time_->setToolTip("Advanced Warning Time");
  moments->addWidget(warn_time_, 3, 4);
  moments->setColumnStretch(5, 1);
  layout->addLayout(moments, 2, 0, 1, 3);

  // The preview.
  auto* preview_box = new QGroupBox("Next runs", this);
  auto* preview_layout = new QVBoxLayout(preview_box);
  next_dates_ = new QListWidget(preview_box);
  next_dates_->setObjectName("NextDates");
  // The preview takes no focus and no selection, because it only shows results.
  next_dates_->setFocusPolicy(Qt::NoFocus);
  next_dates_->setSelectionMode(QAbstractItemView::NoSelection);
  next_dates_->setMinimumWidth(34 * fontMetrics().averageCharWidth());
  // The height fits kNextDatesShown lines plus 12 pixels, and the width is at least 34 average
  // characters.
  next_dates_->setFixedHeight(kNextDatesShown * fontMetrics().height() + 12);
  preview_layout->addWidget(next_dates_);
  preview_layout->addStretch();
  layout->addWidget(preview_box, 0, 2, 2, 1);
  layout->setColumnStretch(2, 1);

  // Behaviour.
  connect(schedule_types_, &QButtonGroup::idClicked, this, [this](int id) {
    // The schedule type and month end change which controls apply, so ApplyView runs before the
    // edit is reported.
    if (showing_) return;
    task_.ScheduleType = std::string(kScheduleTypes[id]);
    ApplyView();
    emit edited();
    RefreshPreview();
  });
  connect(month_end_, &QCheckBox::toggled, this, [this](bool on) {
    if (showing_) return;
    task_.LastDayofMonth = on;
    ApplyView();
    emit edited();
    RefreshPreview();
  });
  connect(every_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (showing_) return;
    // Example: "12" stores 12, and clearing the entry stores 0, because toInt gives 0 for text
    // that does not read.
    task_.Every = text.toInt();
    emit edited();
    RefreshPreview();
  });
  connect(every_types_, &QButtonGroup::idClicked, this, [this](int id) {
    if (showing_) return;
    task_.EveryType = std::string(kEveryTypes[id]);
    emit edited();
    RefreshPreview();
  });
  connect(skip_next_, &QCheckBox::toggled, this, [this](bool on) {
    if (showing_) return;
    task_.SkipNextTime = on;
    emit edited();
    RefreshPreview();
  });
  // Typing updates the task and the preview as soon as the text reads;
  // finishing an entry runs its checks and boxes.
  for (QLineEdit* edit : {date_, time_, warn_date_, warn_time_}) {
    // While the user types, an entry that reads is stored at once. One that does not read leaves
    // the task as it was and shows no box.
    connect(edit, &QLineEdit::textChanged, this, [this, edit] {
      if (showing_) return;
      if (edit == date_) AcceptDate(false);
      if (edit == time_) AcceptTime(false);
      if (edit == warn_date_) AcceptWarnDate(false);
      if (edit == warn_time_) AcceptWarnTime(false);
    });
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
      // accepting_ is set while one of these checks has a box open. The box taking the focus makes
      // the entry finish editing again, and without the guard a second box would follow.
      if (showing_ || accepting_) return;
      if (edit == date_) AcceptDate(true);
      if (edit == time_) AcceptTime(true);
      if (edit == warn_date_) AcceptWarnDate(true);
      if (edit == warn_time_) AcceptWarnTime(true);
    });
  }
  connect(date_pick, &QToolButton::clicked, this, [this] { PickDate(false); });
  connect(warn_pick, &QToolButton::clicked, this, [this] { PickDate(true); });
  connect(except_, &QPushButton::clicked, this, &WhenPage::OpenExceptions);
}

// Gives the reason the entry does not read, then puts the focus back on it with its text selected.
// The QPointer covers the entry being destroyed while the box runs.
void WhenPage::BadEntry(QLineEdit* edit, const std::string& label, const std::string& reason) {
  accepting_ = true;
  QPointer<QLineEdit> guard(edit);
  context_.form.dialogs.Message("The " + label + " cannot be read: " + reason,
                                std::string(task_text::kInvalidDateCaption));
  accepting_ = false;
  if (guard) {
    guard->setFocus();
    guard->selectAll();
  }
}

// Reads the next date, and blank text reads as 0. With boxes it also shows DateWarning's text, if
// any, and lets FillAdvanceWarning fill the warning fields, redisplaying the page when it did;
// without boxes only the date is stored. Returns false only when the text does not read.
bool WhenPage::AcceptDate(bool show_boxes) {
  std::string error;
  const std::optional<Date> date = ReadDate(date_->text(), context_.form, &error);
  if (!date) {
    if (show_boxes) BadEntry(date_, "next date", error);
    return false;
  }
  task_.Date = *date;
  if (show_boxes) {
    QPointer<WhenPage> self(this);
    if (const auto warning = DateWarning(task_)) {
      accepting_ = true;
      context_.form.dialogs.Message(std::string(*warning),
                                    std::string(task_text::kWarningCaption));
      // A page destroyed during the box must not be touched again, so the method returns at once.
      if (!self) return true;
      accepting_ = false;
    }
    // FillAdvanceWarning uses context_.warning. Show() refills every control with showing_ set, so
    // the new warning values appear without these handlers running again.
    if (FillAdvanceWarning(task_, context_.warning)) Show();
  }
  emit edited();
  RefreshPreview();
  return true;
}

bool WhenPage::AcceptTime(bool show_boxes) {
  std::string error;
  // The entry shows hours and minutes: an untouched text keeps the seconds.
  if (time_->text() == ShowTime(task_.Time, context_.form)) return true;
  // Blank text reads as time 0. An entry still showing the stored time returns above without
  // emitting edited.
  const std::optional<Time> time = ReadTime(time_->text(), context_.form, &error);
  if (!time) {
    if (show_boxes) BadEntry(time_, "next time", error);
    return false;
  }
  task_.Time = *time;
  emit edited();
  RefreshPreview();
  return true;
}

// Does anything only with boxes. When ClearLateAdvanceWarning changes the task, the page is
// redisplayed and then the kWarningAfterTask box is shown. Returns false only if the page was
// destroyed during that box, so callers must not touch members then.
bool WhenPage::ClearLateWarning(bool show_boxes) {
  if (!show_boxes || !ClearLateAdvanceWarning(task_)) return true;
  Show();
  accepting_ = true;
  QPointer<WhenPage> self(this);
  context_.form.dialogs.Message(std::string(task_text::kWarningAfterTask), "");
  if (!self) return false;
  accepting_ = false;
  return true;
}

bool WhenPage::AcceptWarnDate(bool show_boxes) {
  std::string error;
  const std::optional<Date> date = ReadDate(warn_date_->text(), context_.form, &error);
  if (!date) {
    if (show_boxes) BadEntry(warn_date_, "advance warning date", error);
    return false;
  }
  task_.AdvanceWarnDate = *date;
  // Even when the page was destroyed the date had been read, so true is returned without emitting
  // from the gone object.
  if (!ClearLateWarning(show_boxes)) return true;
  emit edited();
  return true;
}

bool WhenPage::AcceptWarnTime(bool show_boxes) {
  std::string error;
  // An untouched entry keeps the stored time, seconds included, rather than reading the hours and
  // minutes shown.
  const bool untouched = warn_time_->text() == ShowTime(task_.AdvanceWarnTime, context_.form);
  const std::optional<Time> time =
      untouched ? std::optional<Time>(task_.AdvanceWarnTime)
                : ReadTime(warn_time_->text(), context_.form, &error);
  if (!time) {
    if (show_boxes) BadEntry(warn_time_, "advance warning time", error);
    return false;
  }
  task_.AdvanceWarnTime = *time;
  if (!ClearLateWarning(show_boxes)) return true;
  emit edited();
  return true;
}

bool WhenPage::ReadEntries() {
  // Without boxes first: the first unreadable entry then gets one box.
  if (!AcceptDate(false)) return AcceptDate(true);
  // isHidden is true only after SetTimeVisible hid the entry. isVisible would also be false while
  // another tab is current, and the time would then go unread.
  if (!time_->isHidden() && !AcceptTime(false)) return AcceptTime(true);
  if (!AcceptWarnDate(false)) return AcceptWarnDate(true);
  if (!AcceptWarnTime(false)) return AcceptWarnTime(true);
  return true;
}

void WhenPage::PickDate(bool advance_warning) {
  // The calendar starts from the date stored for the field being picked.
  const Date start = advance_warning ? task_.AdvanceWarnDate : task_.Date;
  auto* calendar = new Calendar(task_, start, "", advance_warning ? "None" : "", context_, this);
  calendar->setAttribute(Qt::WA_DeleteOnClose);
  // Only an accepted choice counts. The text is set with showing_ on, so the typing handler does
  // not store it quietly, and the full check with boxes then runs once.
  connect(calendar, &QDialog::finished, this, [this, calendar, advance_warning](int result) {
    if (result != QDialog::Accepted) return;
    QLineEdit* edit = advance_warning ? warn_date_ : date_;
    showing_ = true;
    edit->setText(ShowDate(calendar->Chosen(), context_.form));
    showing_ = false;
    if (advance_warning)
      AcceptWarnDate(true);
    else
      AcceptDate(true);
  });
  // open() is window-modal and returns at once; the choice arrives through finished.
  calendar->open();
}

void WhenPage::OpenExceptions() {
  // The exceptions dialog edits task_ in place, so nothing needs copying back when it finishes.
  auto* window = new ScheduleExceptions(task_, context_, this);
  window->setAttribute(Qt::WA_DeleteOnClose);
  connect(window, &QDialog::finished, this, [this] {
    // The holidays may have been edited from the window.
    ReloadHolidays();
    // Whatever closed the dialog, the task is reported edited and the preview is rebuilt.
    emit edited();
    RefreshPreview();
  });
  window->open();
}

// Reads every holiday row in the order of the date key. The loop stops at the first failed Next
// and shows no message.
void WhenPage::ReloadHolidays() {
  holidays_.clear();
  Table<Holidays> table(context_.store.Main());
  table.SetFirst(Holidays::KeyHolidayDate);
  while (table.Next().ok()) holidays_.push_back(table.rec);
}

// The linked task copy is an input to NextDates; an empty optional means there is no linked task.
void WhenPage::SetLinkedCopy(std::optional<Schedule> copy) {
  linked_copy_ = std::move(copy);
  RefreshPreview();
}

// The text has the form "<day abbreviation> <date>  <time>", followed by "  (moved from <day>
// <date>)" when moved_from is not 0. Weekday(date) indexes the locale's day abbreviations.
QString WhenPage::MomentText(const RunMoment& moment) const {
  const DateLocale& locale = context_.form.date_locale;
  auto day = [&](Date date) {
    return Q(locale.day_abbreviations[Weekday(date)]) + " " + ShowDate(date, context_.form);
  };
  QString text = day(moment.date) + "  " + ShowTime(moment.time, context_.form);
  if (moment.moved_from != 0) text += "  (moved from " + day(moment.moved_from) + ")";
  return text;
}

void WhenPage::RefreshPreview() {
  // NextDates gets the task, the loaded holidays, today and now from the clock, and the linked
  // copy; preview_ keeps the result.
  preview_ = NextDates(task_, holidays_, {context_.clock.Today(), context_.clock.Now()}, linked_copy_);
  next_dates_->clear();
  for (const RunMoment& moment : preview_) next_dates_->addItem(MomentText(moment));
  // An empty result shows "(none)" rather than a blank list.
  if (preview_.empty()) next_dates_->addItem("(none)");
}

void WhenPage::ApplyView() {
  const WhenPageView view = WhenPageViewOf(task_);
  for (QCheckBox* check : ordinals_) Apply(check, view.ordinals);
  Apply(month_end_, view.month_end);
  // The Every box is shown when either the ordinals or month end are shown.
  every_box_->setVisible(view.ordinals.visible || view.month_end.visible);
  for (QCheckBox* check : weekdays_) Apply(check, view.weekdays);
  Apply(every_label_, view.every);
  Apply(every_, view.every);
  Apply(every_type_box_, view.every_type);
  Apply(except_, view.except);
}

// Hiding the time entry also removes it from ReadEntries' checks.
void WhenPage::SetTimeVisible(bool visible) {
  time_label_->setVisible(visible);
  time_->setVisible(visible);
}

void WhenPage::Show() {
  // showing_ makes every control's handler return while the task's values go in.
  showing_ = true;
  for (int i = 0; i < 6; ++i)
    schedule_types_->button(i)->setChecked(task_.ScheduleType == kScheduleTypes[i]);
  for (int i = 0; i < 5; ++i) ordinals_[i]->setChecked(task_.*kOrdinalFields[i]);
  month_end_->setChecked(task_.LastDayofMonth);
  for (int i = 0; i < 7; ++i) weekdays_[i]->setChecked(task_.*kDayFields[i]);
  every_->setText(QString::number(task_.Every));
  for (int i = 0; i < 6; ++i) {
    // The stored text may be cut or differ in case; its first three letters count.
    const std::string stored = task_.EveryType.substr(0, 3);
    every_types_->button(i)->setChecked(!stored.empty() &&
                                        QString::compare(Q(stored), Q(std::string(kEveryTypes[i].substr(0, 3))),
                                                         Qt::CaseInsensitive) == 0);
  }
  date_->setText(ShowDate(task_.Date, context_.form));
  time_->setText(ShowTime(task_.Time, context_.form));
  last_run_date_->setText(ShowDate(task_.LastRunDate, context_.form));
  last_run_time_->setText(ShowTime(task_.LastRunTime, context_.form));
  skip_next_->setChecked(task_.SkipNextTime);
  warn_date_->setText(ShowDate(task_.AdvanceWarnDate, context_.form));
  warn_time_->setText(ShowTime(task_.AdvanceWarnTime, context_.form));
  // ApplyView and RefreshPreview run once every control holds the task's values and showing_ is
  // off again.
  showing_ = false;
  ApplyView();
  RefreshPreview();
}

}  // namespace vtsk
