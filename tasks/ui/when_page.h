#pragma once

#include <optional>
#include <vector>

#include "engine/run_preview.h"
#include "store/holidays.h"
#include "tasks/ui/editor_page.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace vtsk {

// "&When": the schedule type with its days and interval, the exceptions,
// the next date and time, the advance warning, and a preview of the next
// five moments the task will run as it now stands.
class WhenPage : public EditorPage {
  Q_OBJECT
 public:
  WhenPage(Schedule& task, EditorContext& context, QWidget* parent = nullptr);
  void Show() override;

  // The time follows the task type.
  void SetTimeVisible(bool visible);
  // The stored one-time copy the task's exception link names, for the preview.
  void SetLinkedCopy(std::optional<Schedule> copy);
  // Reads every date and time entry as OK takes them; a text that is no
  // date or time shows a box, gets the focus and makes this false.
  bool ReadEntries();

  const std::vector<RunMoment>& PreviewMoments() const { return preview_; }

 private:
  void Build();
  void ApplyView();
  void ReloadHolidays();
  void RefreshPreview();
  QString MomentText(const RunMoment& moment) const;

  // An entry accepted (Enter, leaving it, a calendar choice): the editor's
  // rules and boxes run. Returns false when its text could not be read.
  bool AcceptDate(bool show_boxes);
  bool AcceptTime(bool show_boxes);
  bool AcceptWarnDate(bool show_boxes);
  bool AcceptWarnTime(bool show_boxes);
  // After an advance warning entry: a warning later than the task is
  // cleared and, with boxes, the user told. Returns false when the page was
  // destroyed while the box was open.
  bool ClearLateWarning(bool show_boxes);
  void PickDate(bool advance_warning);
  void OpenExceptions();
  void BadEntry(QLineEdit* edit, const std::string& label, const std::string& reason);

  QButtonGroup* schedule_types_ = nullptr;
  QGroupBox* every_box_ = nullptr;
  std::vector<QCheckBox*> ordinals_;   // 1st .. Last
  QCheckBox* month_end_ = nullptr;
  std::vector<QCheckBox*> weekdays_;   // Sunday first
  QLabel* every_label_ = nullptr;
  QLineEdit* every_ = nullptr;
  QGroupBox* every_type_box_ = nullptr;
  QButtonGroup* every_types_ = nullptr;
  QPushButton* except_ = nullptr;
  QLineEdit* date_ = nullptr;
  QLabel* time_label_ = nullptr;
  QLineEdit* time_ = nullptr;
  QLabel* last_run_date_ = nullptr;
  QLabel* last_run_time_ = nullptr;
  QCheckBox* skip_next_ = nullptr;
  QLineEdit* warn_date_ = nullptr;
  QLineEdit* warn_time_ = nullptr;
  QListWidget* next_dates_ = nullptr;

  std::vector<Holidays> holidays_;
  std::optional<Schedule> linked_copy_;
  std::vector<RunMoment> preview_;
  bool accepting_ = false;   // a box of an accepted entry is open
};

}  // namespace vtsk
