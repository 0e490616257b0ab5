/*
 * A task editor page for the task type, the category and the description. The four type radios map
 * by button id onto kTaskTypes; a click lets ChooseTaskType update the task and raises
 * taskTypeChosen before edited. SetCategories fills the category list, and Show() selects the
 * task's category, appending it when the list lacks it. Every handler returns while showing_ is
 * set, so filling the controls never writes back into the task.
 */
#include "tasks/ui/task_page.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "tasks/task_texts.h"
#include "tasks/ui/editor_widgets.h"

namespace vtsk {

namespace {
// The index is the radio's button id, used both to write the type and to check the matching radio
// in Show().
constexpr std::string_view kTaskTypes[] = {task_text::kRunProgram, task_text::kDisplayMessage,
                                           task_text::kBoth, task_text::kNone};
}

TaskPage::TaskPage(Schedule& task, EditorContext& context, QWidget* parent)
    : EditorPage(task, context, parent) {
  auto* layout = new QVBoxLayout(this);
  auto* box = new QGroupBox("Task Type", this);
  box->setObjectName("TaskType");
  box->setToolTip("Type of Task to Perform");
  auto* box_layout = new QVBoxLayout(box);
  task_types_ = new QButtonGroup(this);
  for (int i = 0; i < 4; ++i) {
    auto* radio = new QRadioButton(Q(std::string(kTaskTypes[i])), box);
    radio->setObjectName(Q("TaskType:" + std::string(kTaskTypes[i])));
    task_types_->addButton(radio, i);
    box_layout->addWidget(radio);
  }
  layout->addWidget(box);

  auto* form = new QFormLayout;
  category_ = new QComboBox(this);
  category_->setObjectName("Category");
  WidthForCharacters(category_, Schedule::kCategoryWidth);
  auto* category_label = new QLabel("&Category:", this);
  category_label->setBuddy(category_);
  form->addRow(category_label, category_);
  description_ = new QLineEdit(this);
  description_->setObjectName("Description");
  description_->setToolTip("Description or Title of Task");
  LimitCharacters(description_, Schedule::kDescriptionWidth);
  WidthForCharacters(description_, Schedule::kDescriptionWidth);
  auto* description_label = new QLabel("&Description:", this);
  description_label->setBuddy(description_);
  form->addRow(description_label, description_);
  layout->addLayout(form);
  layout->addStretch();

  // taskTypeChosen is emitted first, so the owning window updates which pages and controls apply
  // before edited is reported.
  connect(task_types_, &QButtonGroup::idClicked, this, [this](int id) {
    if (showing_) return;
    ChooseTaskType(task_, kTaskTypes[id]);
    emit taskTypeChosen();
    emit edited();
  });
  connect(category_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    if (showing_) return;
    task_.Category = S(text);
    emit edited();
  });
  // Trailing spaces are stripped only from the stored description, and the entry keeps them while
  // the user types. Example: "Pay rent  " is stored as "Pay rent".
  connect(description_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (showing_) return;
    task_.Description = S(text);
    while (!task_.Description.empty() && task_.Description.back() == ' ')
      task_.Description.pop_back();
    emit edited();
  });
}

// Clearing and refilling the list emit currentTextChanged. showing_ keeps those signals from
// setting the task's category to blank, and Show() then selects the task's category again. The
// blank first item stands for no category.
void TaskPage::SetCategories(std::vector<std::string> names) {
  showing_ = true;
  category_->clear();
  category_->addItem(QString());
  for (const std::string& name : names) category_->addItem(Q(name));
  showing_ = false;
  Show();
}

void TaskPage::Show() {
  showing_ = true;
  for (int i = 0; i < 4; ++i)
    task_types_->button(i)->setChecked(task_.TaskType == kTaskTypes[i]);
  // Example: with the list [blank, Work] and the category "Home", findText gives -1, so "Home" is
  // appended at index 2 and selected. A blank category finds the blank item at 0.
  int index = category_->findText(Q(task_.Category), Qt::MatchExactly);
  if (index < 0 && !task_.Category.empty()) {
    // A category removed meanwhile stays the task's until the user picks another.
    category_->addItem(Q(task_.Category));
    index = category_->count() - 1;
  }
  // Before SetCategories has run the list is empty and a blank category gives -1; max turns that
  // into 0.
  category_->setCurrentIndex(std::max(index, 0));
  // Rewriting the entry only when the text differs keeps the cursor where the user left it.
  if (description_->text() != Q(task_.Description)) description_->setText(Q(task_.Description));
  showing_ = false;
}

}  // namespace vtsk
