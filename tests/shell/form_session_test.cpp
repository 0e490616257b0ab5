/*
 * Tests FormSession, which runs one record form over WindowLookup. Open takes a request and a
 * rowid; Ok and Cancel take the field texts in window order and return a FormStep telling the
 * window to stay, close or start another; GetResponse gives the outcome. Every test starts from a
 * new store holding one row titled "Editor". FakeDialogs records each box and answers from queued
 * replies. Version reads row_version straight through SQL to tell whether a save wrote anything,
 * and FailUpdates makes every UPDATE abort.
 */
#include "shell/form/form_session.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/fake/fake_dialogs.h"
#include "store/store.h"

namespace vtsk {
namespace {

using W = WindowLookup;

// A form over WindowLookup as the machinery's users declare one.
FormSpec<W> Spec() {
  // Three fields, with Title the one the tests expect to reject when blank. The single key is on
  // Title, and its label WL:KeyTitle appears in the duplicate message.
  FormSpec<W> spec;
  spec.procedure = "UpdateWindowLookup";
  spec.insert_caption = "Adding";
  spec.change_caption = "Changing";
  spec.fields = {TextInput<W>("Title", "&Title:", "WL:Title", W::kTitleWidth, &W::Title, true),
                 DateInput<W>("Date", "Date:", "WL:Date", &W::Date, "@d2"),
                 TimeInput<W>("Time", "Time:", "WL:Time", &W::Time, "@t1")};
  spec.keys = {{W::KeyTitle, "WL:KeyTitle", 0}};
  return spec;
}

class FormSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // editor_ keeps this row's pointer, used as the rowid for change, delete and view requests.
    Table<W> rows(*store_);
    rows.rec.Title = "Editor";
    rows.rec.Date = 80000;
    ASSERT_TRUE(rows.Add().ok());
    editor_ = rows.Pointer();
  }

  // Bypasses Table to read row_version, so an unchanged value proves no UPDATE reached the row.
  // Errors are not checked.
  std::int64_t Version(std::int64_t rowid) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(store_->Main().handle(), "SELECT row_version FROM WindowLookup WHERE rowid=?",
                       -1, &statement, nullptr);
    sqlite3_bind_int64(statement, 1, rowid);
    sqlite3_step(statement);
    const std::int64_t version = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return version;
  }

  // Only UPDATE is refused, so a changed row fails to save while inserts still work.
  void FailUpdates() {
    ASSERT_EQ(sqlite3_exec(store_->Main().handle(),
                           "CREATE TRIGGER refuse BEFORE UPDATE ON WindowLookup "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
  }

  // Members initialise in declaration order, and form_ needs the store, spec and context, which
  // needs dialogs_, so all of them come first.
  std::unique_ptr<Store> store_ = Store::Create("", true);
  FakeDialogs dialogs_;
  FormContext context_{dialogs_};
  FormSpec<W> spec_ = Spec();
  FormSession<W> form_{store_->Main(), spec_, context_};
  std::int64_t editor_ = 0;
};

TEST_F(FormSessionTest, TheFirstBadInputInWindowOrderShowsItsBoxAndNothingIsWritten) {
  struct Case {
    std::vector<std::string> texts;
    const char* caption;
    int focus;
  };
  // Case 1 has a blank title and a bad date, yet focus goes to the date (1): values that cannot be
  // read are reported before a blank one. Case 2 is only blank (0); case 3 has an hour of 25 (2).
  const Case cases[] = {
      {{"", "bad", "bad"}, "Field Contents Error", 1},      // reading comes first
      {{"", "01/02/2020", "10:00"}, "Field Contents Error", 0},   // then the checks
      {{"Shell", "01/02/2020", "25:00"}, "Field Contents Error", 2},
  };
  ASSERT_TRUE(form_.Open(Request::kInsert, 0));
  for (const Case& c : cases) {
    dialogs_.shown.clear();
    const FormStep step = form_.Ok(c.texts);
    EXPECT_EQ(step.kind, FormStep::kStay);
    EXPECT_EQ(step.focus, c.focus);
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].caption, c.caption);
  }
  EXPECT_EQ(dialogs_.shown.size(), 1u);
  // Only the fixture's row is there: no failed Ok inserted anything.
  EXPECT_EQ(Table<W>(*store_).Count(), 1);
  dialogs_.shown.clear();
  form_.Ok({"", "", ""});
  EXPECT_EQ(dialogs_.shown[0].text, "The value for WL:Title must not be blank.");
}

