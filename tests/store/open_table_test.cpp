/*
 * Tests OpenTable and CloseTable on real files in a temporary folder. A first start creates the
 * files silently. A missing or unusable file shows an error box, then a Halt box, and ends the
 * program through the terminator. Older table layouts are converted, a briefly held lock is waited
 * for, and a file left open with a damaged key asks whether to rebuild it. FakeTerminator records
 * the end instead of performing it, and the last test runs this binary again as a child process to
 * change a row from outside.
 */
#include "store/open_table.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/fake/fake_dialogs.h"
#include "store/table.h"
#include "tests/temp_folder.h"

namespace vtsk {
namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;


// Returns the first column of every row as text, with NULL as an empty string.
std::vector<std::string> Column(sqlite3* db, const std::string& sql) {
  std::vector<std::string> out;
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    out.push_back(text ? text : "");
  }
  sqlite3_finalize(statement);
  return out;
}

class OpenTableTest : public ::testing::Test {
 protected:
  // Every open goes through the fixture's fake dialogs and terminator, so ExpectHalt can inspect
  // what the open left behind.
  Status Open(Store& store, TableId id, OpenTableOptions options = {}) {
    return OpenTable(store, id, options, dialogs_, terminator_);
  }

  // A halt is two boxes, the cause under the given caption and then one captioned Halt, and the
  // terminator must have been called.
  void ExpectHalt(const std::string& caption, const std::string& halt_text) {
    ASSERT_EQ(dialogs_.shown.size(), 2u);
    EXPECT_EQ(dialogs_.shown[0].caption, caption);
    EXPECT_EQ(dialogs_.shown[1].caption, "Halt");
    EXPECT_EQ(dialogs_.shown[1].text, halt_text);
    EXPECT_TRUE(terminator_.terminated);
  }

  TempFolder folder_;
  FakeDialogs dialogs_;
  FakeTerminator terminator_;
};

// Opening Schedule twice raises its use count to 2 and CloseTable lowers it by one, so each open
// needs its own close. TagFile has a file of its own. Opening Schedule creates every table of
// VTSK.TPS, which is why Holidays can be counted without being opened.
TEST_F(OpenTableTest, FirstStartInAnEmptyFolderCreatesEverythingSilently) {
  auto store = Store::Create(folder_.path());
  ASSERT_TRUE(Open(*store, TableId::kSchedule).ok());
  ASSERT_TRUE(Open(*store, TableId::kSchedule).ok());
  ASSERT_TRUE(Open(*store, TableId::kTagFile).ok());
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_FALSE(terminator_.terminated);
  EXPECT_EQ(store->UseCount(TableId::kSchedule), 2);
  CloseTable(*store, TableId::kSchedule);
  EXPECT_EQ(store->UseCount(TableId::kSchedule), 1);
  EXPECT_TRUE(fs::exists(folder_.path() + "/VTSK.TPS"));
  EXPECT_TRUE(fs::exists(folder_.path() + "/TagFile_.TPS"));
  Table<Holidays> holidays(*store);   // every table of the file exists
  EXPECT_EQ(holidays.Count(), 0);
}

// must_exist hands a missing file back as kFileNotFound, with no box, no halt and no file created.
TEST_F(OpenTableTest, MustExistLeavesAMissingFileToTheCaller) {
  auto store = Store::Create(folder_.path());
  OpenTableOptions options;
  options.must_exist = true;
  EXPECT_EQ(Open(*store, TableId::kTodo, options).code(), ErrorCode::kFileNotFound);
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_FALSE(terminator_.terminated);
  EXPECT_FALSE(fs::exists(folder_.path() + "/VTSK.TPS"));
}

TEST_F(OpenTableTest, AFolderWhereNothingCanBeCreatedEndsTheProgram) {
  // Tests may run as root, where permissions stop nothing: a "folder" that
  // is a regular file cannot hold a file for anyone.
  std::ofstream(folder_.path() + "/plain") << "not a folder";
  // The data folder would lie inside a regular file, so neither the folder nor the file can be
  // made.
  auto store = Store::Create(folder_.path() + "/plain/data");
  EXPECT_FALSE(Open(*store, TableId::kSchedule).ok());
  ExpectHalt("File Creation Error", "File Creation Error!");
  const std::string& text = dialogs_.shown[0].text;
  // Only the fixed parts are checked: the start, and the words around the table name. The error
  // inside the parentheses comes from the system.
  EXPECT_EQ(text.rfind("Error: (", 0), 0u) << text;
  EXPECT_NE(text.find(") creating VTSK\\!S.  Press OK to end this application."),
            std::string::npos)
      << text;
}

