#include "store/relations.h"

#include <sqlite3.h>

#include <string>
#include <variant>
#include <vector>

#include "store/case_fold.h"
#include "store/record_layout.h"
#include "store/text_fit.h"

namespace vtsk {
namespace {

constexpr int kRelationTimeoutSeconds = 2;
// Status::detail() of a refusal by a restricting relation; its text is the
// message, shown once the transaction has ended.
constexpr int kRefusedDetail = -1;

using Value = std::variant<std::int64_t, std::string>;

// Runs a cached statement with `values` bound; `*found` (optional) tells
// whether it returned a row.
Status Run(Database& db, const std::string& sql, const std::vector<Value>& values,
           bool* found = nullptr) {
  sqlite3_stmt* statement = nullptr;
  if (Status s = db.Prepare(sql, &statement); !s.ok()) return s;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int index = static_cast<int>(i) + 1;
    if (const auto* number = std::get_if<std::int64_t>(&values[i])) {
      sqlite3_bind_int64(statement, index, *number);
    } else {
      const std::string& text = std::get<std::string>(values[i]);
      sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                        SQLITE_STATIC);
    }
  }
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  if (found != nullptr) *found = rc == SQLITE_ROW;
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return db.Fail(rc, sql);
  if (sql.rfind("SELECT", 0) != 0) db.NoteWrite();
  return {};
}

std::string Fitted(std::string text, int width) {
  FitText(text, static_cast<std::size_t>(width));
  return text;
}

// The boxes of the integrity rules. They are shown only after the
// transaction has ended: a box runs a nested event loop, and whatever the
// loop writes through the connection (the scheduler's tick) would otherwise
// be rolled back with a refused change; the file's lock would also be held
// against other processes for as long as the box is up.
std::string DeleteRefusedText(const std::string& child) {
  return "This record is referenced from the file " + child +
         ".  This record cannot be deleted while these references exist.";
}
constexpr const char* kDeleteRefusedCaption = "Referential Integrity Delete Error";

std::string UpdateRefusedText(const std::string& child) {
  return "This record is referenced from the file " + child +
         ".  Linking field(s) have been restricted from change and have been reset to original "
         "values.";
}
constexpr const char* kUpdateRefusedCaption = "Referential Integrity Update Error";

Status Refused(const std::string& text) {
  return Status::Error(ErrorCode::kOther, text, kRefusedDetail);
}

// A transaction of its own, or the caller's.
class Transaction {
 public:
  explicit Transaction(Database& db) : db_(db), own_(!db.InTransaction()) {}
  Status Begin() { return own_ ? db_.Begin(kRelationTimeoutSeconds) : Status(); }
  Status Commit() {
    if (!own_) return {};
    Status status = db_.Commit();
    if (!status.ok()) db_.Rollback();
    return status;
  }
  void Rollback() {
    if (own_ && db_.InTransaction()) db_.Rollback();
  }
  // Whether a box may be shown now: never inside the caller's transaction.
  bool MayShowBox() const { return !db_.InTransaction(); }

 private:
  Database& db_;
  bool own_;
};

// The children of a parent are found through the child's key that begins
// with the link, so each statement is an index search.
std::string Where(TableId child, int key, bool value_is_blank) {
  return " WHERE " + KeyLinkCondition(child, key, value_is_blank);
}
std::string From(TableId child, int key, bool value_is_blank) {
  return KeyLinkTable(child, key, value_is_blank) + Where(child, key, value_is_blank);
}

