#include "engine/todo_from_reminder.h"

#include <gtest/gtest.h>

#include "tests/engine/reminder_store_fixture.h"

namespace vtsk {
namespace {

Reminder Sample() {
  Reminder r;
  r.title = "Water the plants";
  r.text = "Also the ones on the balcony";
  r.alarm_file = "BEEP";
  return r;
}

class TodoFromReminderTest : public ReminderStoreTest {};

TEST_F(TodoFromReminderTest, PressedTwiceAddsTwoIdenticalOpenItems) {
  ASSERT_TRUE(AddReminderToDo(db(), Sample()).ok());
  ASSERT_TRUE(AddReminderToDo(db(), Sample()).ok());
  Todo want;
  want.Category = "General";
  want.ToDo = "Water the plants";
  want.Notes = "Also the ones on the balcony";
  want.Priority = 5;
  // Both presses add an identical row, so no duplicate check is made. The reminder's alarm file is
  // not stored.
  EXPECT_EQ(All<Todo>(Todo::KeyToDo), (std::vector<Todo>{want, want}));
  const MessageBoxRequest saved = ToDoSavedMessage(Sample());
  // A carriage return separates the fixed text from the reminder's title.
  EXPECT_EQ(saved.text, "Added to To Do List:\rWater the plants");
  EXPECT_EQ(saved.caption, "Saved");
  EXPECT_EQ(saved.buttons, kButtonOk);
}

TEST_F(TodoFromReminderTest, AFailedAddIsReportedAndAddsNothing) {
  RefuseInserts("Todo");
  Status s = AddReminderToDo(db(), Sample());
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.text().find("disk full"), std::string::npos) << s.text();
  EXPECT_FALSE(db().InTransaction());
  EXPECT_TRUE(All<Todo>(Todo::KeyToDo).empty());
}

}  // namespace
}  // namespace vtsk