TEST_F(OpenTableTest, WithoutCreateWhenMissingAMissingFileEndsTheProgram) {
  auto store = Store::Create(folder_.path());
  OpenTableOptions options;
  // Switching off create_when_missing without must_exist makes a missing file halt the program
  // instead of being returned.
  options.create_when_missing = false;
  EXPECT_FALSE(Open(*store, TableId::kTodo, options).ok());
  ExpectHalt("File Creation Error", "File Creation Error!");
}

TEST_F(OpenTableTest, AFileThatIsNoDatabaseEndsTheProgram) {
  // A file of plain text is no database, and it halts with the access captions rather than the
  // creation ones.
  std::ofstream(folder_.path() + "/VTSK.TPS") << std::string(8192, 'x');
  auto store = Store::Create(folder_.path());
  EXPECT_FALSE(Open(*store, TableId::kContact).ok());
  ExpectHalt("File Access Error", "Disk Error");
  // Only the start up to Error: is fixed; the error that follows comes from SQLite.
  EXPECT_EQ(dialogs_.shown[0].text.rfind("File (VTSK.TPS\\!Contact) could not be opened.  Error: ", 0),
            0u)
      << dialogs_.shown[0].text;
}

// The hand-made Schedule lacks fields, has an extra Obsolete column and a description longer than
// 40 characters, and Categories has no NOCASE collation. Opening Schedule converts both tables of
// the file without a box.
TEST_F(OpenTableTest, ATableInAnOlderLayoutIsConverted) {
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder_.path() + "/VTSK.TPS").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE Schedule(ID INTEGER, Description TEXT, Date INTEGER, "
                           "Time INTEGER, Obsolete TEXT);"
                           "INSERT INTO Schedule VALUES(1, 'Backup the photos to the external "
                           "disk every night', 100, 5, 'x');"
                           "INSERT INTO Schedule VALUES(2, 'Water plants', 0, 0, 'y');"
                           "CREATE TABLE Categories(Category TEXT);"
                           "INSERT INTO Categories VALUES('Home');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  auto store = Store::Create(folder_.path());
  ASSERT_TRUE(Open(*store, TableId::kSchedule).ok());
  EXPECT_TRUE(dialogs_.shown.empty());
  Table<Schedule> tasks(*store);
  EXPECT_EQ(tasks.Count(), 2);
  tasks.rec.ID = 1;
  ASSERT_TRUE(tasks.Get(Schedule::KeyID).ok());
  EXPECT_EQ(tasks.rec.Description, "Backup the photos to the external disk e");   // cut to 40
  EXPECT_EQ(tasks.rec.Date, 100);
  EXPECT_EQ(tasks.rec.Time, 5);
  EXPECT_EQ(tasks.rec.Command, "");   // a new field starts blank
  tasks.rec.Command = "backup.sh";
  // The converted row accepts a Put with its new Command field filled in.
  EXPECT_TRUE(tasks.Put().ok());

  Table<Categories> categories(*store);
  categories.rec.Category = "HOME";
  EXPECT_EQ(categories.Add().code(), ErrorCode::kDuplicateKey);   // the key now ignores case
}

