#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/dialogs.h"

namespace vtsk {

// The standard messages that list and form windows, viewers and batch runs
// share. Each has a fixed caption, buttons, default button and icon; its text
// is made of fixed pieces and up to three values filled in by the caller.
enum class StandardMessage {
  kRangeAbove,            // field label, limit
  kRangeBelow,            // field label, limit
  kRangeBetween,          // field label, range text ("1 and 10")
  kFieldContents,         // field label, table label
  kValueRequired,         // field label: a blank value no list could show
  kInsertFailed,          // error text
  kChangeFailed,          // retry question
  kDeleteFailed,          // retry question
  kRelationalDeleteFailed,// error text, table label
  kProcessDeleteFailed,   // table label, error text
  kInsertNotAllowed,
  kChangeNotAllowed,
  kDeleteNotAllowed,
  kCancelAsked,
  kUnsavedChanges,
  kDuplicateKey,          // key name
  kAutoIncrementFailed,   // error text
  kConfirmDelete,
  kRecordAdded,
  kProcessPutFailed,      // table label, error text
  kTransactionFraming,    // error text, transaction name, table label
  kRecordRetrieval,       // error text, table label
  kFileEmpty,
  kEndOfFile,
  kBeginningOfFile,
  kCancelLoading,         // file name
};

// One row of the catalogue. `text` holds %1, %2 and %3 where the values go.
struct StandardMessageSpec {
  StandardMessage id;
  std::string_view caption;
  std::string_view text;
  unsigned buttons;                // DialogButton bits
  DialogButton default_button;
  DialogIcon icon;
};

// The whole catalogue, one row per StandardMessage in enum order.
std::span<const StandardMessageSpec> StandardMessages();
const StandardMessageSpec& SpecOf(StandardMessage message);

// The box for `message` with the values put in. Values are inserted as they
// are: a "%1" inside a value is not replaced again.
MessageBoxRequest MakeStandardMessage(StandardMessage message, std::string_view first = {},
                                      std::string_view second = {},
                                      std::string_view third = {});

// Shows the message through `dialogs` and returns the button pressed.
DialogButton StandardWarning(Dialogs& dialogs, StandardMessage message,
                             std::string_view first = {}, std::string_view second = {},
                             std::string_view third = {});

// The error text these messages show for a store failure: the store's text
// followed by its number in parentheses ("disk I/O error (10)").
std::string ErrorTextOf(std::string_view text, int number);

}  // namespace vtsk
