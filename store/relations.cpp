/*
 * Deletes and updates records inside one transaction while keeping the links between tables
 * consistent. A Schedule or Contact key change or delete cascades to its Scripting and Link rows,
 * and a Categories or ContactCategories row is refused while a Schedule or Contact row still names
 * it. RelationalDelete and RelationalUpdate read the row as stored into a second Table, run the
 * children rule chosen by overload for the type, write, then commit, rolling back on any failure.
 * A refusal shows its own box and carries kRefusedDetail so the caller's error box is not shown as
 * well.
 */
#include "store/relations.h"

#include <sqlite3.h>
#include <strings.h>

#include <string>
#include <variant>
#include <vector>

#include "store/text_fit.h"

namespace vtsk {
namespace {

// Busy time-out in seconds passed to Database::Begin, used only when this code opens the
// transaction itself.
constexpr int kRelationTimeoutSeconds = 2;
// Status::detail() of a refusal by a restricting relation (already shown).
constexpr int kRefusedDetail = -1;

using Value = std::variant<std::int64_t, std::string>;

// Runs a cached statement with `values` bound; `*found` (optional) tells
// whether it returned a row.
Status Run(Database& db, const std::string& sql, const std::vector<Value>& values,
           bool* found = nullptr) {
  // Each call reuses the Database's prepared statement for the same SQL text.
  sqlite3_stmt* statement = nullptr;
  if (Status s = db.Prepare(sql, &statement); !s.ok()) return s;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int index = static_cast<int>(i) + 1;
    if (const auto* number = std::get_if<std::int64_t>(&values[i])) {
      sqlite3_bind_int64(statement, index, *number);
    } else {
      // SQLITE_STATIC means SQLite does not copy the text, so `values` must stay alive until the
      // step below; it does, as the caller holds it for the whole call.
      const std::string& text = std::get<std::string>(values[i]);
      sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                        SQLITE_STATIC);
    }
  }
  // One step is enough: writes run to completion and existence checks need only the first row. The
  // reset at once lets the cached statement be reused.
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  if (found != nullptr) *found = rc == SQLITE_ROW;
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return db.Fail(rc, sql);
  // Any statement not starting with "SELECT" is counted as a write on the file.
  if (sql.rfind("SELECT", 0) != 0) db.NoteWrite();
  return {};
}

