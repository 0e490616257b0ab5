/*
 * Moves a script item by shifting Sequence values among a task's rows inside one transaction. Run
 * opens the transaction unless one is already open. Steps reads the task's rows in order, finds
 * the item and lets Neighbours pick the rows it passes. It parks the item at a spare value
 * (FreeSequence), shifts each neighbour into the value freed before it, and drops the item into
 * the last value freed. A failure carries the row key and a step name; Run rolls back and shows
 * the box only when it owns the transaction.
 */
#include "script/script_moves.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "script/script_rows.h"
#include "store/table.h"

namespace vtsk {
namespace {

// The lock wait passed to Begin.
constexpr int kLockTimeoutSeconds = 2;

// What the error box names: the store's status, the key of the row concerned and the step that
// failed.
struct Failure {
  Status status;
  std::int32_t id = 0;
  std::int32_t sequence = 0;
  const char* section = "";
};

// A value no item of the task holds, for parking the moving item while its
// neighbours take their new places: one above the highest, or one below the
// lowest when the highest is already the largest value a Sequence can hold.
std::int32_t FreeSequence(const std::vector<Scripting>& items) {
  // Steps only calls this after finding the item, so `items` is never empty here. Sequences 1, 2,
  // 5 and 8 give a parking value of 9.
  std::int32_t highest = std::numeric_limits<std::int32_t>::min();
  std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
  for (const Scripting& item : items) {
    highest = std::max(highest, item.Sequence);
    lowest = std::min(lowest, item.Sequence);
  }
  if (highest < Scripting::kSequenceMax) return highest + 1;
  return lowest - 1;
}

// Reads the row (task_id, sequence) into `rows` and writes it back with
// `new_sequence`.
std::optional<Failure> Renumber(Table<Scripting>& rows, std::int32_t task_id,
                                std::int32_t sequence, std::int32_t new_sequence,
                                const char* get_section, const char* put_section) {
  rows.Clear();
  rows.rec.ID = task_id;
  rows.rec.Sequence = sequence;
  // The row is fetched by its full KeyID (task, sequence); only Sequence is changed before Put
  // writes it back.
  if (Status s = rows.Get(Scripting::KeyID); !s.ok())
    return Failure{s, task_id, sequence, get_section};
  rows.rec.Sequence = new_sequence;
  if (Status s = rows.Put(); !s.ok()) return Failure{s, task_id, sequence, put_section};
  return std::nullopt;
}

// The positions of the items that step past the moving item at `at`, in the
// order they step. `after` limits a placement to items numbered above it.
std::vector<std::size_t> Neighbours(const std::vector<Scripting>& items, std::size_t at,
                                    ScriptMove move, std::optional<std::int32_t> after) {
  // Only a backwards walk uses `after`. The `i-- > 0` loop gives an empty chain when the item is
  // first. Sequences [1,2,5,8]: moving 8 with kTop gives positions [2,1,0]; with `after` 2 the
  // walk stops at sequence 2 and gives [2].
  std::vector<std::size_t> chain;
  const bool backwards = move == ScriptMove::kUp || move == ScriptMove::kTop;
  const bool one_step = move == ScriptMove::kUp || move == ScriptMove::kDown;
  if (backwards) {
    for (std::size_t i = at; i-- > 0;) {
      if (after && items[i].Sequence <= *after) break;
      chain.push_back(i);
      if (one_step) break;
    }
  } else {
    for (std::size_t i = at + 1; i < items.size(); ++i) {
      chain.push_back(i);
      if (one_step) break;
    }
  }
  return chain;
}

std::optional<Failure> Steps(Database& db, std::int32_t task_id, std::int32_t sequence,
                             ScriptMove move, std::optional<std::int32_t> after,
                             std::int32_t* moved_to) {
  std::vector<Scripting> items;
  if (Status s = ReadTaskScript(db, task_id, &items); !s.ok())
    return Failure{s, task_id, sequence, "Test Range"};
  const auto found = std::find_if(items.begin(), items.end(),
                                  [&](const Scripting& item) { return item.Sequence == sequence; });
  if (found == items.end())
    return Failure{Status::Error(ErrorCode::kNotFound, "Record Not Found"), task_id, sequence,
                   "Test Range"};
  const std::vector<std::size_t> chain =
      Neighbours(items, static_cast<std::size_t>(found - items.begin()), move, after);
  // The item is already at the end it moves towards, so nothing is read again or written.
  if (chain.empty()) return std::nullopt;

  Table<Scripting> rows(db);
  const std::int32_t parked = FreeSequence(items);
  if (auto f = Renumber(rows, task_id, sequence, parked, "Get Orig", "Put Swap Out")) return f;
  // Trace for [1,2,5,8] moving 8 to the top: 8 is parked at 9, then 5 goes to 8, 2 to 5 and 1 to
  // 2, and 9 goes to 1. The set of values is unchanged.
  std::int32_t free_value = sequence;
  for (std::size_t i : chain) {
    const std::int32_t old_value = items[i].Sequence;
    // Both the read and the write of a neighbour report the step as "Put Swap".
    if (auto f = Renumber(rows, task_id, old_value, free_value, "Put Swap", "Put Swap")) return f;
    free_value = old_value;
  }
  if (auto f = Renumber(rows, task_id, parked, free_value, "Get Orig After", "Final Put"))
    return f;
  *moved_to = free_value;
  return std::nullopt;
}

Status Run(Database& db, std::int32_t task_id, std::int32_t sequence, ScriptMove move,
           std::optional<std::int32_t> after, Dialogs& dialogs, std::int32_t* moved_to) {
  std::int32_t result = sequence;
  // Inside a caller's transaction a failure is only returned: no rollback and no box here.
  const bool own = !db.InTransaction();
  std::optional<Failure> failure;
  if (own) {
    if (Status s = db.Begin(kLockTimeoutSeconds); !s.ok())
      failure = Failure{s, task_id, sequence, "Test Range"};
  }
  if (!failure) failure = Steps(db, task_id, sequence, move, after, &result);
  if (own && !failure) {
    // A commit failure is reported with the item's new Sequence, since every step before it
    // succeeded.
    if (Status s = db.Commit(); !s.ok()) failure = Failure{s, task_id, result, "Final Put"};
  }
  if (failure) {
    if (own) {
      if (db.InTransaction()) db.Rollback();
      dialogs.Message(RecordSwapErrorText(failure->status.text(), failure->id,
                                          failure->sequence, failure->section),
                      "Error!");
    }
    // On failure the caller is told the original Sequence, even inside a caller's transaction that
    // has not been rolled back yet.
    if (moved_to) *moved_to = sequence;
    return failure->status;
  }
  if (moved_to) *moved_to = result;
  return {};
}

}  // namespace

std::string RecordSwapErrorText(std::string_view error, std::int32_t id, std::int32_t sequence,
                                std::string_view section) {
  // Lines are separated by a lone carriage return.
  std::string text = "Record swap error: \r";
  text += error;
  text += "\rScripting, SCR:KeyID";
  text += "\rKey Field SCR:ID = " + std::to_string(id);
  text += "\rKey Field SCR:Sequence = " + std::to_string(sequence);
  text += "\rSection = ";
  text += section;
  return text;
}

Status MoveScriptItem(Database& db, std::int32_t task_id, std::int32_t sequence,
                      ScriptMove move, Dialogs& dialogs, std::int32_t* moved_to) {
  return Run(db, task_id, sequence, move, std::nullopt, dialogs, moved_to);
}

Status PlaceScriptItemAfter(Database& db, std::int32_t task_id, std::int32_t added,
                            std::int32_t after, Dialogs& dialogs, std::int32_t* moved_to) {
  // Sequences [1,2,5,8], adding 8 after 2: the chain is [5], so 8 is parked, 5 moves to 8 and the
  // new item takes 5. The order becomes 1, 2, new item, old 5.
  return Run(db, task_id, added, ScriptMove::kTop, after, dialogs, moved_to);
}

}  // namespace vtsk
