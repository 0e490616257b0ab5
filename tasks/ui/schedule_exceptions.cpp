/*
 * A dialog for a task's exception settings: four check boxes, a begin and an end time, and three
 * shift actions. Each check box writes its field into the shared task at once and then calls
 * Accept. Accept has AcceptException recompute view_, and Apply turns that view into enabled and
 * disabled controls. A radio click writes the shift type. The typed times are read only when the
 * dialog closes, and a time that does not read keeps it open. Show() runs before view_ exists, so
 * it blocks the check boxes' signals.
 */
#include "tasks/ui/schedule_exceptions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "personal/ui/holiday_windows.h"
#include "shell/form/window_position.h"
#include "shell/list/browse_window.h"
#include "tasks/task_texts.h"
#include "tasks/ui/editor_widgets.h"

namespace vtsk {

ScheduleExceptions::ScheduleExceptions(Schedule& task, EditorContext& context, QWidget* parent)
    : QDialog(parent), task_(task), context_(context) {
  setObjectName("ScheduleExceptions");
  setWindowTitle("Exceptions");
  auto* layout = new QGridLayout(this);
  auto check = [this](const char* name, const char* text) {
    auto* box = new QCheckBox(text, this);
    box->setObjectName(name);
    return box;
  };
  weekends_ = check("ExceptWeekends", "Except Weekends");
  weekdays_ = check("ExceptWeekdays", "Except Weekdays");
  holidays_ = check("ExceptHolidays", "Except Holidays");
  auto* define = new QPushButton("Define Holidays...", this);
  define->setObjectName("DefineHolidays");
  define->setAutoDefault(false);
  time_range_ = check("ExceptTime", "Except Time Range");
  begin_label_ = new QLabel("Begin:", this);
  begin_ = new QLineEdit(this);
  begin_->setObjectName("ExceptTimeBegin");
  WidthForCharacters(begin_, 8);
  begin_label_->setBuddy(begin_);
  end_label_ = new QLabel("End:", this);
  end_ = new QLineEdit(this);
  end_->setObjectName("ExceptTimeEnd");
  WidthForCharacters(end_, 8);
  end_label_->setBuddy(end_);

  layout->addWidget(weekends_, 0, 0, 1, 2);
  layout->addWidget(weekdays_, 1, 0, 1, 2);
  layout->addWidget(holidays_, 2, 0, 1, 2);
  layout->addWidget(define, 3, 0, 1, 2, Qt::AlignLeft);
  layout->addWidget(time_range_, 4, 0, 1, 2);
  layout->addWidget(begin_label_, 5, 0);
  layout->addWidget(begin_, 5, 1);
  layout->addWidget(end_label_, 6, 0);
  layout->addWidget(end_, 6, 1);

  // The action group spans rows 0 to 6 in column 2, Close sits below it in row 7, and column 2
  // takes any spare width.
  action_box_ = new QGroupBox("Exception Action", this);
  action_box_->setObjectName("ShiftType");
  auto* action_layout = new QVBoxLayout(action_box_);
  actions_ = new QButtonGroup(this);
  // Button ids 0 to 2 index kShiftTypes, both when a click writes the shift type and when Show()
  // checks the matching radio.
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(Q(std::string(kShiftTypes[i])), action_box_);
    radio->setObjectName(Q("ShiftType:" + std::string(kShiftTypes[i])));
    actions_->addButton(radio, i);
    action_layout->addWidget(radio);
  }
  action_layout->addStretch();
  layout->addWidget(action_box_, 0, 2, 7, 1);
  auto* close = new QPushButton("Cl&ose", this);
  close->setObjectName("Close");
  layout->addWidget(close, 7, 2, Qt::AlignRight);
  layout->setColumnStretch(2, 1);