// "editor" clashes with "Editor" because keys ignore case, so the step selects the title. A valid
// insert then closes, and Texts holds the saved values in the form's own formats.
TEST_F(FormSessionTest, InsertWritesTheRowAndADuplicateNamesTheKey) {
  ASSERT_TRUE(form_.Open(Request::kInsert, 0));
  EXPECT_EQ(form_.Caption(), "Adding");
  FormStep step = form_.Ok({"editor", "", ""});   // keys ignore case
  EXPECT_EQ(step.kind, FormStep::kStay);
  EXPECT_EQ(step.focus, 0);
  EXPECT_TRUE(step.select);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text,
            "Adding this record creates a duplicate entry for the key:WL:KeyTitle");
  step = form_.Ok({"Shell", "03/04/2021", "09:30"});
  EXPECT_EQ(step.kind, FormStep::kClose);
  EXPECT_EQ(form_.GetResponse(), Response::kCompleted);
  Table<W> check(*store_);
  ASSERT_TRUE(check.Reget(form_.Pointer()).ok());
  EXPECT_EQ(check.rec.Title, "Shell");
  EXPECT_EQ(form_.Texts(), (std::vector<std::string>{"Shell", "03/04/2021", "09:30"}));
}

// With ask_record_added set, the Yes reply starts a new insert with empty texts. The second Ok has
// no reply queued and takes the default, Yes again. The count of 3 is the fixture's row plus both
// inserts.
TEST_F(FormSessionTest, RecordAddedYesStartsAnotherInsert) {
  spec_.ask_record_added = true;
  ASSERT_TRUE(form_.Open(Request::kInsert, 0));
  dialogs_.replies = {kButtonYes};
  const FormStep step = form_.Ok({"Shell", "", ""});
  EXPECT_EQ(step.kind, FormStep::kAnother);
  EXPECT_EQ(form_.Texts(), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(form_.Ok({"Terminal", "", ""}).kind, FormStep::kAnother);   // default Yes again
  EXPECT_EQ(Table<W>(*store_).Count(), 3);
}

// Submitting the texts unchanged must close as completed, write nothing (same version) and show no
// box.
TEST_F(FormSessionTest, ChangeWithNothingChangedWritesNothing) {
  const std::int64_t version = Version(editor_);
  ASSERT_TRUE(form_.Open(Request::kChange, editor_));
  EXPECT_EQ(form_.Ok(form_.Texts()).kind, FormStep::kClose);
  EXPECT_EQ(form_.GetResponse(), Response::kCompleted);
  EXPECT_EQ(Version(editor_), version);
  EXPECT_TRUE(dialogs_.shown.empty());
}

// rfind(start, 0) == 0 checks that the box text begins with start. With insert, change and delete
// all disallowed, each Open is refused with one box and a cancelled response, while kView still
// opens.
TEST_F(FormSessionTest, RequestsTheFormDoesNotAllowAreRefused) {
  struct Case { Request request; const char* start; };
  const Case cases[] = {
      {Request::kInsert, "This procedure was called to insert a record"},
      {Request::kChange, "This procedure was called to change a record"},
      {Request::kDelete, "This procedure was called to delete a record"},
  };
  spec_.allowed = {false, false, false};
  for (const Case& c : cases) {
    dialogs_.shown.clear();
    EXPECT_FALSE(form_.Open(c.request, editor_));
    EXPECT_EQ(form_.GetResponse(), Response::kCancelled);
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].caption, "Invalid Request");
    EXPECT_EQ(dialogs_.shown[0].text.rfind(c.start, 0), 0u) << dialogs_.shown[0].text;
  }
  EXPECT_TRUE(form_.Open(Request::kView, editor_)) << "viewing is always allowed";
}

// Delete asks before anything opens, so Open returns false either way. Cancel keeps the row; Ok
// deletes it and counts as completed. shown is not cleared, so the second confirmation is
// shown[1].
TEST_F(FormSessionTest, DeleteAsksAndOnlyOkDeletes) {
  dialogs_.replies = {kButtonCancel};
  EXPECT_FALSE(form_.Open(Request::kDelete, editor_));
  EXPECT_EQ(form_.GetResponse(), Response::kCancelled);
  EXPECT_EQ(Table<W>(*store_).Count(), 1);
  dialogs_.replies = {kButtonOk};
  EXPECT_FALSE(form_.Open(Request::kDelete, editor_));
  EXPECT_EQ(form_.GetResponse(), Response::kCompleted);
  EXPECT_EQ(Table<W>(*store_).Count(), 0);
  ASSERT_EQ(dialogs_.shown.size(), 2u);
  EXPECT_EQ(dialogs_.shown[1].caption, "Confirm Delete");
}