// The children rule of one parent type, run inside the transaction.
// `stored` is the parent as it is in the file, `wanted` the buffer. A
// refusal returns a kRefusedDetail status whose text is the message.
Status DeleteChildren(Database& db, const Schedule& stored) {
  const bool blank = stored.ID == 0;
  if (Status s = Run(db, "DELETE FROM " + From(TableId::kScripting, Scripting::KeyID, blank),
                     {stored.ID});
      !s.ok())
    return s;
  return Run(db, "DELETE FROM " + From(TableId::kLink, Link::KeySchedule, blank),
             {stored.ID});
}
Status DeleteChildren(Database& db, const Contact& stored) {
  return Run(db, "DELETE FROM " + From(TableId::kLink, Link::KeyClient, stored.ClientID == 0),
             {stored.ClientID});
}
Status DeleteChildren(Database& db, const Categories& stored) {
  bool found = false;
  if (Status s = Run(db,
                     "SELECT 1 FROM " +
                         From(TableId::kSchedule, Schedule::KeyCategory, stored.Category.empty()) +
                         " LIMIT 1",
                     {stored.Category}, &found);
      !s.ok())
    return s;
  return found ? Refused(DeleteRefusedText("Schedule")) : Status();
}
Status DeleteChildren(Database& db, const ContactCategories& stored) {
  bool found = false;
  if (Status s = Run(db,
                     "SELECT 1 FROM " +
                         From(TableId::kContact, Contact::KeyCategory,
                               stored.ContactCategory.empty()) +
                         " LIMIT 1",
                     {stored.ContactCategory}, &found);
      !s.ok())
    return s;
  return found ? Refused(DeleteRefusedText("Contact")) : Status();
}
template <class R>
Status DeleteChildren(Database&, const R&) {
  return {};
}

// "UPDATE <child> SET <column>=?2 WHERE <link>=?1", through the child's key.
std::string FollowSql(TableId child, int key, const char* column, bool value_is_blank) {
  return "UPDATE " + KeyLinkTable(child, key, value_is_blank) + " SET \"" + column + "\"=?2" +
         Where(child, key, value_is_blank);
}

Status UpdateChildren(Database& db, const Schedule& stored, Schedule& wanted) {
  if (stored.ID == wanted.ID) return {};
  const bool blank = stored.ID == 0;
  if (Status s = Run(db, FollowSql(TableId::kScripting, Scripting::KeyID, "ID", blank),
                     {stored.ID, wanted.ID});
      !s.ok())
    return s;
  return Run(db, FollowSql(TableId::kLink, Link::KeySchedule, "ID", blank),
             {stored.ID, wanted.ID});
}
Status UpdateChildren(Database& db, const Contact& stored, Contact& wanted) {
  if (stored.ClientID == wanted.ClientID) return {};
  return Run(db, FollowSql(TableId::kLink, Link::KeyClient, "ClientID", stored.ClientID == 0),
             {stored.ClientID, wanted.ClientID});
}
Status UpdateChildren(Database& db, const Categories& stored, Categories& wanted) {
  // Keys ignore case: "work" -> "Work" still matches every child.
  if (EqualFolded(stored.Category, Fitted(wanted.Category, Categories::kCategoryWidth))) return {};
  bool found = false;
  if (Status s = Run(db,
                     "SELECT 1 FROM " +
                         From(TableId::kSchedule, Schedule::KeyCategory, stored.Category.empty()) +
                         " LIMIT 1",
                     {stored.Category}, &found);
      !s.ok() || !found)
    return s;
  wanted.Category = stored.Category;
  return Refused(UpdateRefusedText("Schedule"));
}
Status UpdateChildren(Database& db, const ContactCategories& stored, ContactCategories& wanted) {
  if (EqualFolded(stored.ContactCategory,
                  Fitted(wanted.ContactCategory, ContactCategories::kContactCategoryWidth)))
    return {};
  bool found = false;
  if (Status s = Run(db,
                     "SELECT 1 FROM " +
                         From(TableId::kContact, Contact::KeyCategory,
                               stored.ContactCategory.empty()) +
                         " LIMIT 1",
                     {stored.ContactCategory}, &found);
      !s.ok() || !found)
    return s;
  wanted.ContactCategory = stored.ContactCategory;
  return Refused(UpdateRefusedText("Contact"));
}
template <class R>
Status UpdateChildren(Database&, const R&, R&) {
  return {};
}

std::string UpdateFailureText(const Status& status, std::string_view cause) {
  std::string text = "An error (" + status.text() +
                     ") was experienced when attempting to update a record from the file.";
  if (!cause.empty()) text += "  Probable Cause: " + std::string(cause) + ".";
  return text;
}
constexpr const char* kUpdateFailureCaption = "Update Operation Error";