TEST_F(OpenTableTest, AFileLockedForAMomentIsWaitedFor) {
  sqlite3* holder = nullptr;
  // holder takes an exclusive lock, and another thread releases it after 500 ms. The open must
  // wait it out without failing or showing a box.
  ASSERT_EQ(sqlite3_open((folder_.path() + "/VTSK.TPS").c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "CREATE TABLE other(x); BEGIN EXCLUSIVE; INSERT INTO other VALUES(1)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  std::thread release([holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
  });
  auto store = Store::Create(folder_.path());
  Status status = Open(*store, TableId::kSchedule);
  // Joined before the checks, so a failed expectation cannot leave the thread running with its
  // connection.
  release.join();
  EXPECT_TRUE(status.ok()) << status.text();
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(OpenTableTest, AFileLockedWhileItsTablesAreMadeIsAnAccessErrorNotAnUpgrade) {
  // Given a file (already in WAL mode) whose writer lock another process
  // keeps for longer than the open waits, the tables cannot be made: that is
  // "File Access Error" / "Disk Error", not the older-layout halt. (This test
  // waits out the 10-second time-out.)
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open((folder_.path() + "/VTSK.TPS").c_str(), &holder), SQLITE_OK);
  // BEGIN IMMEDIATE takes the writer lock and holds it, since nothing commits. The ROLLBACK comes
  // only after the open has given up.
  ASSERT_EQ(sqlite3_exec(holder,
                         "PRAGMA journal_mode=WAL; CREATE TABLE other(x); BEGIN IMMEDIATE; "
                         "INSERT INTO other VALUES(1)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  auto store = Store::Create(folder_.path());
  const Status status = Open(*store, TableId::kSchedule);
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_FALSE(status.ok());
  ExpectHalt("File Access Error", "Disk Error");
}

// Flips one date inside the KeyDate index of a copy of the file, made while
// the original was still open (as after a crash).
class DamagedKeyTest : public OpenTableTest {
 protected:
  // Fifty tasks get dates 10000 to 10490 in steps of 10, so task 21 (i = 20) has 10200. The
  // TRUNCATE checkpoint moves everything from the WAL into the main file, so a copy of VTSK.TPS
  // alone holds the index.
  void SetUp() override {
    original_ = Store::Create(folder_.path());
    ASSERT_TRUE(Open(*original_, TableId::kSchedule).ok());
    Table<Schedule> tasks(*original_);
    for (int i = 0; i < 50; ++i) {
      tasks.Clear();
      tasks.rec.ID = i + 1;
      tasks.rec.Date = 10000 + 10 * i;
      tasks.rec.Time = 1;
      ASSERT_TRUE(tasks.Add().ok());
    }
    sqlite3* db = original_->Main().handle();
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Pages are numbered from 1, so (root - 1) * page_size is the byte offset of the index's root
    // page.
    const long root = std::stol(
        Column(db, "SELECT rootpage FROM sqlite_master WHERE name='Schedule_KeyDate'")[0]);
    const long page_size = std::stol(Column(db, "PRAGMA page_size")[0]);

    // The copy goes into a second temporary folder, away from the still open original and its
    // files.
    fs::create_directory(copy_.path() + "/data");
    copy_folder_ = copy_.path() + "/data";
    fs::copy_file(folder_.path() + "/VTSK.TPS", copy_folder_ + "/VTSK.TPS");
    // The lock file still says "in use", as a process that died leaves it.
    fs::copy_file(folder_.path() + "/VTSK.TPS-users", copy_folder_ + "/VTSK.TPS-users");
    // Only the first match in the root page is changed.
    std::fstream file(copy_folder_ + "/VTSK.TPS", std::ios::in | std::ios::out | std::ios::binary);
    std::string page(page_size, '\0');
    file.seekg((root - 1) * page_size);
    file.read(page.data(), page_size);
    // Date 10200 is stored as the two bytes 0x27 0xD8; 10199 keeps the order.
    const auto at = page.find("\x27\xD8");
    ASSERT_NE(at, std::string::npos);
    page[at + 1] = '\xD7';
    file.seekp((root - 1) * page_size);
    file.write(page.data(), page_size);
  }

  std::unique_ptr<Store> original_;
  TempFolder copy_;
  std::string copy_folder_;
};

// The copied lock file marks the file as left open, so the open checks the keys, finds the damage
// and asks with Yes and No, Yes being the default. Answering Yes rebuilds the index and the open
// succeeds.
TEST_F(DamagedKeyTest, YesRebuildsTheKeyAndTheProgramGoesOn) {
  dialogs_.replies = {kButtonYes};
  auto store = Store::Create(copy_folder_);
  ASSERT_TRUE(Open(*store, TableId::kSchedule).ok());
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Invalid Key");
  EXPECT_EQ(dialogs_.shown[0].text, "VTSK\\!S key file is invalid.  Do you want to rebuild the key?");
  EXPECT_EQ(dialogs_.shown[0].buttons, kButtonYes | kButtonNo);
  EXPECT_EQ(dialogs_.shown[0].default_button, kButtonYes);
  EXPECT_FALSE(terminator_.terminated);

  Table<Schedule> tasks(*store);
  tasks.rec.Date = 10200;
  tasks.rec.Time = 1;
  // Date 10200 with Time 1 is task 21, whose index entry held the altered value until the rebuild.
  ASSERT_TRUE(tasks.Get(Schedule::KeyDate).ok());   // found again through the rebuilt key
  EXPECT_EQ(tasks.rec.ID, 21);
  EXPECT_EQ(Column(store->Main().handle(), "PRAGMA integrity_check"),
            std::vector<std::string>{"ok"});
}

// Answering No leads to the Invalid Key halt, and the open fails.
TEST_F(DamagedKeyTest, NoEndsTheProgram) {
  dialogs_.replies = {kButtonNo};
  auto store = Store::Create(copy_folder_);
  EXPECT_FALSE(Open(*store, TableId::kSchedule).ok());
  ExpectHalt("Invalid Key", "Invalid Key!");
}

// After No, the file must stay marked as left open so the next start asks again. Only a rebuild
// followed by a clean close lets a start open without asking.
TEST_F(DamagedKeyTest, AfterNoTheNextStartChecksAgain) {
  dialogs_.replies = {kButtonNo};
  {
    auto store = Store::Create(copy_folder_);
    EXPECT_FALSE(Open(*store, TableId::kSchedule).ok());
  }   // the program ends; the file must still owe its check
  dialogs_.shown.clear();
  dialogs_.replies = {kButtonYes};
  auto store = Store::Create(copy_folder_);
  ASSERT_TRUE(Open(*store, TableId::kSchedule).ok());
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Invalid Key");
  store.reset();   // repaired: closed cleanly now, the start after asks nothing
  dialogs_.shown.clear();
  store = Store::Create(copy_folder_);
  ASSERT_TRUE(Open(*store, TableId::kSchedule).ok());
  EXPECT_TRUE(dialogs_.shown.empty());
}

// A fresh file opens without the mark. A SQLITE_CORRUPT failure must keep the mark through
// closing, so the next OpenFile reports WasLeftOpen.
TEST_F(OpenTableTest, CorruptionMetWhileRunningKeepsTheCheckForTheNextStart) {
  const std::string path = folder_.path() + "/VTSK.TPS";
  {
    Database db;
    ASSERT_TRUE(db.OpenFile(path).ok());
    EXPECT_FALSE(db.WasLeftOpen());
    db.Fail(SQLITE_CORRUPT, "read");   // as an operation meeting a damaged page reports it
  }
  Database db;
  ASSERT_TRUE(db.OpenFile(path).ok());
  EXPECT_TRUE(db.WasLeftOpen());
}

TEST_F(DamagedKeyTest, AFileClosedCleanlyIsNotChecked) {
  // The original is closed cleanly, so opening it again costs no check and
  // asks nothing; the damage is in the copy only.
  original_.reset();
  auto store = Store::Create(folder_.path());
  ASSERT_TRUE(Open(*store, TableId::kSchedule).ok());
  EXPECT_TRUE(dialogs_.shown.empty());
}

// Runs only when started by ChangedByAnotherProcess below: rewrites task 1's
// description in the folder named by the environment.
TEST(StoreChildProcess, PutTask) {
  // Without the variable the test is skipped, so a normal run of the suite passes over it.
  const char* folder = std::getenv("VTSK_STORE_CHILD_FOLDER");
  if (folder == nullptr) GTEST_SKIP() << "started only as a child process";
  FakeDialogs dialogs;
  FakeTerminator terminator;
  auto store = Store::Create(folder);
  ASSERT_TRUE(OpenTable(*store, TableId::kSchedule, {}, dialogs, terminator).ok());
  Table<Schedule> tasks(*store);
  tasks.rec.ID = 1;
  ASSERT_TRUE(tasks.Get(Schedule::KeyID).ok());
  tasks.rec.Description = "changed by the child";
  ASSERT_TRUE(tasks.Put().ok());
}

// The parent holds task 1, and the child changes it and puts it. The parent's Put of its older
// copy is then refused with kChangedByAnotherStation, and Reget by the remembered Pointer shows
// the child's text.
TEST_F(OpenTableTest, APutMeetsAChangeMadeByAnotherProcess) {
  auto store = Store::Create(folder_.path());
  ASSERT_TRUE(Open(*store, TableId::kSchedule).ok());
  Table<Schedule> tasks(*store);
  tasks.rec.ID = 1;
  tasks.rec.Description = "original";
  ASSERT_TRUE(tasks.Add().ok());
  ASSERT_TRUE(tasks.Get(Schedule::KeyID).ok());

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // execl replaces the child with this same binary, running only PutTask. _exit(127) is reached
  // only if execl fails, and it skips the forked copy's exit handlers and gtest teardown.
  if (child == 0) {
    // A fresh program image: SQLite's per-process lock tables must not be
    // shared with the parent's.
    ::setenv("VTSK_STORE_CHILD_FOLDER", folder_.path().c_str(), 1);
    ::execl("/proc/self/exe", "store_tests", "--gtest_filter=StoreChildProcess.PutTask",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int wait_status = 0;
  // The child must have exited normally with status 0, meaning PutTask passed, before the parent
  // tries its Put.
  ASSERT_EQ(::waitpid(child, &wait_status, 0), child);
  ASSERT_TRUE(WIFEXITED(wait_status));
  ASSERT_EQ(WEXITSTATUS(wait_status), 0);

  tasks.rec.Description = "mine";
  EXPECT_EQ(tasks.Put().code(), ErrorCode::kChangedByAnotherStation);
  ASSERT_TRUE(tasks.Reget(tasks.Pointer()).ok());
  EXPECT_EQ(tasks.rec.Description, "changed by the child");
}

}  // namespace
}  // namespace vtsk