// Another Table rewrites the row between Open and Ok. The form must show one box, reload their
// values, keep mine for Recall, and let a second Ok overwrite their version.
TEST_F(FormSessionTest, AnotherStationsChangeShowsOneBoxTheirValuesAndRecallsMine) {
  ASSERT_TRUE(form_.Open(Request::kChange, editor_));
  Table<W> other(*store_);
  ASSERT_TRUE(other.Reget(editor_).ok());
  other.rec.Title = "Their title";
  ASSERT_TRUE(other.Put().ok());

  const FormStep step = form_.Ok({"My title", "", ""});
  EXPECT_EQ(step.kind, FormStep::kStay);
  EXPECT_TRUE(step.reload);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Record Was Not Updated");
  EXPECT_EQ(form_.Texts()[0], "Their title");
  EXPECT_EQ(form_.Recall(0), "My title");
  // Saving again now writes over their version.
  EXPECT_EQ(form_.Ok({"My title", "", ""}).kind, FormStep::kClose);
  ASSERT_TRUE(other.Reget(editor_).ok());
  EXPECT_EQ(other.rec.Title, "My title");
}

// Each case answers Yes (try again), which fails, then the case's answer. RetryAnswers decides
// whether No or Cancel closes. Nothing was saved, so the response stays cancelled whichever way
// the form goes.
TEST_F(FormSessionTest, TheRetryQuestionsAnswersFollowTheFormsChoice) {
  struct Case {
    RetryAnswers retry;
    DialogButton answer;
    FormStep::Kind want;
  };
  const Case cases[] = {
      {RetryAnswers::kNoClosesCancelStays, kButtonNo, FormStep::kClose},
      {RetryAnswers::kNoClosesCancelStays, kButtonCancel, FormStep::kStay},
      {RetryAnswers::kNoStaysCancelCloses, kButtonNo, FormStep::kStay},
      {RetryAnswers::kNoStaysCancelCloses, kButtonCancel, FormStep::kClose},
  };
  FailUpdates();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    spec_.retry = c.retry;
    dialogs_.shown.clear();
    dialogs_.replies = {kButtonYes, c.answer};   // Yes tries again, and fails again
    ASSERT_TRUE(form_.Open(Request::kChange, editor_));
    EXPECT_EQ(form_.Ok({"Renamed", "", ""}).kind, c.want);
    ASSERT_EQ(dialogs_.shown.size(), 2u);
    EXPECT_EQ(dialogs_.shown[0].caption, "Record Update Error");
    EXPECT_EQ(form_.GetResponse(), Response::kCancelled);
  }
}

// With ask_cancel set, unchanged texts bring the plain "are you sure" question, and No keeps the
// form open. Changed texts bring the save question instead, and Yes saves the rename and closes as
// completed.
TEST_F(FormSessionTest, CancelQuestionsDependOnWhetherSomethingChanged) {
  spec_.ask_cancel = true;
  ASSERT_TRUE(form_.Open(Request::kChange, editor_));
  const std::vector<std::string> same = form_.Texts();
  dialogs_.replies = {kButtonNo};
  EXPECT_EQ(form_.Cancel(same).kind, FormStep::kStay);
  EXPECT_EQ(dialogs_.shown.back().text, "Are you sure you want to cancel?");
  std::vector<std::string> changed = same;
  changed[0] = "Renamed";
  dialogs_.replies = {kButtonYes};   // save the changes
  EXPECT_EQ(form_.Cancel(changed).kind, FormStep::kClose);
  EXPECT_EQ(dialogs_.shown.back().text, "Do you want to save the changes to this record?");
  EXPECT_EQ(form_.GetResponse(), Response::kCompleted);
  Table<W> check(*store_);
  ASSERT_TRUE(check.Reget(editor_).ok());
  EXPECT_EQ(check.rec.Title, "Renamed");
}

}  // namespace
}  // namespace vtsk
