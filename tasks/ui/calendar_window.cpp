/*
 * Implements the Calendar dialog: day buttons under weekday headings, month and year fields with
 * arrow buttons, and a close button. Fill asks FillCalendarPage for a month's page and copies each
 * button's shown state, enabled state and day number into the grid. page_ keeps that page, and the
 * arrows, the fields and the day presses all work from it. Pressing a day may first ask about a
 * past date, then sets chosen_ and accepts. done saves the window position on every close and
 * restores the start date unless the dialog was accepted.
 */
#include "tasks/ui/calendar_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "engine/calendar.h"
#include "shell/form/window_position.h"
#include "tasks/ui/editor_widgets.h"

namespace vtsk {

namespace {
constexpr const char* kHeadings[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

QToolButton* Arrow(const char* name, Qt::ArrowType arrow, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setArrowType(arrow);
  return button;
}
}  // namespace

Calendar::Calendar(const Schedule& task, Date start, const std::string& title,
                   const std::string& mode, EditorContext& context, QWidget* parent)
    : QDialog(parent),
      task_(task),
      every_day_(ModeEnablesEveryDay(mode)),
      context_(context),
      start_(start),
      chosen_(start) {
  setObjectName("Calendar");
  // A title that is empty or only blanks falls back to "Select Date".
  setWindowTitle(title.find_first_not_of(' ') == std::string::npos ? QString("Select Date")
                                                                    : Q(title));
  auto* layout = new QVBoxLayout(this);
  auto* type = new QLabel(Q(task.ScheduleType), this);
  type->setObjectName("ScheduleType");
  type->setAlignment(Qt::AlignCenter);
  layout->addWidget(type);

  auto* grid = new QGridLayout;
  grid->setSpacing(2);
  for (int column = 0; column < 7; ++column) {
    auto* heading = new QLabel(kHeadings[column], this);
    heading->setAlignment(Qt::AlignCenter);
    grid->addWidget(heading, 0, column);
  }
  // The side is two digits wide plus a line height. With an advance of 14 and a height of 16 it is
  // 30, so each button is 38 by 30.
  const int side = fontMetrics().horizontalAdvance("00") + fontMetrics().height();
  for (int i = 0; i < kCalendarButtons; ++i) {
    auto* button = new QPushButton(this);
    button->setObjectName(QString("Day%1").arg(i));
    button->setFixedSize(side + 8, side);
    // Without autoDefault a focused day button does not become the dialog's default, so Return in
    // the month or year field runs only that field's handler.
    button->setAutoDefault(false);
    // Buttons go seven to a row below the headings: button i goes to row 1 + i/7, column i%7, so
    // i=9 lands at row 2, column 2.
    grid->addWidget(button, 1 + i / 7, i % 7);
    connect(button, &QPushButton::clicked, this, [this, i] { DayPressed(i); });
    days_[i] = button;
  }
  layout->addLayout(grid);

  auto* steps = new QHBoxLayout;
  steps->addWidget(new QLabel("Month:", this));
  auto* month_previous = Arrow("MonthPrevious", Qt::LeftArrow, this);
  month_ = new QLineEdit(this);
  month_->setObjectName("Month");
  month_->setMaxLength(2);
  // The validator accepts 0 to 99, so an out-of-range month such as 13 still reaches MonthEntered,
  // which reports it.
  month_->setValidator(new QIntValidator(0, 99, month_));
  month_->setFixedWidth(fontMetrics().horizontalAdvance("000") + 10);
  auto* month_next = Arrow("MonthNext", Qt::RightArrow, this);
  steps->addWidget(month_previous);
  steps->addWidget(month_);
  steps->addWidget(month_next);
  steps->addSpacing(fontMetrics().averageCharWidth() * 2);
  steps->addWidget(new QLabel("Year:", this));
  auto* year_previous = Arrow("YearPrevious", Qt::LeftArrow, this);
  year_ = new QLineEdit(this);
  year_->setObjectName("Year");
  year_->setMaxLength(4);
  year_->setValidator(new QIntValidator(0, 9999, year_));
  year_->setFixedWidth(fontMetrics().horizontalAdvance("00000") + 10);
  auto* year_next = Arrow("YearNext", Qt::RightArrow, this);
  steps->addWidget(year_previous);
  steps->addWidget(year_);
  steps->addWidget(year_next);
  steps->addStretch();
  layout->addLayout(steps);

  auto* close = new QPushButton("Cl&ose", this);
  close->setObjectName("Close");
  close->setAutoDefault(false);
  layout->addWidget(close, 0, Qt::AlignRight);

  // The arrows step from the shown page's month; StepMonth and StepYear return the month to fill.
  connect(month_previous, &QToolButton::clicked, this, [this] { Fill(StepMonth(page_.month, -1)); });
  connect(month_next, &QToolButton::clicked, this, [this] { Fill(StepMonth(page_.month, +1)); });
  connect(year_previous, &QToolButton::clicked, this, [this] { Fill(StepYear(page_.month, -1)); });
  connect(year_next, &QToolButton::clicked, this, [this] { Fill(StepYear(page_.month, +1)); });
  connect(month_, &QLineEdit::returnPressed, this, &Calendar::MonthEntered);
  connect(year_, &QLineEdit::returnPressed, this, &Calendar::YearEntered);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  const Date today = context_.clock.Today();
  // The opening page comes from start and today. When start is 0, today's button gets the focus.
  Fill(OpeningMonth(start, today));
  const Date focus = start != 0 ? start : today;
  // Only a valid date has a button index to focus.
  if (IsValidDate(focus)) days_[ButtonIndex(focus)]->setFocus();
  RestorePosition(*this, context_.form.position_file, "Calendar", false);
}

void Calendar::done(int result) {
  SavePosition(*this, context_.form.position_file, "Calendar");
  // Close, Escape or any other rejection puts start back into chosen_, so Chosen() after a reject
  // equals the start date.
  if (result != Accepted) chosen_ = start_;
  QDialog::done(result);
}

void Calendar::Fill(MonthOfYear month) {
  page_ = FillCalendarPage(month, task_, every_day_);
  for (int i = 0; i < kCalendarButtons; ++i) {
    const DayButton& day = page_.buttons[i];
    days_[i]->setVisible(day.shown);
    days_[i]->setEnabled(day.enabled);
    days_[i]->setText(day.shown ? QString::number(Day(day.date)) : QString());
  }
  month_->setText(QString::number(month.month));
  year_->setText(QString::number(month.year));
}

void Calendar::DayPressed(int index) {
  // asking_ ignores further day presses while the past-date question is open.
  if (asking_) return;
  const Date date = page_.buttons[index].date;
  if (AsksAboutPastDate(date, context_.clock.Today())) {
    asking_ = true;
    QPointer<Calendar> self(this);
    const DialogButton answer = context_.form.dialogs.Show(
        {std::string(kPastDateQuestion), std::string(kPastDateCaption), DialogIcon::kQuestion,
         kButtonYes | kButtonNo, kButtonNo});
    // If the dialog was destroyed while the question was open, the method stops here without
    // touching members.
    if (!self) return;
    asking_ = false;
    // Declining leaves the calendar open with nothing chosen.
    if (answer != kButtonYes) return;
  }
  chosen_ = date;
  done(Accepted);
}

void Calendar::MonthEntered() {
  // toInt gives 0 for text it cannot read, and MonthEntryError then decides whether the entry is
  // acceptable.
  const int month = month_->text().toInt();
  if (const auto error = MonthEntryError(month)) {
    context_.form.dialogs.Message(*error, std::string(kCalendarErrorCaption));
    month_->setFocus();
    month_->selectAll();
    return;
  }
  // Only the month changes; the year stays that of the shown page.
  Fill({month, page_.month.year});
}

void Calendar::YearEntered() {
  const int year = year_->text().toInt();
  if (const auto error = YearEntryError(year)) {
    context_.form.dialogs.Message(*error, std::string(kCalendarErrorCaption));
    year_->setFocus();
    year_->selectAll();
    return;
  }
  // Only the year changes; the month stays that of the shown page.
  Fill({page_.month.month, year});
}

}  // namespace vtsk
