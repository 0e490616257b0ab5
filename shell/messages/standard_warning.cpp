/*
 * Keeps a fixed table of the standard message boxes, one row per StandardMessage, and turns a row
 * into a MessageBoxRequest. SpecOf finds a row by using the enum value as its index, which a
 * compile-time check keeps valid. MakeStandardMessage copies the row's caption, icon, buttons and
 * default button, and fills up to three caller values into the %1, %2 and %3 places in its text.
 * StandardWarning passes that request to Dialogs::Show and returns the button pressed. ErrorTextOf
 * formats the store error that several rows take as a value.
 */
#include "shell/messages/standard_warning.h"

#include <array>

namespace vtsk {
namespace {

using M = StandardMessage;
// Button sets are bit unions of DialogButton flags, so a row's buttons field can name several
// buttons. In every row, the default button is one of that row's buttons.
constexpr unsigned kYesNo = kButtonYes | kButtonNo;
constexpr unsigned kYesNoCancel = kButtonYes | kButtonNo | kButtonCancel;
constexpr unsigned kOkCancel = kButtonOk | kButtonCancel;
// kStop goes on rows that report a failed store operation, kWarn on bad input or a refused
// request, and kAsk on rows that ask the user a question.
constexpr DialogIcon kStop = DialogIcon::kHand;
constexpr DialogIcon kWarn = DialogIcon::kExclamation;
constexpr DialogIcon kAsk = DialogIcon::kQuestion;

// Two blanks after a full stop inside a text are part of the messages.
constexpr std::array<StandardMessageSpec, 26> kCatalogue = {{
    {M::kRangeAbove, "Range Error", "The value of %1 must be lower than %2.", kButtonOk, kButtonOk,
     kWarn},
    {M::kRangeBelow, "Range Error", "The value of %1 must be higher than %2.", kButtonOk,
     kButtonOk, kWarn},
    {M::kRangeBetween, "Range Error", "The value of %1 must be between %2.", kButtonOk, kButtonOk,
     kWarn},
    {M::kFieldContents, "Field Contents Error", "The value for %1 must be found in the %2 file.",
     kButtonOk, kButtonOk, kWarn},
    {M::kValueRequired, "Field Contents Error", "The value for %1 must not be blank.", kButtonOk,
     kButtonOk, kWarn},
    {M::kInsertFailed, "Record Insert Error",
     "An error was experienced during the update of record.  Error: %1.", kButtonOk, kButtonOk,
     kStop},
    {M::kChangeFailed, "Record Update Error",
     "An error was experienced changing this record.  Do you want to try to save again?",
     kYesNoCancel, kButtonCancel, kStop},
    {M::kDeleteFailed, "Record Update Error",
     "An error was experienced deleting this record.  Do you want to try to save again?",
     kYesNoCancel, kButtonCancel, kStop},
    {M::kRelationalDeleteFailed, "Delete Operation Error",
     "An error (%1) was experienced when attempting to delete a record from the file %2",
     kButtonOk, kButtonOk, kStop},
    {M::kProcessDeleteFailed, "Process DELETE Error",
     "An error was experienced when deleting a record from the %1 file.  Error: %2", kButtonOk,
     kButtonOk, kStop},
    {M::kInsertNotAllowed, "Invalid Request",
     "This procedure was called to insert a record, however inserts are not allowed for this "
     "procedure.  Press OK to return to the calling procedure",
     kButtonOk, kButtonOk, kWarn},
    {M::kChangeNotAllowed, "Invalid Request",
     "This procedure was called to change a record, however changes are not allowed for this "
     "procedure.  Press OK to return to the calling procedure",
     kButtonOk, kButtonOk, kWarn},
    {M::kDeleteNotAllowed, "Invalid Request",
     "This procedure was called to delete a record, however deletions are not allowed for this "
     "procedure.  Press OK to return to the calling procedure",
     kButtonOk, kButtonOk, kWarn},
    {M::kCancelAsked, "Update Cancelled", "Are you sure you want to cancel?", kYesNo, kButtonNo,
     kAsk},
    {M::kUnsavedChanges, "Update Cancelled", "Do you want to save the changes to this record?",
     kYesNoCancel, kButtonNo, kAsk},
    {M::kDuplicateKey, "Duplicate Key Error",
     "Adding this record creates a duplicate entry for the key:%1", kButtonOk, kButtonOk, kWarn},
    {M::kAutoIncrementFailed, "Auto Increment Error",
     "Attempts to automatically number this record have failed.  Error: %1.",
     kButtonRetry | kButtonCancel, kButtonCancel, kStop},
    {M::kConfirmDelete, "Confirm Delete",
     "You've selected to delete the highlighted record.  Press OK to confirm deletion of this "
     "record.",
     kOkCancel, kButtonCancel, kAsk},
    {M::kRecordAdded, "Record Added",
     "This record has been added to the file. Do you want to add another record?", kYesNo,
     kButtonYes, kAsk},
    {M::kProcessPutFailed, "Process PUT Error",
     "An error was experienced when making changes to the %1 file.  Error: %2", kButtonOk,
     kButtonOk, kStop},
    {M::kTransactionFraming, "Transaction Framing Error",
     "Error: (%1) attempting to frame the %2 transaction on %3.  %2 transaction cancelled.",
     kButtonOk, kButtonOk, kStop},
    {M::kRecordRetrieval, "Record Retrieval Error",
     "Error: (%1) attempting to access a record from the %2 file.  Returning to previous window.",
     kButtonOk, kButtonOk, kStop},
    {M::kFileEmpty, "File Load Error", "The file you've requested contains no text.", kButtonOk,
     kButtonOk, kWarn},
    {M::kEndOfFile, "End of File Error",
     "The end of the viewed file was encountered.  Do you want to start again from the "
     "beginning?",
     kYesNo, kButtonYes, kAsk},
    {M::kBeginningOfFile, "Beginning of File Error",
     "The beginning of the viewed file was encountered.  Do you want to start again from the end "
     "of the file?",
     kYesNo, kButtonYes, kAsk},
    {M::kCancelLoading, "Cancel Request", "Are you certain you want to stop loading %1?",
     kOkCancel, kButtonCancel, kAsk},
}};

// Checks that every row's id equals its position. If a row is added, dropped or moved out of step
// with the enum, compilation stops. A row left unfilled in the sized array gets id 0, so it fails
// the check unless it sits at position 0.
constexpr bool InEnumOrder() {
  for (std::size_t i = 0; i < kCatalogue.size(); ++i)
    if (static_cast<std::size_t>(kCatalogue[i].id) != i) return false;
  return true;
}
static_assert(InEnumOrder(), "the catalogue is indexed by StandardMessage");

}  // namespace

// Rows are returned in enum order, so position i describes the enumerator whose value is i.
std::span<const StandardMessageSpec> StandardMessages() { return kCatalogue; }

// The enum value is used as the index with no range check, so `message` must be one of the
// declared enumerators.
const StandardMessageSpec& SpecOf(StandardMessage message) {
  return kCatalogue[static_cast<std::size_t>(message)];
}

// Builds the text in one left-to-right pass over the row's text. For example, kRangeBetween with
// "Quantity" and "1 and 10" gives "The value of Quantity must be between 1 and 10." Values are
// copied in and never scanned again.
MessageBoxRequest MakeStandardMessage(StandardMessage message, std::string_view first,
                                      std::string_view second, std::string_view third) {
  const StandardMessageSpec& spec = SpecOf(message);
  const std::string_view values[] = {first, second, third};
  std::string text;
  for (std::size_t i = 0; i < spec.text.size(); ++i) {
    const char c = spec.text[i];
    // A "%" at the end, or one followed by anything other than 1 to 3 (such as "%4" or "%%"), is
    // copied as it is. The bound test keeps a trailing "%" from reading past the end.
    if (c == '%' && i + 1 < spec.text.size() && spec.text[i + 1] >= '1' &&
        spec.text[i + 1] <= '3') {
      // '1' maps to index 0, so %2 takes `second`. An unused or defaulted value inserts nothing.
      text += values[spec.text[i + 1] - '1'];
      // Skips the digit that was just consumed, so it is not copied as well.
      ++i;
    } else {
      text += c;
    }
  }
  // The request takes its fields in the order text, caption, icon, buttons, default. This differs
  // from the order of the row's fields.
  return {std::move(text), std::string(spec.caption), spec.icon, spec.buttons,
          spec.default_button};
}

DialogButton StandardWarning(Dialogs& dialogs, StandardMessage message, std::string_view first,
                             std::string_view second, std::string_view third) {
  return dialogs.Show(MakeStandardMessage(message, first, second, third));
}

// The sign and digits come from std::to_string. For example, ("locked", -5) gives "locked (-5)",
// and an empty text gives " (-5)".
std::string ErrorTextOf(std::string_view text, int number) {
  return std::string(text) + " (" + std::to_string(number) + ")";
}

}  // namespace vtsk
