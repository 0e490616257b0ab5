/*
 * Holds the fixed texts of the task rules as string_view constants. These are the radio labels
 * that task and schedule types are compared against, and the captions and messages of the editor's
 * and the store's boxes. Being inline constexpr, each has a single definition across translation
 * units. Callers that need a std::string, such as the dialog calls, build one from the view.
 */
#pragma once

#include <string_view>

// Texts the task rules show or compare with. Captions and messages are used
// exactly as the windows show them.
namespace vtsk::task_text {

// Task types ("Task Type" radios).
inline constexpr std::string_view kRunProgram = "Run Program";
// A task type is compared with these texts, so the exact spelling and case matter.
inline constexpr std::string_view kDisplayMessage = "Display Message";
inline constexpr std::string_view kBoth = "Both";
inline constexpr std::string_view kNone = "None";

// Schedule types ("Schedule &Type" radios).
inline constexpr std::string_view kOnce = "Once";
// Schedule types are matched by text, so a change here changes which stored rows match.
inline constexpr std::string_view kDayOfWeek = "Day of Week";
inline constexpr std::string_view kDayOfMonth = "Day of Month";
inline constexpr std::string_view kMonthly = "Monthly";
inline constexpr std::string_view kYearly = "Yearly";
inline constexpr std::string_view kCustom = "Custom";

inline constexpr std::string_view kHours = "hour(s)";

// Editor messages.
inline constexpr std::string_view kDateMismatch = "Date given does not match schedule type.";
inline constexpr std::string_view kWarningCaption = "Warning";
inline constexpr std::string_view kWarningAfterTask =
    "Advanced Warning cannot be after scheduled task.";
inline constexpr std::string_view kNeedsDate =
    "A task that is not disabled needs a next date to perform it.";
// The two range messages state the same bounds, so they change together.
inline constexpr std::string_view kDateOutOfRange =
    "The next date must lie between 1 January 1801 and 31 December 2099.";
inline constexpr std::string_view kWarnDateOutOfRange =
    "The advance warning date must lie between 1 January 1801 and 31 December 2099.";
inline constexpr std::string_view kInvalidDateCaption = "Invalid Date";

// Standard store messages the editor uses.
inline constexpr std::string_view kAutoIncrementCaption = "Auto Increment Error";
// Ends in "Error: " so the caller appends the status text and a full stop, as ReserveTaskId does.
inline constexpr std::string_view kAutoIncrementText =
    "Attempts to automatically number this record have failed.  Error: ";
inline constexpr std::string_view kRetrievalCaption = "Record Retrieval Error";
inline constexpr std::string_view kDuplicateCaption = "Duplicate Key Error";
// Ends with a colon so that a key name can follow it.
inline constexpr std::string_view kDuplicateText =
    "Adding this record creates a duplicate entry for the key:";
inline constexpr std::string_view kBySystemId = "By System ID";
inline constexpr std::string_view kInsertErrorCaption = "Record Insert Error";
// Like kAutoIncrementText, it ends in "Error: " so that a status text can follow.
inline constexpr std::string_view kInsertErrorText =
    "An error was experienced during the update of record.  Error: ";
inline constexpr std::string_view kUpdateErrorCaption = "Record Update Error";
// The change and delete texts differ only in the verb and ask the same yes/no question.
inline constexpr std::string_view kChangeRetryText =
    "An error was experienced changing this record.  Do you want to try to save again?";
inline constexpr std::string_view kDeleteRetryText =
    "An error was experienced deleting this record.  Do you want to try to save again?";
inline constexpr std::string_view kConfirmDeleteCaption = "Confirm Delete";
inline constexpr std::string_view kConfirmDeleteText =
    "You've selected to delete the highlighted record.  Press OK to confirm deletion of this "
    "record.";
inline constexpr std::string_view kChangedCaption = "Record Was Not Updated";
// Shown word for word, including the key name Ctrl+'.
inline constexpr std::string_view kChangedText =
    "This record was changed by another station. Those changes will now be displayed. Use the "
    "Ditto Button or Ctrl+' to recall your changes.";

}  // namespace vtsk::task_text
