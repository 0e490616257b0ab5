/*
 * Checks each standard message's caption, buttons, default button and icon, and the text it builds
 * from up to three values. It also checks that StandardWarning shows the built box through a
 * dialogs object and returns the answer. FakeDialogs records every box in shown and answers from
 * replies. Once replies is used up, the box's default button comes back, as the second call in the
 * third test shows. ErrorTextOf is checked for how it attaches an error number to an error text.
 */
#include "shell/messages/standard_warning.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_dialogs.h"

namespace vtsk {
namespace {

using M = StandardMessage;

// One row per StandardMessage. Buttons are bit flags joined with |, so a row's mask is compared as
// a whole: kChangeFailed expects Yes, No and Cancel together, with Cancel as the default.
TEST(StandardWarning, EveryMessageHasItsCaptionButtonsAndDefault) {
  struct Case {
    M message;
    const char* caption;
    unsigned buttons;
    DialogButton default_button;
  };
  const unsigned yes_no = kButtonYes | kButtonNo;
  const unsigned yes_no_cancel = kButtonYes | kButtonNo | kButtonCancel;
  const unsigned ok_cancel = kButtonOk | kButtonCancel;
  // Rows that offer a choice pin the default the user gets by pressing Enter, e.g. kConfirmDelete
  // defaults to Cancel, kUnsavedChanges to No and kRecordAdded to Yes.
  const Case cases[] = {
      {M::kRangeAbove, "Range Error", kButtonOk, kButtonOk},
      {M::kRangeBelow, "Range Error", kButtonOk, kButtonOk},
      {M::kRangeBetween, "Range Error", kButtonOk, kButtonOk},
      {M::kFieldContents, "Field Contents Error", kButtonOk, kButtonOk},
      {M::kValueRequired, "Field Contents Error", kButtonOk, kButtonOk},
      {M::kInsertFailed, "Record Insert Error", kButtonOk, kButtonOk},
      {M::kChangeFailed, "Record Update Error", yes_no_cancel, kButtonCancel},
      {M::kDeleteFailed, "Record Update Error", yes_no_cancel, kButtonCancel},
      {M::kRelationalDeleteFailed, "Delete Operation Error", kButtonOk, kButtonOk},
      {M::kProcessDeleteFailed, "Process DELETE Error", kButtonOk, kButtonOk},
      {M::kInsertNotAllowed, "Invalid Request", kButtonOk, kButtonOk},
      {M::kChangeNotAllowed, "Invalid Request", kButtonOk, kButtonOk},
      {M::kDeleteNotAllowed, "Invalid Request", kButtonOk, kButtonOk},
      {M::kCancelAsked, "Update Cancelled", yes_no, kButtonNo},
      {M::kUnsavedChanges, "Update Cancelled", yes_no_cancel, kButtonNo},
      {M::kDuplicateKey, "Duplicate Key Error", kButtonOk, kButtonOk},
      {M::kAutoIncrementFailed, "Auto Increment Error", kButtonRetry | kButtonCancel,
       kButtonCancel},
      {M::kConfirmDelete, "Confirm Delete", ok_cancel, kButtonCancel},
      {M::kRecordAdded, "Record Added", yes_no, kButtonYes},
      {M::kProcessPutFailed, "Process PUT Error", kButtonOk, kButtonOk},
      {M::kTransactionFraming, "Transaction Framing Error", kButtonOk, kButtonOk},
      {M::kRecordRetrieval, "Record Retrieval Error", kButtonOk, kButtonOk},
      {M::kFileEmpty, "File Load Error", kButtonOk, kButtonOk},
      {M::kEndOfFile, "End of File Error", yes_no, kButtonYes},
      {M::kBeginningOfFile, "Beginning of File Error", yes_no, kButtonYes},
      {M::kCancelLoading, "Cancel Request", ok_cancel, kButtonCancel},
  };
  // Keeps the table complete: a message added to StandardMessages() without a row here fails this
  // count before any row is compared.
  ASSERT_EQ(std::size(cases), StandardMessages().size()) << "a message without a case";
  for (const Case& c : cases) {
    // Captions repeat (three rows read Range Error, three Invalid Request), so a failure names the
    // caption but not always the exact row.
    SCOPED_TRACE(c.caption);
    // Every message gets the same three values, since caption, buttons and default must not depend
    // on them.
    const MessageBoxRequest box = MakeStandardMessage(c.message, "a", "b", "c");
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.buttons, c.buttons);
    EXPECT_EQ(box.default_button, c.default_button);
    // Any icon passes; only a box without one fails.
    EXPECT_NE(box.icon, DialogIcon::kNone);
  }
}

// Unused values are passed as empty strings. The order of the values follows each message's
// wording rather than fixed slots: kProcessDeleteFailed takes the file first and the error second,
// kRelationalDeleteFailed the reverse.
TEST(StandardWarning, TextsJoinTheirPiecesWithTheValues) {
  struct Case {
    M message;
    const char* first;
    const char* second;
    const char* third;
    const char* text;
  };
  // Spacing and final punctuation are exact: sentences are joined by two spaces, and some texts
  // (kDuplicateKey, kRelationalDeleteFailed) end without a period.
  const Case cases[] = {
      {M::kRangeBetween, "TDO:Priority", "1 and 10", "",
       "The value of TDO:Priority must be between 1 and 10."},
      {M::kRangeAbove, "TDO:Priority", "11", "", "The value of TDO:Priority must be lower than 11."},
      {M::kRangeBelow, "TDO:Priority", "0", "", "The value of TDO:Priority must be higher than 0."},
      {M::kFieldContents, "SCH:Category", "Categories", "",
       "The value for SCH:Category must be found in the Categories file."},
      {M::kDuplicateKey, "WL:KeyTitle", "", "",
       "Adding this record creates a duplicate entry for the key:WL:KeyTitle"},
      {M::kInsertFailed, "disk full (13)", "", "",
       "An error was experienced during the update of record.  Error: disk full (13)."},
      {M::kRelationalDeleteFailed, "locked (5)", "Todo", "",
       "An error (locked (5)) was experienced when attempting to delete a record from the file "
       "Todo"},
      {M::kProcessDeleteFailed, "Schedule", "locked (5)", "",
       "An error was experienced when deleting a record from the Schedule file.  Error: locked "
       "(5)"},
      {M::kTransactionFraming, "busy (5)", "Import", "Schedule",
       "Error: (busy (5)) attempting to frame the Import transaction on Schedule.  Import "
       "transaction cancelled."},
      {M::kRecordRetrieval, "I/O (10)", "Contact", "",
       "Error: (I/O (10)) attempting to access a record from the Contact file.  Returning to "
       "previous window."},
      {M::kCancelLoading, "VTSKEvnt.LOG", "", "",
       "Are you certain you want to stop loading VTSKEvnt.LOG?"},
      // A value is put in once: its own "%2" stays as typed.
      {M::kRangeBetween, "%2", "1 and 10", "", "The value of %2 must be between 1 and 10."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The last row needs substitution in one pass: re-scanning the filled text would turn its %2
    // into 1 and 10 and fail here.
    EXPECT_EQ(MakeStandardMessage(c.message, c.first, c.second, c.third).text, c.text);
  }
}

// StandardWarning gets only the dialogs and the message, so no values are filled in; the
// kConfirmDelete text has no placeholder. The first call takes the one reply, and the second finds
// replies empty.
TEST(StandardWarning, ShowsThroughDialogsAndReturnsTheAnswer) {
  FakeDialogs dialogs;
  dialogs.replies = {kButtonOk};
  EXPECT_EQ(StandardWarning(dialogs, M::kConfirmDelete), kButtonOk);
  EXPECT_EQ(StandardWarning(dialogs, M::kRecordAdded), kButtonYes);   // the default
  // shown keeps boxes in the order they appeared, so index 0 is the delete confirmation.
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].text,
            "You've selected to delete the highlighted record.  Press OK to confirm deletion of "
            "this record.");
  EXPECT_EQ(dialogs.shown[1].caption, "Record Added");
}

// Text and number are joined by one space with the number in parentheses, the same form passed as
// values above, e.g. disk full (13).
TEST(StandardWarning, ErrorTextEndsWithTheNumberInParentheses) {
  EXPECT_EQ(ErrorTextOf("database is locked", 5), "database is locked (5)");
}

}  // namespace
}  // namespace vtsk
