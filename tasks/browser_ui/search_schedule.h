#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "shell/form/form_context.h"
#include "store/schedule.h"
#include "store/store.h"
#include "tasks/schedule_search.h"
#include "tasks/search_criteria.h"
#include "tasks/task_edit.h"

class QFormLayout;
class QGridLayout;
class QLabel;
class QPushButton;
class QTabWidget;

namespace vtsk {

// "Search the Schedule": the user fills in the task fields to look for,
// each with a match type (its marker beside the field), then marks the
// matching tasks ("&Select"), unmarks them ("&Unselect") or steps through
// them ("&Edit"). A found task can be changed and saved with "&OK" as the
// task editor saves it. `finished` gets minus the number of tasks marked or
// unmarked, or 0 when nothing was done. Deletes itself when closed.
class SearchSchedule : public QWidget {
  Q_OBJECT
 public:
  SearchSchedule(Store& store, FormContext& context, const Clock& clock, std::int32_t user,
                 std::function<void(int response)> finished, QWidget* parent = nullptr);
  ~SearchSchedule() override;

  // The calendar behind the "..." buttons of the two date fields (they stay
  // disabled without one); `done` gets the date picked.
  using DatePicker = std::function<void(QWidget* parent, Date start, std::function<void(Date)> done)>;
  void SetDatePicker(DatePicker picker);

  // The field's current match type (tests and the marker).
  MatchType MatchOf(SearchField field) const;
  QWidget* Input(SearchField field) const;
  QLabel* Marker(SearchField field) const;
  // Sets a field's match type as the match-type dialog does.
  void SetMatch(SearchField field, MatchType match, std::string upper = {});

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Mode { kCriteria, kStepping, kEditing };
  struct FieldUi {
    QWidget* input = nullptr;
    QLabel* marker = nullptr;
    MatchType match = MatchType::kIgnore;
    std::string upper;
  };

  void Build();
  void AddField(QWidget* page, QFormLayout* form, SearchField field, const char* label);
  void FieldAccepted(SearchField field);
  void UpdateMarker(SearchField field);
  void OpenMatchDialog(SearchField field);
  void AskUpperLimit(SearchField field);
  void SearchTypeOrEditThis();
  void BeginOrFindNext();
  bool ReadCriteria(std::vector<Criterion>* criteria);
  bool ParseValue(SearchField field, const std::string& text, Criterion* out, bool upper);
  std::string TextOf(SearchField field) const;
  void SetText(SearchField field, const std::string& text);
  void Chosen(int choice);
  void RunMarking(bool select);
  void FindNext();
  void ShowTask(const Schedule& task);
  void LeaveStepping();
  void EditThis();
  void Ok();
  void Finish(int response);

  Store& store_;
  FormContext& context_;
  const Clock& clock_;
  std::int32_t user_;
  std::function<void(int)> finished_;
  std::map<SearchField, FieldUi> fields_;
  DatePicker pick_date_;
  std::vector<QPushButton*> date_buttons_;
  std::optional<SearchField> last_field_;
  Mode mode_ = Mode::kCriteria;
  std::vector<Criterion> criteria_;
  std::map<SearchField, std::string> entered_;   // the criteria's texts while stepping
  std::unique_ptr<ScheduleSearch> search_;
  std::int64_t found_row_ = 0;
  std::unique_ptr<Table<Schedule>> edit_table_;
  EditSession session_;
  bool reported_ = false;
  QTabWidget* pages_ = nullptr;
  QGridLayout* check_grid_ = nullptr;   // where AddField puts check boxes
  QPushButton* search_type_ = nullptr;
  QPushButton* begin_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

SearchSchedule* OpenSearchSchedule(Store& store, FormContext& context, const Clock& clock,
                                   std::int32_t user, std::function<void(int)> finished,
                                   QWidget* parent);

}  // namespace vtsk
