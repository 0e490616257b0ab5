#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/status.h"

namespace vtsk {

// One SQLite file (VTSK.TPS or TagFile_.TPS) on one connection, in WAL mode
// with a busy time-out so that several processes can share it. Owns the
// prepared statements of every Table on it: a Database must outlive the
// Tables made on it.
class Database {
 public:
  enum class OpenMode { kCreate, kMustExist };

  Database() = default;   // closed; see OpenFile
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens the file (":memory:" allowed in tests). Does NOT create tables: see
  // OpenTable. With kMustExist a missing file fails with kFileNotFound.
  static Status Open(const std::string& path, std::unique_ptr<Database>* out,
                     OpenMode mode = OpenMode::kCreate);
  Status OpenFile(const std::string& path, OpenMode mode = OpenMode::kCreate);
  // Marks the file closed cleanly (when no other process still uses it) and
  // closes the connection. Every statement is finalized.
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  const std::string& Path() const { return path_; }
  bool InMemory() const { return path_ == ":memory:" || path_.empty(); }

  // A transaction over the whole file (every table in it); `timeout_seconds`
  // bounds the wait for other processes' locks. Nested Begin is an error.
  Status Begin(int timeout_seconds);
  Status Commit();
  Status Rollback();
  bool InTransaction() const { return in_transaction_; }

  // Text of the last error, for messages.
  const std::string& LastError() const { return last_error_; }
  sqlite3* handle() { return db_; }   // raw access for benchmarks and repairs

  // --- for the store's own units ---
  // A prepared statement, cached for the life of the connection. Callers
  // reset it after use (it is shared by every Table on this Database).
  Status Prepare(const std::string& sql, sqlite3_stmt** out);
  Status Exec(const std::string& sql);
  // Records a failed SQLite call and turns it into a Status: unique
  // constraint -> kDuplicateKey, the rest kOther with SQLite's text.
  Status Fail(int rc, std::string_view context);
  // Counts writes made through this connection; cursors drop rows they
  // fetched ahead when it moves.
  std::uint64_t Generation() const { return generation_; }
  void NoteWrite() { ++generation_; }
  // An operation met SQLITE_CORRUPT: the next OpenTable of this file runs the
  // integrity check even though the file was closed cleanly.
  bool CorruptionSeen() const { return corruption_seen_; }
  void ClearCorruptionSeen() { corruption_seen_ = false; }
  // True when the previous user of the file did not close it cleanly (a
  // crash, a killed process): set by OpenFile, read by OpenTable.
  bool WasLeftOpen() const { return was_left_open_; }
  void ClearWasLeftOpen() { was_left_open_ = false; }
  // True when no other process had the file open when this one opened it
  // (always for an in-memory file; false when that cannot be known).
  bool AloneAtOpen() const { return alone_at_open_; }
  // The whole-file check failed or found damage not yet repaired: closing
  // keeps the file marked "in use", so the next start checks it again
  // (whatever ends the program: a halt, a crash, a normal exit).
  void KeepCheckPending() { check_pending_ = true; }
  void ClearCheckPending() { check_pending_ = false; }
  bool CheckPending() const { return check_pending_; }
  // Rows a read left out because a key column held no whole number (a file
  // written by another tool): counted, never returned, never looped on.
  std::int64_t UnreadableRows() const { return unreadable_rows_; }
  void NoteUnreadableRow() { ++unreadable_rows_; }

  // The version number a new row starts with. Random, not 1: SQLite gives a
  // row added after the last one was removed the removed row's rowid, and a
  // handle still holding the removed row (rowid, version 1) would otherwise
  // pass the changed-by-another-station test and overwrite the new row. Kept
  // well below the top of the range so that updates can count up.
  std::int64_t NewRowVersion() {
    return static_cast<std::int64_t>(versions_() & 0x3FFFFFFFFFFFFFFFull) + 1;
  }

  static constexpr int kDefaultBusyMilliseconds = 5000;

 private:
  Status MarkInUse();
  void FinalizeAll();

  sqlite3* db_ = nullptr;
  std::string path_;
  std::string last_error_;
  bool in_transaction_ = false;
  bool corruption_seen_ = false;
  bool was_left_open_ = false;
  bool alone_at_open_ = false;
  bool check_pending_ = false;
  std::int64_t unreadable_rows_ = 0;
  std::uint64_t generation_ = 0;
  int users_fd_ = -1;   // shared lock on <file>-users while this connection is open
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
  std::mt19937_64 versions_{std::random_device{}()};
};

}  // namespace vtsk
