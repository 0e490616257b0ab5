#include "store/database.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <utility>

#include "store/case_fold.h"

namespace vtsk {
namespace {

bool FileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

}  // namespace

Database::~Database() { Close(); }

Status Database::Open(const std::string& path, std::unique_ptr<Database>* out, OpenMode mode) {
  auto db = std::make_unique<Database>();
  Status status = db->OpenFile(path, mode);
  if (!status.ok()) return status;
  *out = std::move(db);
  return {};
}

Status Database::OpenFile(const std::string& path, OpenMode mode) {
  Close();
  path_ = path.empty() ? ":memory:" : path;
  corruption_seen_ = false;
  was_left_open_ = false;
  check_pending_ = false;
  if (!InMemory() && mode == OpenMode::kMustExist && !FileExists(path_)) {
    last_error_ = "File Not Found";
    return Status::Error(ErrorCode::kFileNotFound, last_error_);
  }
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  if (mode == OpenMode::kCreate) flags |= SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    last_error_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return Status::Error(ErrorCode::kOther, last_error_, rc);
  }
  sqlite3_extended_result_codes(db_, 1);
  // Text keys compare through it; without it no statement could touch them.
  if (int rc = RegisterFoldCollation(db_); rc != SQLITE_OK) {
    last_error_ = sqlite3_errstr(rc);
    Close();
    return Status::Error(ErrorCode::kOther, last_error_, rc);
  }
  sqlite3_busy_timeout(db_, kDefaultBusyMilliseconds);
  // The first statements read the file header: a file that is not a
  // database fails here (SQLITE_NOTADB), not later.
  const char* setup = InMemory() ? "PRAGMA foreign_keys=OFF"
                                 : "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL";
  if (Status s = Exec(setup); !s.ok()) {
    Close();
    last_error_ = s.text();
    return s;
  }
  if (Status s = MarkInUse(); !s.ok()) {
    Close();
    last_error_ = s.text();
    return s;
  }
  return {};
}

// The integrity check of a large file takes seconds, so it runs only when
// the file was not closed cleanly. Processes hold a shared flock on
// <file>-users while they use the file; a process that can take that lock
// exclusively knows it is alone. The lock file's first byte is '1' while the
// file is in use and '0' after the last user closed it, so a '1' found by a
// process that is alone was left by one that died. The flag lives in the lock
// file rather than in the database so that opening the store for a read
// writes nothing to the database (no WAL frames, no checkpoint at close): a
// command that only reads starts and ends without a sync of the database.
Status Database::MarkInUse() {
  alone_at_open_ = InMemory();
  if (InMemory()) return {};
  users_fd_ = ::open((path_ + "-users").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (users_fd_ < 0) return {};   // no lock file (read-only folder): no flag kept
  if (::flock(users_fd_, LOCK_EX | LOCK_NB) == 0) {
    alone_at_open_ = true;
    char flag = '0';
    was_left_open_ = ::pread(users_fd_, &flag, 1, 0) == 1 && flag == '1';
    if (!was_left_open_ && ::pwrite(users_fd_, "1", 1, 0) != 1) {
      // Without the flag a crash would go unnoticed; the store still works.
    }
  }
  ::flock(users_fd_, LOCK_SH);
  return {};
}

void Database::Close() {
  if (db_ != nullptr) {
    if (in_transaction_) Rollback();
    FinalizeAll();
    // The last user to close marks the file as closed cleanly, unless the
    // file still owes a check (a failed or unfinished repair, corruption met).
    if (!check_pending_ && !corruption_seen_ && users_fd_ >= 0 &&
        ::flock(users_fd_, LOCK_EX | LOCK_NB) == 0 && ::pwrite(users_fd_, "0", 1, 0) != 1) {
      // The next start then checks a file that was fine: harmless.
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  if (users_fd_ >= 0) {
    ::close(users_fd_);
    users_fd_ = -1;
  }
  in_transaction_ = false;
}

void Database::FinalizeAll() {
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  statements_.clear();
}

Status Database::Prepare(const std::string& sql, sqlite3_stmt** out) {
  auto found = statements_.find(sql);
  if (found != statements_.end()) {
    *out = found->second;
    return {};
  }
  if (db_ == nullptr) return Fail(SQLITE_MISUSE, "the file is not open");
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                              SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  if (rc != SQLITE_OK) return Fail(rc, sql);
  statements_.emplace(sql, statement);
  *out = statement;
  return {};
}

Status Database::Exec(const std::string& sql) {
  if (db_ == nullptr) return Fail(SQLITE_MISUSE, "the file is not open");
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Fail(rc, sql);
  return {};
}

Status Database::Fail(int rc, std::string_view context) {
  last_error_ = db_ != nullptr && sqlite3_errcode(db_) == rc ? sqlite3_errmsg(db_)
                                                              : sqlite3_errstr(rc);
  if (db_ == nullptr && !context.empty()) last_error_ = std::string(context) + ": " + last_error_;
  const int primary = rc & 0xFF;
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) corruption_seen_ = true;
  if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
    return Status::Error(ErrorCode::kDuplicateKey, last_error_, rc);
  return Status::Error(ErrorCode::kOther, last_error_, rc);
}

Status Database::Begin(int timeout_seconds) {
  if (in_transaction_) {
    last_error_ = "a transaction is already in progress";
    return Status::Error(ErrorCode::kOther, last_error_);
  }
  if (db_ == nullptr) return Fail(SQLITE_MISUSE, "the file is not open");
  sqlite3_busy_timeout(db_, timeout_seconds * 1000);
  Status status = Exec("BEGIN IMMEDIATE");
  sqlite3_busy_timeout(db_, kDefaultBusyMilliseconds);
  if (status.ok()) in_transaction_ = true;
  return status;
}

Status Database::Commit() {
  if (!in_transaction_) {
    last_error_ = "no transaction is in progress";
    return Status::Error(ErrorCode::kOther, last_error_);
  }
  Status status = Exec("COMMIT");
  if (status.ok()) in_transaction_ = false;
  return status;
}

Status Database::Rollback() {
  if (!in_transaction_) {
    last_error_ = "no transaction is in progress";
    return Status::Error(ErrorCode::kOther, last_error_);
  }
  in_transaction_ = false;
  NoteWrite();   // rows fetched ahead may hold rolled-back values
  if (sqlite3_get_autocommit(db_)) return {};   // SQLite already rolled back (an I/O error)
  return Exec("ROLLBACK");
}

}  // namespace vtsk