std::string DeleteFailureText(const Status& status, const std::string& label) {
  return "An error (" + status.text() +
         ") was experienced when attempting to delete a record from the file " + label;
}
constexpr const char* kDeleteFailureCaption = "Delete Operation Error";

// Shows a box after the transaction, or, inside the caller's transaction,
// leaves the message in the returned status for the caller to show once it
// has ended its transaction.
Status Report(Dialogs& dialogs, const Transaction& transaction, const Status& status,
              const std::string& text, const char* caption) {
  if (!transaction.MayShowBox()) return Status::Error(status.code(), text, status.detail());
  dialogs.Message(text, caption);
  return status;
}

}  // namespace

bool RefusedByRelation(const Status& status) {
  return !status.ok() && status.detail() == kRefusedDetail;
}

template <class R>
Status RelationalDelete(Table<R>& table, Dialogs& dialogs, UpdateCaller caller) {
  const bool shown = caller != UpdateCaller::kFormUnshown;
  Database& db = table.database();
  const std::string& label = LayoutOf<R>().shape.label;
  Transaction transaction(db);
  if (Status s = transaction.Begin(); !s.ok()) {
    if (!shown) return s;
    return Report(dialogs, transaction, s, DeleteFailureText(s, label), kDeleteFailureCaption);
  }
  Table<R> stored(db);
  Status status = stored.Reget(table.Pointer());
  if (status.ok()) status = DeleteChildren(db, stored.rec);
  if (status.ok()) status = table.Delete();
  if (status.ok()) status = transaction.Commit();
  if (status.ok()) return {};
  transaction.Rollback();
  // A refusal is always shown: the form asks nothing more for it.
  if (status.detail() == kRefusedDetail)
    return Report(dialogs, transaction, status, status.text(), kDeleteRefusedCaption);
  if (!shown) return status;
  return Report(dialogs, transaction, status, DeleteFailureText(status, label),
                kDeleteFailureCaption);
}

template <class R>
Status RelationalUpdate(Table<R>& table, Dialogs& dialogs, std::string_view cause,
                        UpdateCaller caller) {
  const bool shown = caller != UpdateCaller::kFormUnshown;
  Database& db = table.database();
  Transaction transaction(db);
  if (Status s = transaction.Begin(); !s.ok()) {
    if (!shown) return s;
    return Report(dialogs, transaction, s, UpdateFailureText(s, cause), kUpdateFailureCaption);
  }
  const std::int64_t pointer = table.Pointer();
  Table<R> stored(db);
  Status status = stored.Reget(pointer);
  if (status.code() == ErrorCode::kNotFound)
    status = Status::Error(ErrorCode::kChangedByAnotherStation,
                           "This record was changed by another station.");
  if (status.ok()) status = table.Put();
  const bool written = status.ok();
  if (status.ok()) status = UpdateChildren(db, stored.rec, table.rec);
  if (status.ok()) status = transaction.Commit();
  if (status.ok()) return {};

  transaction.Rollback();   // before any box: a modal box must not hold the file's lock
  if (written) {
    // The rolled-back write left the stored version unchanged; read the row
    // again (keeping the buffer) so a later Put is not taken for a conflict.
    R wanted = table.rec;
    if (table.Reget(pointer).ok()) table.rec = wanted;
  }
  if (status.detail() == kRefusedDetail)
    return Report(dialogs, transaction, status, status.text(), kUpdateRefusedCaption);
  if (status.code() == ErrorCode::kChangedByAnotherStation) {
    table.Reget(pointer);
    if (!shown) return status;   // the form shows its own box
    if (caller == UpdateCaller::kForm)
      return Report(dialogs, transaction, status,
                    "This record was changed by another station. Those changes will now be "
                    "displayed. Use the Ditto Button or Ctrl+' to recall your changes.",
                    "Record Was Not Updated");
    return Report(dialogs, transaction, status, "This record was changed by another station.",
                  kUpdateFailureCaption);
  }
  if (!shown) return status;
  return Report(dialogs, transaction, status, UpdateFailureText(status, cause),
                kUpdateFailureCaption);
}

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
