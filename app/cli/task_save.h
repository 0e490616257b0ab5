#pragma once

#include <cstdint>
#include <string>

#include "app/cli/cli_result.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "store/schedule.h"
#include "store/store.h"

namespace vtsk::cli {

// How long a command waits for another process's write lock.
inline constexpr int kLockWaitSeconds = 2;

// Runs `work` in one transaction of `db`: all of it is stored or none of
// it. Exit 1 when the store is busy or the commit fails.
template <typename Work>
CliResult InTransaction(Database& db, Work&& work) {
  if (Status s = db.Begin(kLockWaitSeconds); !s.ok()) {
    return CliResult::Failure("the data store is busy: " + s.text());
  }
  CliResult result = work();
  if (!result.ok()) {
    db.Rollback();
    return result;
  }
  if (Status s = db.Commit(); !s.ok()) {
    db.Rollback();
    return CliResult::Failure("cannot save: " + s.text());
  }
  return result;
}

// Adds `task` as the task editor does: its category created when missing,
// the next free number (highest + 1), then the exceptions applied (which
// may pass the date over and add a shifted copy). To be called inside a
// transaction (InTransaction); the Schedule, Holidays and Categories tables
// must be open. `*id` receives the new number.
CliResult SaveNewTask(Store& store, const Schedule& task, const Clock& clock, Dialogs& dialogs,
                      std::int32_t* id);

// Writes `edited` over task `id`, keeping its number: the category created
// when missing, the pending shifted copy of the old date removed and the
// exceptions applied again. Inside a transaction, like SaveNewTask.
CliResult SaveEditedTask(Store& store, std::int32_t id, const Schedule& edited,
                         const Clock& clock, Dialogs& dialogs);

}  // namespace vtsk::cli
