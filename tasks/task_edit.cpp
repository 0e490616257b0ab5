#include "tasks/task_edit.h"

#include <string>
#include <vector>

#include "engine/calendar.h"
#include "engine/engine_text.h"
#include "script/script_rows.h"
#include "store/relations.h"
#include "store/scripting.h"
#include "tasks/editor_rules.h"
#include "tasks/task_reservation.h"
#include "tasks/task_texts.h"

namespace vtsk {
namespace {

constexpr int kLockWaitSeconds = 2;

Status Failed(std::string text) { return Status::Error(ErrorCode::kOther, std::move(text)); }

// Puts the task over its row. The reserved row of an insert that has gone
// meanwhile is added again under the same number.
Status WriteRow(Table<Schedule>& schedule, EditSession& session) {
  Status s = schedule.Put();
  if (s.code() != ErrorCode::kChangedByAnotherStation || session.request != EditRequest::kInsert)
    return s;
  Table<Schedule> probe(schedule.database());
  probe.rec.ID = session.id;
  if (probe.Get(Schedule::KeyID).code() != ErrorCode::kNotFound) return s;
  if (Status added = schedule.Add(); !added.ok()) return added;
  session.row = schedule.Pointer();
  return {};
}

// The stored row must be what the buffer says, and a new shifted copy must
// exist: ApplyExceptions reports no store errors of its own.
Status VerifyStored(Table<Schedule>& schedule, std::int32_t link_before) {
  Table<Schedule> stored(schedule.database());
  if (Status s = stored.Reget(schedule.Pointer()); !s.ok()) return s;
  if (!(stored.rec == schedule.rec))
    return Failed("The task and its exceptions could not be written together");
  const std::int32_t link = schedule.rec.ExceptionLink;
  if (link != 0 && link != link_before) {
    stored.Clear();
    stored.rec.ID = link;
    if (Status s = stored.Get(Schedule::KeyID); !s.ok())
      return Failed("The shifted copy of the task could not be written");
  }
  return {};
}

Status WriteInTransaction(Table<Schedule>& schedule, const ExceptionContext& context,
                          EditSession& session) {
  Database& db = schedule.database();
  if (Status s = db.Begin(kLockWaitSeconds); !s.ok()) return s;
  Status s = WriteRow(schedule, session);
  if (s.ok()) {
    const std::int32_t link_before = schedule.rec.ExceptionLink;
    const Schedule written = schedule.rec;
    const bool applied = ApplyExceptions(schedule, context, /*keep_previous_copy=*/false);
    if (!applied && !(schedule.rec == written)) s = schedule.Put();
    if (s.ok()) s = VerifyStored(schedule, link_before);
  }
  if (s.ok()) s = db.Commit();
  if (!s.ok() && db.InTransaction()) db.Rollback();
  return s;
}

// After a rolled-back write: the buffer gets the user's values back, and the
// handle the row's stored version (a rolled-back Put must not be taken for
// another station's change on the next try).
void RestoreAfterRollback(Table<Schedule>& schedule, const EditSession& session,
                          const Schedule& wanted) {
  schedule.Reget(session.row);
  schedule.rec = wanted;
}

}  // namespace

Status BeginInsert(Table<Schedule>& schedule, Date today, Time now, Date preset_date,
                   Dialogs& dialogs, EditSession* session) {
  Schedule wanted = schedule.rec;
  const bool copy = !engine_text::TrimRight(wanted.TaskType).empty();
  const std::int32_t copied_from = wanted.ID;
  // The reserved row stays blank until OK: no list shows it and the due scan
  // never runs it, even when it is a copy of a task that is due.
  schedule.Clear();
  if (Status s = ReserveTaskId(schedule, dialogs); !s.ok()) return s;
  EditSession opened;
  opened.request = EditRequest::kInsert;
  opened.original = schedule.rec;
  opened.row = schedule.Pointer();
  opened.id = schedule.rec.ID;
  opened.inserting_copy = copy;
  wanted.ID = opened.id;
  if (copy) {
    ResetCopiedTask(wanted);
    if (Status s = CopyTaskScript(schedule.database(), copied_from, opened.id); !s.ok()) {
      CancelEdit(schedule, opened);
      return s;
    }
  } else {
    SetNewTaskDefaults(wanted, today, now, preset_date);
  }
  schedule.rec = wanted;
  *session = opened;
  return {};
}

EditSession BeginChange(const Table<Schedule>& schedule) {
  EditSession session;
  session.request = EditRequest::kChange;
  session.original = schedule.rec;
  session.row = schedule.Pointer();
  session.id = schedule.rec.ID;
  return session;
}

bool DeleteTask(Table<Schedule>& schedule, Dialogs& dialogs) {
  if (dialogs.Show({std::string(task_text::kConfirmDeleteText),
                    std::string(task_text::kConfirmDeleteCaption), DialogIcon::kQuestion,
                    kButtonOk | kButtonCancel, kButtonCancel}) != kButtonOk)
    return false;
  for (;;) {
    if (RelationalDelete(schedule, dialogs).ok()) return true;
    if (dialogs.Show({std::string(task_text::kDeleteRetryText),
                      std::string(task_text::kUpdateErrorCaption), DialogIcon::kQuestion,
                      kButtonYes | kButtonNo | kButtonCancel, kButtonCancel}) != kButtonYes)
      return false;
  }
}

Status CopyTaskScript(Database& db, std::int32_t from, std::int32_t to) {
  if (from == 0 || from == to) return {};
  const bool own = !db.InTransaction();
  if (own)
    if (Status s = db.Begin(kLockWaitSeconds); !s.ok()) return s;
  std::vector<Scripting> items;
  Status s = ReadTaskScript(db, from, &items);
  Table<Scripting> lines(db);
  for (std::size_t i = 0; s.ok() && i < items.size(); ++i) {
    lines.rec = items[i];
    lines.rec.ID = to;
    s = lines.Add();
  }
  if (!own) return s;
  if (s.ok()) s = db.Commit();
  if (!s.ok() && db.InTransaction()) db.Rollback();
  return s;
}

bool CheckTaskFields(Schedule& task, Dialogs& dialogs) {
  if (auto warning = DateWarning(task))
    dialogs.Message(std::string(*warning), std::string(task_text::kWarningCaption));
  if (ClearLateAdvanceWarning(task)) dialogs.Message(std::string(task_text::kWarningAfterTask), "");
  std::string_view error;
  if (task.Date != 0 && !IsValidDate(task.Date)) error = task_text::kDateOutOfRange;
  else if (task.AdvanceWarnDate != 0 && !IsValidDate(task.AdvanceWarnDate))
    error = task_text::kWarnDateOutOfRange;
  else if (!task.Disabled && task.Date == 0) error = task_text::kNeedsDate;
  if (error.empty()) return true;
  dialogs.Message(std::string(error), std::string(task_text::kInvalidDateCaption));
  return false;
}

SaveOutcome SaveTask(Table<Schedule>& schedule, const ExceptionContext& context,
                     EditSession& session, Dialogs& dialogs) {
  if (session.request == EditRequest::kDelete) return SaveOutcome::kCompleted;
  if (!CheckTaskFields(schedule.rec, dialogs)) return SaveOutcome::kStayOpen;
  if (session.request == EditRequest::kChange && schedule.rec == session.original)
    return SaveOutcome::kCompleted;
  for (;;) {
    const Schedule wanted = schedule.rec;
    // A new reminder whose message field was never visited shows its
    // description, as the field fills itself when it gets the focus: an empty
    // reminder window would tell the user nothing. (A failed write gives the
    // user back the buffer as it was.)
    if (session.request == EditRequest::kInsert &&
        (schedule.rec.TaskType == "Display Message" || schedule.rec.TaskType == "Both")) {
      FillMessageFromDescription(schedule.rec);
    }
    const Status s = WriteInTransaction(schedule, context, session);
    if (s.ok()) {
      session.original = schedule.rec;
      return SaveOutcome::kCompleted;
    }
    // The transaction is over: boxes may be shown from here on.
    if (s.code() == ErrorCode::kChangedByAnotherStation &&
        session.request == EditRequest::kChange) {
      dialogs.Message(std::string(task_text::kChangedText),
                      std::string(task_text::kChangedCaption));
      if (schedule.Reget(session.row).ok()) session.original = schedule.rec;
      else schedule.rec = wanted;
      return SaveOutcome::kStayOpen;
    }
    RestoreAfterRollback(schedule, session, wanted);
    if (session.request == EditRequest::kInsert) {
      if (s.code() == ErrorCode::kDuplicateKey)
        dialogs.Message(std::string(task_text::kDuplicateText) +
                            std::string(task_text::kBySystemId),
                        std::string(task_text::kDuplicateCaption));
      else
        dialogs.Message(std::string(task_text::kInsertErrorText) + s.text() + ".",
                        std::string(task_text::kInsertErrorCaption));
      return SaveOutcome::kStayOpen;
    }
    const DialogButton answer = dialogs.Show(
        {std::string(task_text::kChangeRetryText), std::string(task_text::kUpdateErrorCaption),
         DialogIcon::kQuestion, kButtonYes | kButtonNo | kButtonCancel, kButtonCancel});
    if (answer == kButtonYes) continue;
    return answer == kButtonNo ? SaveOutcome::kClosed : SaveOutcome::kStayOpen;
  }
}

Status CancelEdit(Table<Schedule>& schedule, const EditSession& session) {
  if (session.request != EditRequest::kInsert) return {};
  Table<Schedule> reserved(schedule.database());
  Status s = reserved.Reget(session.row);
  if (s.code() == ErrorCode::kNotFound) return {};
  if (!s.ok()) return s;
  if (reserved.rec.ID != session.id) return {};
  return reserved.Delete();   // its script lines go with it
}

}  // namespace vtsk