  // Each toggle stores its field first and then tells AcceptException which box changed; the new
  // view may enable or disable other controls.
  connect(weekends_, &QCheckBox::toggled, this, [this](bool on) {
    task_.ExceptWeekends = on;
    Accept(ExceptionCheck::kWeekends);
  });
  connect(weekdays_, &QCheckBox::toggled, this, [this](bool on) {
    task_.ExceptWeekdays = on;
    Accept(ExceptionCheck::kWeekdays);
  });
  connect(holidays_, &QCheckBox::toggled, this, [this](bool on) {
    task_.ExceptHolidays = on;
    Accept(ExceptionCheck::kHolidays);
  });
  connect(time_range_, &QCheckBox::toggled, this, [this](bool on) {
    task_.ExceptTime = on;
    Accept(ExceptionCheck::kTimeRange);
  });
  connect(actions_, &QButtonGroup::idClicked, this,
          [this](int id) { task_.ShiftType = ShiftTypeValue(kShiftTypes[id]); });
  // The holiday list is only made window-modal here. WhenPage reloads its holidays when this
  // dialog finishes.
  connect(define, &QPushButton::clicked, this, [this] {
    BrowseWindow* list = BrowseHolidays(context_.store, context_.form, context_.clock, this);
    list->setWindowModality(Qt::WindowModal);
  });
  // Close accepts, and accepting goes through done() and so through the time check.
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  // Show() blocks the check boxes' signals, so filling them does not call Accept before view_
  // exists. OpenExceptions then builds the first view from the task, and Apply sets the enabled
  // states.
  Show();
  view_ = OpenExceptions(task_);
  Apply();
  // The size is at least 226 by 118 dialog units, or the layout's size hint when that is larger.
  resize(std::max(sizeHint().width(), DialogUnitsX(*this, 226)),
         std::max(sizeHint().height(), DialogUnitsY(*this, 118)));
  RestorePosition(*this, context_.form.position_file, "ScheduleExceptions", false);
}

// Each pair joins an entry to a pointer to its time field, so one loop reads both. An entry whose
// text still equals the stored time as shown is skipped, which keeps any seconds the display
// leaves out. At the first entry that does not read, a box gives the reason, the entry gets the
// focus with its text selected, and false is returned with the later entry unread.
bool ScheduleExceptions::ReadTimes() {
  for (auto [edit, field] : {std::pair{begin_, &Schedule::ExceptTimeBegin},
                             std::pair{end_, &Schedule::ExceptTimeEnd}}) {
    if (edit->text() == ShowTime(task_.*field, context_.form)) continue;
    std::string error;
    const std::optional<Time> time = ReadTime(edit->text(), context_.form, &error);
    if (!time) {
      context_.form.dialogs.Message("The time cannot be read: " + error,
                                    std::string(task_text::kInvalidDateCaption));
      edit->setFocus();
      edit->selectAll();
      return false;
    }
    task_.*field = *time;
  }
  return true;
}

// reject(), from Escape or the close box, also ends up in done(). So those too leave the dialog
// open on an unreadable time, and the position is saved only when it really closes.
void ScheduleExceptions::done(int result) {
  // Closing keeps every change; a time that cannot be read keeps the window open.
  if (!ReadTimes()) return;
  SavePosition(*this, context_.form.position_file, "ScheduleExceptions");
  QDialog::done(result);
}

void ScheduleExceptions::Accept(ExceptionCheck check) {
  // AcceptException gets the previous view, the task and the box that changed, and its result
  // replaces view_.
  view_ = AcceptException(view_, task_, check);
  Apply();
}

void ScheduleExceptions::Apply() {
  // The holidays and time range check boxes stay enabled here. Only the weekend and weekday boxes,
  // the action group and the time entries with their labels follow view_.
  weekends_->setEnabled(view_.except_weekends);
  weekdays_->setEnabled(view_.except_weekdays);
  action_box_->setEnabled(view_.exception_action);
  for (QWidget* widget : {static_cast<QWidget*>(begin_label_), static_cast<QWidget*>(begin_),
                          static_cast<QWidget*>(end_label_), static_cast<QWidget*>(end_)})
    widget->setEnabled(view_.time_range);
}

void ScheduleExceptions::Show() {
  // The blockers last until Show() returns. The radios need none, because setChecked does not emit
  // idClicked.
  const QSignalBlocker b1(weekends_), b2(weekdays_), b3(holidays_), b4(time_range_);
  weekends_->setChecked(task_.ExceptWeekends);
  weekdays_->setChecked(task_.ExceptWeekdays);
  holidays_->setChecked(task_.ExceptHolidays);
  time_range_->setChecked(task_.ExceptTime);
  begin_->setText(ShowTime(task_.ExceptTimeBegin, context_.form));
  end_->setText(ShowTime(task_.ExceptTimeEnd, context_.form));
  // ShiftTypeRadio maps the stored shift type to a radio text, and each radio is checked only when
  // its text equals that result.
  const std::string_view radio = ShiftTypeRadio(task_.ShiftType);
  for (int i = 0; i < 3; ++i) actions_->button(i)->setChecked(kShiftTypes[i] == radio);
}

}  // namespace vtsk