// Compares ignoring ASCII case, as the category keys do: "work" and "Work" are equal.
bool SameText(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Works on a copy, so the buffer keeps the text as typed while the comparison uses it fitted to
// the field width.
std::string Fitted(std::string text, int width) {
  FitText(text, static_cast<std::size_t>(width));
  return text;
}

void DeleteRefused(Dialogs& dialogs, const std::string& child) {
  dialogs.Message("This record is referenced from the file " + child +
                      ".  This record cannot be deleted while these references exist.",
                  "Referential Integrity Delete Error");
}

void UpdateRefused(Dialogs& dialogs, const std::string& child) {
  dialogs.Message("This record is referenced from the file " + child +
                      ".  Linking field(s) have been restricted from change and have been reset "
                      "to original values.",
                  "Referential Integrity Update Error");
}

// kRefusedDetail lets RefusedByRelation and the callers tell a refusal, already shown to the user,
// from a failure still to report.
Status Refused(const std::string& child) {
  return Status::Error(ErrorCode::kOther, "This record is referenced from the file " + child + ".",
                       kRefusedDetail);
}

// A transaction of its own, or the caller's.
class Transaction {
 public:
  // When the caller already has a transaction open, Begin, Commit and Rollback do nothing, so the
  // caller's own commit or rollback covers this work too.
  explicit Transaction(Database& db) : db_(db), own_(!db.InTransaction()) {}
  Status Begin() { return own_ ? db_.Begin(kRelationTimeoutSeconds) : Status(); }
  Status Commit() {
    if (!own_) return {};
    Status status = db_.Commit();
    // A failed commit is rolled back at once so the file is not left inside an open transaction.
    if (!status.ok()) db_.Rollback();
    return status;
  }
  void Rollback() {
    // Commit may already have rolled back; the check keeps a second rollback from running.
    if (own_ && db_.InTransaction()) db_.Rollback();
  }

 private:
  Database& db_;
  bool own_;
};

// The children rule of one parent type, run inside the transaction.
// `stored` is the parent as it is in the file, `wanted` the buffer.
Status DeleteChildren(Database& db, const Schedule& stored, Dialogs&) {
  // A task's scripts and links are deleted before the task itself, within the same transaction.
  if (Status s = Run(db, "DELETE FROM \"Scripting\" WHERE \"ID\"=?1", {stored.ID}); !s.ok())
    return s;
  return Run(db, "DELETE FROM \"Link\" WHERE \"ID\"=?1", {stored.ID});
}
Status DeleteChildren(Database& db, const Contact& stored, Dialogs&) {
  return Run(db, "DELETE FROM \"Link\" WHERE \"ClientID\"=?1", {stored.ClientID});
}
Status DeleteChildren(Database& db, const Categories& stored, Dialogs& dialogs) {
  bool found = false;
  // One matching Schedule row is enough to refuse, so LIMIT 1 stops the search there.
  if (Status s = Run(db, "SELECT 1 FROM \"Schedule\" WHERE \"Category\"=?1 LIMIT 1",
                     {stored.Category}, &found);
      !s.ok())
    return s;
  if (!found) return {};
  DeleteRefused(dialogs, "Schedule");
  return Refused("Schedule");
}
Status DeleteChildren(Database& db, const ContactCategories& stored, Dialogs& dialogs) {
  bool found = false;
  if (Status s = Run(db, "SELECT 1 FROM \"Contact\" WHERE \"ContactCategory\"=?1 LIMIT 1",
                     {stored.ContactCategory}, &found);
      !s.ok())
    return s;
  if (!found) return {};
  DeleteRefused(dialogs, "Contact");
  return Refused("Contact");
}
// Every other record type has no relation: the non-template overloads above are exact matches and
// win over this one.
template <class R>
Status DeleteChildren(Database&, const R&, Dialogs&) {
  return {};
}

Status UpdateChildren(Database& db, const Schedule& stored, Schedule& wanted, Dialogs&) {
  // Only a key change cascades: ID 7 changed to 9 moves every Scripting and Link row from 7 to 9.
  if (stored.ID == wanted.ID) return {};
  if (Status s = Run(db, "UPDATE \"Scripting\" SET \"ID\"=?2 WHERE \"ID\"=?1",
                     {stored.ID, wanted.ID});
      !s.ok())
    return s;
  return Run(db, "UPDATE \"Link\" SET \"ID\"=?2 WHERE \"ID\"=?1", {stored.ID, wanted.ID});
}
Status UpdateChildren(Database& db, const Contact& stored, Contact& wanted, Dialogs&) {
  if (stored.ClientID == wanted.ClientID) return {};
  return Run(db, "UPDATE \"Link\" SET \"ClientID\"=?2 WHERE \"ClientID\"=?1",
             {stored.ClientID, wanted.ClientID});
}
Status UpdateChildren(Database& db, const Categories& stored, Categories& wanted,
                      Dialogs& dialogs) {
  // Keys ignore case: "work" -> "Work" still matches every child.
  if (SameText(stored.Category, Fitted(wanted.Category, Categories::kCategoryWidth))) return {};
  bool found = false;
  if (Status s = Run(db, "SELECT 1 FROM \"Schedule\" WHERE \"Category\"=?1 LIMIT 1",
                     {stored.Category}, &found);
      !s.ok() || !found)
    return s;
  // The buffer's key goes back to the stored value, as the refusal box tells the user.
  wanted.Category = stored.Category;
  UpdateRefused(dialogs, "Schedule");
  return Refused("Schedule");
}
Status UpdateChildren(Database& db, const ContactCategories& stored, ContactCategories& wanted,
                      Dialogs& dialogs) {
  if (SameText(stored.ContactCategory,
               Fitted(wanted.ContactCategory, ContactCategories::kContactCategoryWidth)))
    return {};
  bool found = false;
  if (Status s = Run(db, "SELECT 1 FROM \"Contact\" WHERE \"ContactCategory\"=?1 LIMIT 1",
                     {stored.ContactCategory}, &found);
      !s.ok() || !found)
    return s;
  wanted.ContactCategory = stored.ContactCategory;
  UpdateRefused(dialogs, "Contact");
  return Refused("Contact");
}
template <class R>
Status UpdateChildren(Database&, const R&, R&, Dialogs&) {
  return {};
}

void ReportFailure(Dialogs& dialogs, const Status& status, std::string_view action,
                   std::string_view cause) {
  std::string text = "An error (" + status.text() + ") was experienced when attempting to " +
                     std::string(action) + " a record from the file.";
  if (!cause.empty()) text += "  Probable Cause: " + std::string(cause) + ".";
  // The caption follows `action`: "delete" gives the delete caption, anything else the update
  // caption.
  dialogs.Message(text, action == "delete" ? "Delete Operation Error" : "Update Operation Error");
}

}  // namespace

