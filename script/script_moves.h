#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dialogs.h"
#include "platform/status.h"
#include "store/database.h"

namespace vtsk {

// Moving script items. Items change places by exchanging their Sequence
// values, never by renumbering: the task keeps the same set of values and
// only which item holds which changes. Every move is one transaction; a
// failed read or rewrite rolls it back, so the script keeps exactly its old
// order (a half-done move would leave the item parked at a spare value and
// its neighbours shifted, and the runner would play it that way).

enum class ScriptMove {
  kUp,      // exchange with the item before
  kTop,     // become the first; the items before move one place down
  kDown,    // exchange with the item after
  kBottom,  // become the last; the items after move one place up
};

// Moves the item of task `task_id` whose Sequence is `sequence`. An item
// already at the end it moves towards stays where it is (success, nothing
// written). `moved_to` (optional) receives the item's Sequence afterwards.
// A failure is shown as the "Record swap error: " box, titled "Error!",
// after the rollback, and returned. When the caller already has a
// transaction open the move runs inside it and shows nothing (no box while
// a transaction is open): the caller rolls back and reports.
Status MoveScriptItem(Database& db, std::int32_t task_id, std::int32_t sequence,
                      ScriptMove move, Dialogs& dialogs, std::int32_t* moved_to = nullptr);

// Places a newly added item (Sequence `added`, normally the task's highest)
// directly after the item whose Sequence is `after`, moving it up past
// every item numbered above `after`. Same transaction and failure rules as
// MoveScriptItem.
Status PlaceScriptItemAfter(Database& db, std::int32_t task_id, std::int32_t added,
                            std::int32_t after, Dialogs& dialogs,
                            std::int32_t* moved_to = nullptr);

// The text of the "Record swap error: " box: the store's error, the key of
// the row concerned and the step that failed ("Test Range", "Get Orig",
// "Put Swap Out", "Put Swap", "Get Orig After" or "Final Put"), each line
// begun by a carriage return.
std::string RecordSwapErrorText(std::string_view error, std::int32_t id, std::int32_t sequence,
                                std::string_view section);

}  // namespace vtsk
