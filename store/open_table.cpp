#include "store/open_table.h"

#include <sqlite3.h>

#include <vector>

#include "store/schema.h"
#include "store/table_shape.h"

namespace vtsk {
namespace {

const char* const kUpgradeHalt =
    "The databases must be upgraded before using this version.  Consult your documentation for "
    "instructions on this.";

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Shows `text` (an OK box with `caption`), halts with `halt` and returns the
// error for the caller to pass up.
Status Fatal(Dialogs& dialogs, Terminator& terminator, const std::string& text,
             const std::string& caption, const std::string& halt) {
  dialogs.Message(text, caption, DialogIcon::kHand);
  HaltProgram(dialogs, terminator, halt);
  return Status::Error(ErrorCode::kOther, text);
}

Status CreationError(Dialogs& dialogs, Terminator& terminator, const std::string& name,
                     const std::string& error) {
  return Fatal(dialogs, terminator,
               "Error: (" + TrimRight(error) + ") creating " + name +
                   ".  Press OK to end this application.",
               "File Creation Error", "File Creation Error!");
}

Status AccessError(Dialogs& dialogs, Terminator& terminator, const std::string& name,
                   const std::string& error) {
  return Fatal(dialogs, terminator,
               "File (" + name + ") could not be opened.  Error: " + TrimRight(error) + ".",
               "File Access Error", "Disk Error");
}

bool IsBusy(const Status& status) {
  const int primary = status.detail() & 0xFF;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Opens the file of table `id`; returns kFileNotFound when it is missing.
Status OpenFile(Store& store, TableId id) {
  Database& db = store.For(id);
  const std::string path = store.PathOf(id);
  Status status = db.OpenFile(path, Database::OpenMode::kMustExist);
  // A file another process holds locked (or left with a hot journal, which
  // SQLite rolls back on first access) is waited for once more: with the
  // busy time-out of each attempt that is about ten seconds in all.
  if (IsBusy(status)) status = db.OpenFile(path, Database::OpenMode::kMustExist);
  return status;
}

// Until every table the check found damaged is repaired (each when it is
// first opened), the file stays marked for a check at the next start: a
// user who answers No, or a repair that fails, must not leave a file that
// the next start takes as sound.
void NoteRepairsOwed(const Store::FileState& state, Database& db) {
  if (state.bad_keys.empty() && state.bad_data.empty()) {
    db.ClearCheckPending();
  } else {
    db.KeepCheckPending();
  }
}

void ReportSetAside(Store& store, const std::vector<SetAside>& set_aside, Dialogs& dialogs) {
  for (const SetAside& aside : set_aside)
    dialogs.Message(std::to_string(aside.rows) + " record(s) of " +
                        TrimRight(ShapeOf(aside.id).store_name) +
                        " could not be converted unchanged (a value that is not a whole "
                        "number in a number field, or a key value that repeats another "
                        "record's) and were moved as they were to the table " +
                        aside.table + " of " + store.PathOf(aside.id) + ".",
                    "File Conversion", DialogIcon::kExclamation);
}

// The "Invalid Key" question and the rebuild.
Status RepairKeys(Store& store, TableId id, const std::string& name, Dialogs& dialogs,
                  Terminator& terminator) {
  MessageBoxRequest question{name + " key file is invalid.  Do you want to rebuild the key?",
                             "Invalid Key", DialogIcon::kQuestion, kButtonYes | kButtonNo,
                             kButtonYes};
  if (dialogs.Show(question) != kButtonYes) {
    HaltProgram(dialogs, terminator, "Invalid Key!");
    return Status::Error(ErrorCode::kOther, "Invalid Key!");
  }
  Database& db = store.For(id);
  Status status = db.Exec("REINDEX \"" + ShapeOf(id).label + "\"");
  if (!status.ok())
    return Fatal(dialogs, terminator,
                 "Error: (" + TrimRight(status.text()) + ") repairing key for " + name +
                     ".  Press OK to end this application.",
                 "Key Rebuild Error", "Error Rebuilding Key!");
  db.NoteWrite();
  store.StateOf(id).bad_keys.erase(id);
  NoteRepairsOwed(store.StateOf(id), db);
  return {};
}

}  // namespace

void HaltProgram(Dialogs& dialogs, Terminator& terminator, const std::string& text) {
  dialogs.Show({text, "Halt", DialogIcon::kHand, kButtonOk, kButtonOk});
  terminator.Terminate(1);
}

Status OpenTable(Store& store, TableId id, const OpenTableOptions& options, Dialogs& dialogs,
                 Terminator& terminator) {
  int& uses = store.UseCount(id);
  Database& db = store.For(id);
  // An open table is simply shared, unless an operation has reported
  // corruption since: then this open runs the check below.
  if (uses > 0 && !db.CorruptionSeen()) {
    ++uses;
    return {};
  }
  const TableShape& shape = ShapeOf(id);
  const std::string name = TrimRight(shape.store_name);
  Store::FileState& state = store.StateOf(id);
  bool created = false;

  if (!db.IsOpen()) {
    Status status = OpenFile(store, id);
    if (status.code() == ErrorCode::kFileNotFound) {
      if (options.must_exist) return status;
      if (!options.create_when_missing)
        return CreationError(dialogs, terminator, name, status.text());
      status = db.OpenFile(store.PathOf(id), Database::OpenMode::kCreate);
      if (!status.ok()) return CreationError(dialogs, terminator, name, status.text());
      created = true;
    } else if (!status.ok()) {
      // Not a database at all, unreadable, or still locked.
      return AccessError(dialogs, terminator, name, status.text());
    }
    state = Store::FileState{};
  }

  if (!state.schema_ready) {
    std::vector<TableId> converted;
    std::vector<SetAside> set_aside;
    Status status = PrepareSchema(db, shape.tag_file, &converted, &set_aside);
    if (!status.ok()) {
      if (created)
        return Fatal(dialogs, terminator,
                     "Error: (" + TrimRight(status.text()) + ") opening created file:" + name +
                         ".  Press OK to end this application.",
                     "File Creation Error", "File Creation Error!");
      // A file that is damaged, or locked by another process for longer than
      // the wait, is unusable rather than of an older layout.
      const int primary = status.detail() & 0xFF;
      if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_BUSY ||
          primary == SQLITE_LOCKED)
        return AccessError(dialogs, terminator, name, status.text());
      HaltProgram(dialogs, terminator, kUpgradeHalt);
      return Status::Error(ErrorCode::kOther, kUpgradeHalt);
    }
    state.schema_ready = true;
    // Nothing is dropped silently: rows a conversion could not keep
    // unchanged are in a table of their own, and the user is told where.
    ReportSetAside(store, set_aside, dialogs);
  }