bool RefusedByRelation(const Status& status) {
  return !status.ok() && status.detail() == kRefusedDetail;
}

template <class R>
Status RelationalDelete(Table<R>& table, Dialogs& dialogs, UpdateCaller caller) {
  // kFormUnshown callers get no boxes from here and only see the returned status.
  const bool shown = caller != UpdateCaller::kFormUnshown;
  Database& db = table.database();
  Transaction transaction(db);
  if (Status s = transaction.Begin(); !s.ok()) {
    if (shown) ReportFailure(dialogs, s, "delete", "");
    return s;
  }
  // A second Table reads the row as it is in the file, so the children rule uses the stored keys
  // rather than the buffer's edits.
  Table<R> stored(db);
  Status status = stored.Reget(table.Pointer());
  bool refused = false;
  if (status.ok()) {
    status = DeleteChildren(db, stored.rec, dialogs);
    refused = status.detail() == kRefusedDetail;
  }
  if (status.ok()) status = table.Delete();
  if (status.ok()) status = transaction.Commit();
  if (!status.ok()) {
    transaction.Rollback();
    // A refusal was already shown by the children rule, so only other failures get a box.
    if (!refused && shown) ReportFailure(dialogs, status, "delete", "");
  }
  return status;
}

template <class R>
Status RelationalUpdate(Table<R>& table, Dialogs& dialogs, std::string_view cause,
                        UpdateCaller caller) {
  const bool shown = caller != UpdateCaller::kFormUnshown;
  Database& db = table.database();
  Transaction transaction(db);
  if (Status s = transaction.Begin(); !s.ok()) {
    if (shown) ReportFailure(dialogs, s, "update", cause);
    return s;
  }
  const std::int64_t pointer = table.Pointer();
  Table<R> stored(db);
  Status status = stored.Reget(pointer);
  // A row that is gone since it was read counts as changed by another station.
  if (status.code() == ErrorCode::kNotFound)
    status = Status::Error(ErrorCode::kChangedByAnotherStation,
                           "This record was changed by another station.");
  // The parent row is written before its children are moved, so both land in the same transaction.
  if (status.ok()) status = table.Put();
  const bool written = status.ok();
  bool refused = false;
  if (status.ok()) {
    status = UpdateChildren(db, stored.rec, table.rec, dialogs);
    refused = status.detail() == kRefusedDetail;
  }
  if (status.ok()) status = transaction.Commit();
  if (status.ok()) return {};

  // Rolling back before any box keeps a modal box from holding the file's lock.
  transaction.Rollback();   // before any box: a modal box must not hold the file's lock
  if (written) {
    // The rolled-back write left the stored version unchanged; read the row
    // again (keeping the buffer) so a later Put is not taken for a conflict.
    R wanted = table.rec;
    if (table.Reget(pointer).ok()) table.rec = wanted;
  }
  // The refusal box was shown already and the buffer's key reset; nothing more is shown.
  if (refused) return status;
  if (status.code() == ErrorCode::kChangedByAnotherStation) {
    if (!shown) {
      // nothing: the form shows its own box
    } else if (caller == UpdateCaller::kForm) {
      dialogs.Message(
          "This record was changed by another station. Those changes will now be displayed. Use "
          "the Ditto Button or Ctrl+' to recall your changes.",
          "Record Was Not Updated");
    } else {
      dialogs.Message("This record was changed by another station.", "Update Operation Error");
    }
    // Reloading the row lets the form show the other station's version; this drops the buffer's
    // edits.
    table.Reget(pointer);
    return status;
  }
  if (shown) ReportFailure(dialogs, status, "update", cause);
  return status;
}

// Both templates are defined in this file, so each record type they are used with is instantiated
// here explicitly.
#define VTSK_RELATIONS(R)                                                       \
  template Status RelationalDelete<R>(Table<R>&, Dialogs&, UpdateCaller);       \
  template Status RelationalUpdate<R>(Table<R>&, Dialogs&, std::string_view,    \
                                      UpdateCaller);
VTSK_RELATIONS(Schedule)
VTSK_RELATIONS(Scripting)
VTSK_RELATIONS(Todo)
VTSK_RELATIONS(Contact)
VTSK_RELATIONS(Link)
VTSK_RELATIONS(Categories)
VTSK_RELATIONS(ContactCategories)
VTSK_RELATIONS(Holidays)
VTSK_RELATIONS(Configuration)
VTSK_RELATIONS(Clipboard)
VTSK_RELATIONS(WindowLookup)
VTSK_RELATIONS(TagFile)
#undef VTSK_RELATIONS

}  // namespace vtsk