  // The whole-file check costs seconds on a large file, so it runs only when
  // the last user of the file did not close it cleanly (a crash) or when an
  // operation on it has reported corruption since it was opened.
  if (db.WasLeftOpen() || db.CorruptionSeen()) {
    FileCheck check;
    Status status = CheckFile(db, shape.tag_file, &check);
    if (!status.ok()) {
      db.KeepCheckPending();   // the next start must check again
      return AccessError(dialogs, terminator, name, status.text());
    }
    state.bad_keys = check.bad_keys;
    state.bad_data = check.bad_data;
    if (check.damaged_elsewhere)   // unattributed damage: every table is suspect
      for (TableId table : TablesOfFile(shape.tag_file)) state.bad_data.insert(table);
    db.ClearWasLeftOpen();
    db.ClearCorruptionSeen();
    NoteRepairsOwed(state, db);
  }

  if (state.bad_keys.count(id) > 0)
    if (Status s = RepairKeys(store, id, name, dialogs, terminator); !s.ok()) return s;

  if (state.bad_data.count(id) > 0) {
    // Damaged table pages: copy what can be read into a fresh table of the
    // declared layout, then check again.
    std::vector<SetAside> set_aside;
    Status status = ConvertTable(db, id, &set_aside);
    ReportSetAside(store, set_aside, dialogs);
    FileCheck check;
    if (status.ok()) status = CheckFile(db, shape.tag_file, &check);
    if (status.ok() && (check.bad_data.count(id) > 0 || check.bad_keys.count(id) > 0))
      status = Status::Error(ErrorCode::kOther, check.report.empty() ? "damaged" : check.report[0]);
    if (!status.ok()) return AccessError(dialogs, terminator, name, status.text());
    state.bad_data.erase(id);
    NoteRepairsOwed(state, db);
  }

  ++uses;
  return {};
}

void CloseTable(Store& store, TableId id) {
  int& uses = store.UseCount(id);
  if (uses > 0) --uses;
}

}  // namespace vtsk
