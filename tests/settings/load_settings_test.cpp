/*
 * Exercises the settings layer over a Configuration table. ConfigStore reads a key from the table,
 * falling back to an INI file or a default, and stores a non-blank value it found. LoadSettings
 * applies loading rules to each key. SaveSettings writes every key with saving rules and shows
 * write errors only once its transaction has ended. LoadIniSwitches and ReadAdvanceWarningDefaults
 * read INI files only. Each test gets a fresh temporary root, an in-memory store and fake dialogs.
 */
#include "settings/load_settings.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/fake/fake_dialogs.h"
#include "settings/ini_file.h"
#include "store/store.h"
#include "store/table.h"
#include "tasks/editor_rules.h"

namespace vtsk {
namespace {

namespace fs = std::filesystem;

class ConfigTest : public testing::Test {
 protected:
  // mkdtemp replaces the XXXXXX in place, so the writable buffer of the string is passed. It runs
  // from root_'s initializer, before paths_ is built from root_.
  static fs::path MakeRoot() {
    std::string pattern = (fs::temp_directory_path() / "vtsk_cfg_XXXXXX").string();
    return mkdtemp(pattern.data());
  }
  // The error_code overload keeps a failed cleanup from throwing out of the destructor.
  ~ConfigTest() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // The config folder is made only on the first write, so a test without INI files can check that
  // it never appears.
  void WriteIni(std::string_view name, const std::string& text) {
    fs::create_directories(paths_.config_folder);
    std::ofstream(fs::path(paths_.config_folder) / name, std::ios::binary) << text;
  }

  // Every row of the Configuration table, key -> value.
  std::map<std::string, std::string> Rows() { return Rows(store_->Main()); }
  // Walks the table in KeyDataType order; the map keeps one value per key.
  static std::map<std::string, std::string> Rows(Database& db) {
    std::map<std::string, std::string> rows;
    Table<Configuration> table(db);
    table.SetFirst(Configuration::KeyDataType);
    while (table.Next().ok()) rows[table.rec.DataType] = table.rec.DataValue;
    return rows;
  }

  void PutRows(const std::map<std::string, std::string>& rows) { PutRows(store_->Main(), rows); }
  // Clear runs before each row so no field of the previous row carries into the next.
  static void PutRows(Database& db, const std::map<std::string, std::string>& rows) {
    Table<Configuration> table(db);
    for (const auto& [key, value] : rows) {
      table.Clear();
      table.rec.DataType = key;
      table.rec.DataValue = value;
      ASSERT_TRUE(table.Add().ok()) << key;
    }
  }

  // HistoryExpires starts at 12345 so a load that left it untouched would show.
  Settings Load(LoginNameSource login = {}) {
    Settings settings;
    settings.Set<HistoryExpires>(12345);   // must be overwritten
    LoadSettings(config_, login, &settings);
    return settings;
  }

  fs::path root_ = MakeRoot();
  Paths paths_{(root_ / "data").string(), (root_ / "config").string()};
  FakeDialogs dialogs_;
  std::unique_ptr<Store> store_ = Store::Create("", /*in_memory=*/true);
  // Declared after store_, dialogs_ and paths_, which it is built from, so they exist first.
  ConfigStore config_{store_->Main(), dialogs_, paths_};
};

TEST_F(ConfigTest, FreshInstallationLoadsDefaultsAndStoresOnlyTheDateFormat) {
  // Given an empty table and no INI files, every setting has its default:
  // the two inverted flags on, ScriptingDelay 50, BurstSize 7, DateFormat
  // "d3", MaxClipboardEntries 50, the rest 0 or blank.
  const Settings loaded = Load();
  EXPECT_TRUE(loaded.Get<StartUpSchedule>());
  EXPECT_TRUE(loaded.Get<StartUpActive>());
  EXPECT_EQ(loaded.Get<ScriptingDelay>(), 50);
  EXPECT_EQ(loaded.Get<BurstSize>(), 7);
  EXPECT_EQ(loaded.Get<DateFormat>(), "d3");
  EXPECT_EQ(loaded.Get<MaxClipboardEntries>(), 50);
  EXPECT_EQ(loaded.Get<HistoryExpires>(), 0);
  EXPECT_EQ(loaded, Settings());   // and nothing else differs from the defaults
  // Only the non-blank GetConfig default is stored; no INI file was made.
  EXPECT_EQ(Rows(), (std::map<std::string, std::string>{{"DateFormat", "d3"}}));
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_FALSE(fs::exists(paths_.config_folder));
}

// The first load copies the INI values, matched ignoring case and blanks, into the table. Once the
// rows exist, a changed INI value is no longer read.
TEST_F(ConfigTest, IniValueIsTakenOverOnceThenTheTableWins) {
  WriteIni("VTSK.INI", "; mine\r\n[settings]\r\nhistoryexpires = 30\r\nLogEvents=1\r\n");
  Settings loaded = Load();
  EXPECT_EQ(loaded.Get<HistoryExpires>(), 30);
  EXPECT_TRUE(loaded.Get<LogEvents>());
  EXPECT_EQ(Rows().at("HistoryExpires"), "30");
  EXPECT_EQ(Rows().at("LogEvents"), "1");

  WriteIni("VTSK.INI", "[Settings]\r\nHistoryExpires=60\r\n");
  loaded = Load();
  EXPECT_EQ(loaded.Get<HistoryExpires>(), 30);
  EXPECT_TRUE(loaded.Get<LogEvents>());
}

// Only [Settings] of WIN.INI is used for DateFormat, and the value found there is stored.
TEST_F(ConfigTest, DateFormatFallsBackToWinIniNotVtskIni) {
  WriteIni("VTSK.INI", "[Settings]\nDateFormat=d6\n");
  WriteIni("WIN.INI", "[Settings]\nDateFormat=d4\n[Vantaskel]\nDateFormat=d8\n");
  EXPECT_EQ(Load().Get<DateFormat>(), "d4");
  EXPECT_EQ(Rows().at("DateFormat"), "d4");
}

// StartUpSchedule 1 loads as false and StartUpActive 0 as true. ScriptingDelay 10 is raised to 50
// and BurstSize 0 replaced by 7, yet MaxClipboardEntries 0 stays 0. HistoryExpires "14 days" is
// read as 14.
TEST_F(ConfigTest, StoredValuesGoThroughTheLoadingRules) {
  PutRows({{"StartUpSchedule", "1"}, {"StartUpActive", "0"}, {"ScriptingDelay", "10"},
           {"BurstSize", "0"}, {"MaxClipboardEntries", "0"}, {"RepeatAlarmInterval", "3"},
           {"UseWinMessage", "1"}, {"DateFormat", "d17"}, {"HistoryExpires", "14 days"}});
  const Settings loaded = Load();
  EXPECT_FALSE(loaded.Get<StartUpSchedule>());
  EXPECT_TRUE(loaded.Get<StartUpActive>());
  EXPECT_EQ(loaded.Get<ScriptingDelay>(), 50);
  EXPECT_EQ(loaded.Get<BurstSize>(), 7);
  EXPECT_EQ(loaded.Get<MaxClipboardEntries>(), 0);
  EXPECT_EQ(loaded.Get<RepeatAlarmInterval>(), 3);   // the 5-second rule is for saving
  EXPECT_TRUE(loaded.Get<UseWinMessage>());
  EXPECT_EQ(loaded.Get<DateFormat>(), "d17");
  EXPECT_EQ(loaded.Get<HistoryExpires>(), 14);
}

// Each case uses its own store so rows do not carry over. The login source is asked only in
// multi-user mode with a blank UserID, and CurrentUser stays blank in single-user mode even when
// UserID is set.
TEST_F(ConfigTest, CurrentUserInMultiUserMode) {
  struct Case {
    const char* multi_user;
    const char* user_id;
    std::optional<std::string> login;
    const char* want_user_id;
    const char* want_current;
    int want_asks;
  };
  const Case cases[] = {
      {"0", "", "ann", "", "", 0},         // single user: nobody asked
      {"0", "bob", "ann", "bob", "", 0},
      {"1", "", "ann", "ann", "ann", 1},   // blank UserID: the login name
      {"1", "bob", "ann", "bob", "bob", 0},
      {"1", "", std::nullopt, "", "", 1},  // no login name: stays blank
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.multi_user) + "/" + c.user_id);
    auto store = Store::Create("", true);
    ConfigStore config(store->Main(), dialogs_, paths_);
    PutRows(store->Main(), {{"MultiUser", c.multi_user}, {"UserID", c.user_id}});
    int asks = 0;
    Settings settings;
    LoadSettings(config, [&] { ++asks; return c.login; }, &settings);
    EXPECT_EQ(settings.Get<UserID>(), c.want_user_id);
    EXPECT_EQ(settings.Get<CurrentUser>(), c.want_current);
    EXPECT_EQ(asks, c.want_asks);
    // Loading never writes the name back; the settings window's OK does.
    EXPECT_EQ(Rows(store->Main())["UserID"], c.user_id);
  }
}

// StartUpSchedule false is stored as 1 and the untouched StartUpActive as 0. RepeatAlarmInterval 3
// becomes 5 in both the row and the settings. ScriptingDelay 20 is stored as given, while the
// settings take 50. No transaction is left open, and the saved rows load back equal.
TEST_F(ConfigTest, SaveWritesEveryKeyWithTheSavingRules) {
  Settings settings = Load();
  settings.Set<StartUpSchedule>(false);
  settings.Set<RepeatAlarmInterval>(3);
  settings.Set<ScriptingDelay>(20);   // below the minimum: read back as 50
  settings.Set<BurstSize>(4);
  settings.Set<UserID>("ann");
  settings.Set<DateFormat>("d6");
  ASSERT_TRUE(SaveSettings(config_, "d3", &settings).ok());
  const auto rows = Rows();
  EXPECT_EQ(rows.at("StartUpSchedule"), "1");
  EXPECT_EQ(rows.at("StartUpActive"), "0");
  EXPECT_EQ(rows.at("RepeatAlarmInterval"), "5");
  EXPECT_EQ(settings.Get<RepeatAlarmInterval>(), 5);
  EXPECT_EQ(rows.at("ScriptingDelay"), "20");
  EXPECT_EQ(settings.Get<ScriptingDelay>(), 50);
  EXPECT_EQ(rows.at("BurstSize"), "4");
  EXPECT_EQ(rows.at("UserID"), "ann");
  EXPECT_EQ(rows.at("DateFormat"), "d6");
  EXPECT_EQ(rows.size(), 22u);   // every key the settings window writes
  EXPECT_FALSE(config_.database().InTransaction());
  EXPECT_EQ(Load(), settings);   // what was saved loads back

  // Stored as 0 or at least 5, whatever was edited into the table.
  const std::pair<const char*, const char*> repeat[] = {{"0", "0"}, {"-3", "5"}, {"3600", "3600"}};
  // A stored 0 stays 0, -3 becomes 5, and 3600 is kept.
  for (auto [loaded, stored] : repeat) {
    SCOPED_TRACE(loaded);
    ASSERT_TRUE(config_.PutConfig("RepeatAlarmInterval", loaded).ok());
    settings = Load();
    ASSERT_TRUE(SaveSettings(config_, "d6", &settings).ok());
    EXPECT_EQ(Rows().at("RepeatAlarmInterval"), stored);
  }
}

// The notice appears only when the saved format differs from the one in force when the window
// opened; the format is stored either way.
TEST_F(ConfigTest, SaveTellsOnceThatADateFormatChangeSkipsOpenWindows) {
  struct Case {
    const char* when_opened;
    const char* saved;
    bool told;
  };
  const Case cases[] = {
      {"d3", "d3", false},
      {"d3", "d6", true},
      {"d17", "d18", true},
      {"d6", "d6", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.when_opened) + "->" + c.saved);
    dialogs_.shown.clear();
    Settings settings = Load();
    settings.Set<DateFormat>(c.saved);
    ASSERT_TRUE(SaveSettings(config_, c.when_opened, &settings).ok());
    EXPECT_EQ(Rows().at("DateFormat"), c.saved);
    if (!c.told) {
      EXPECT_TRUE(dialogs_.shown.empty());
      continue;
    }
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].text,
              "Date format changes will not affect currently open windows.  You can close and "
              "re-open windows, or exit and restart Vantaskel to view information using the "
              "new date format.");
    EXPECT_EQ(dialogs_.shown[0].caption, "Information");
  }
}

// Values are cut to 80 characters: the 79 letters plus the two-byte character after them, dropping
// tail. PutConfig writes only the table, so VTSK.INI keeps old.wav, and the second key, differing
// only in case, replaces the one row.
TEST_F(ConfigTest, PutConfigCutsTheValueAndNeverWritesTheIniFile) {
  WriteIni("VTSK.INI", "[Settings]\nLastWAVFile=old.wav\n");
  const std::string long_value = std::string(79, 'a') + "\xC3\xA9" + "tail";
  ASSERT_TRUE(config_.PutConfig("LastWAVFile", long_value, "VTSK.INI").ok());
  EXPECT_EQ(config_.GetConfig("LastWAVFile", "", "VTSK.INI"),
            std::string(79, 'a') + "\xC3\xA9");   // 80 characters, not bytes
  ASSERT_TRUE(config_.PutConfig("lastwavfile", "new.wav").ok());   // keys ignore case
  EXPECT_EQ(config_.GetConfig("LastWAVFile"), "new.wav");
  EXPECT_EQ(Rows().size(), 1u);
  EXPECT_EQ(GetProfileString(IniPath(paths_, "VTSK.INI"), "Settings", "LastWAVFile"),
            "old.wav");
}

// A blank default stores nothing; a non-blank one is stored as a row.
TEST_F(ConfigTest, GetConfigReturnsTheDefaultForAKeyNowhere) {
  EXPECT_EQ(config_.GetConfig("Nothing", "", "VTSK.INI"), "");
  EXPECT_EQ(config_.GetConfig("Something", "7", "VTSK.INI"), "7");
  EXPECT_EQ(Rows(), (std::map<std::string, std::string>{{"Something", "7"}}));
}

// Dropping the table makes every read fail. The key is padded to 40 columns: HistoryExpires has 14
// characters, so 26 blanks follow it before " - " and the error text. LogEvents, with 9
// characters, gets 31 blanks in the write message.
TEST_F(ConfigTest, ReadAndWriteErrorsAreShownAndLoadingGoesOn) {
  ASSERT_TRUE(store_->Main().Exec("DROP TABLE Configuration").ok());
  const Settings loaded = Load();
  // Every key failed; each got its message and kept its default.
  ASSERT_FALSE(dialogs_.shown.empty());
  const MessageBoxRequest& first = dialogs_.shown.front();
  EXPECT_EQ(first.caption, "Error!");
  const std::string prefix = "Error retrieving configuration information code HistoryExpires" +
                             std::string(40 - 14, ' ') + " - ";
  EXPECT_EQ(first.text.substr(0, prefix.size()), prefix) << first.text;
  EXPECT_GT(first.text.size(), prefix.size());   // the error text follows
  EXPECT_EQ(loaded.Get<ScriptingDelay>(), 50);
  EXPECT_EQ(loaded.Get<DateFormat>(), "d3");

  dialogs_.shown.clear();
  EXPECT_FALSE(config_.PutConfig("LogEvents", "1").ok());
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Error!");
  const std::string write_prefix = "Error writing configuration information.  Code LogEvents" +
                                   std::string(40 - 9, ' ') + " - ";
  EXPECT_EQ(dialogs_.shown[0].text.substr(0, write_prefix.size()), write_prefix);
}

TEST_F(ConfigTest, HistoryExpiresIsHeldWithinItsRangeWhenReadAndWritten) {
  // A day count that would run the expiry date past the calendar (and so
  // remove every history copy) or below zero is taken to the nearest end.
  const std::pair<const char*, int> read[] = {
      {"30", 30}, {"36500", 36500}, {"36501", 36500}, {"2147483000", 36500},
      {"99999999999", 36500}, {"-5", 0}};
  // Reads are held to 0..36500. 36501, 2147483000 and 99999999999, which exceeds a 32-bit int, all
  // give 36500, and -5 gives 0. Saving 2147483000 stores 36500.
  for (auto [stored, want] : read) {
    SCOPED_TRACE(stored);
    ASSERT_TRUE(config_.PutConfig("HistoryExpires", stored).ok());
    EXPECT_EQ(Load().Get<HistoryExpires>(), want);
  }
  Settings settings = Load();
  settings.Set<HistoryExpires>(2147483000);
  ASSERT_TRUE(SaveSettings(config_, "d3", &settings).ok());
  EXPECT_EQ(Rows().at("HistoryExpires"), "36500");
}

// Records, for every box, whether the store was inside a transaction while
// it was up.
class TransactionWatchingDialogs final : public Dialogs {
 public:
  explicit TransactionWatchingDialogs(Database& db) : db_(db) {}
  DialogButton Show(const MessageBoxRequest& request) override {
    shown.push_back(request);
    in_transaction.push_back(db_.InTransaction());
    // Each box is answered with its default button.
    return request.default_button;
  }
  std::vector<MessageBoxRequest> shown;
  std::vector<bool> in_transaction;

 private:
  Database& db_;
};

TEST_F(ConfigTest, WriteErrorsOfTheSettingsBatchAreShownAfterItsTransaction) {
  // LogEvents cannot be written; every other key of the batch is still
  // saved, and the one box comes with no transaction open.
  Database& db = store_->Main();
  // The trigger aborts only inserts of the LogEvents row, so 21 of the batch's 22 keys are stored
  // and the save reports the failure.
  ASSERT_TRUE(db.Exec("CREATE TRIGGER NoLog BEFORE INSERT ON Configuration "
                      "WHEN NEW.DataType = 'LogEvents' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                  .ok());
  TransactionWatchingDialogs dialogs(db);
  ConfigStore config(db, dialogs, paths_);
  Settings settings;
  LoadSettings(config, {}, &settings);
  settings.Set<LogEvents>(true);
  settings.Set<NoTray>(true);
  const Status saved = SaveSettings(config, "d3", &settings);
  EXPECT_FALSE(saved.ok());
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_FALSE(dialogs.in_transaction[0]);
  EXPECT_EQ(dialogs.shown[0].caption, "Error!");
  const std::string prefix = "Error writing configuration information.  Code LogEvents" +
                             std::string(40 - 9, ' ') + " - ";
  EXPECT_EQ(dialogs.shown[0].text.substr(0, prefix.size()), prefix);
  EXPECT_FALSE(db.InTransaction());
  const auto rows = Rows();
  EXPECT_EQ(rows.count("LogEvents"), 0u);
  EXPECT_EQ(rows.at("NoTray"), "1");
  EXPECT_EQ(rows.size(), 21u);

  // Inside a transaction of its caller, PutConfig leaves the box to it.
  ASSERT_TRUE(db.Begin(1).ok());
  EXPECT_FALSE(config.PutConfig("LogEvents", "1").ok());
  EXPECT_EQ(dialogs.shown.size(), 1u);
  ASSERT_TRUE(db.Rollback().ok());
}

// With VTSK.INI a FIFO, every key that falls back to it reads empty, yet only one box names the
// path. LoadIniSwitches returns an error naming it and leaves Debug at 0.
TEST_F(ConfigTest, RefusedIniFileIsNamedOnceAndReadsAsEmpty) {
  fs::create_directories(paths_.config_folder);
  const std::string fifo = (fs::path(paths_.config_folder) / "VTSK.INI").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const Settings loaded = Load();   // every key falls back to VTSK.INI
  EXPECT_EQ(loaded, Settings());
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_NE(dialogs_.shown[0].text.find(fifo), std::string::npos) << dialogs_.shown[0].text;
  EXPECT_EQ(dialogs_.shown[0].caption, "Error!");

  Settings switches;
  const Status s = LoadIniSwitches(paths_, &switches);
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.text().find(fifo), std::string::npos);
  EXPECT_EQ(switches.Get<Debug>(), 0);
}

// MaxWindows, 100 by default, is read only when Monitor Windows has a value. Section and key names
// ignore case, and Debug comes from VTSK.INI on every pass.
TEST_F(ConfigTest, IniOnlySwitches) {
  struct Case {
    std::string win_ini;
    std::string want_monitor;
    int want_max;
  };
  const Case cases[] = {
      {"", "", 100},
      {"[Vantaskel]\nMaxWindows=5\n", "", 100},   // read only with Monitor Windows
      {"[Vantaskel]\nMonitor Windows=yes\n", "yes", 100},
      {"[VANTASKEL]\nmonitor windows=1\nmaxwindows=250\n", "1", 250},
  };
  WriteIni("VTSK.INI", "[Settings]\nDebug=1\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.win_ini);
    WriteIni("WIN.INI", c.win_ini);
    Settings settings;
    LoadIniSwitches(paths_, &settings);
    EXPECT_EQ(settings.Get<MonitorWindows>(), c.want_monitor);
    EXPECT_EQ(settings.Get<MaxWindows>(), c.want_max);
    EXPECT_EQ(settings.Get<Debug>(), 1);
  }
}

// With no VTSK.INI the defaults equal a value-initialised AdvanceWarningDefaults. The Warning
// section's Active, Date and Time fill its three fields.
TEST_F(ConfigTest, AdvanceWarningDefaultsFromTheWarningSection) {
  EXPECT_EQ(ReadAdvanceWarningDefaults(paths_), AdvanceWarningDefaults{});
  WriteIni("VTSK.INI", "[Warning]\nActive=1\nDate=1\nTime=0\n");
  EXPECT_EQ(ReadAdvanceWarningDefaults(paths_), (AdvanceWarningDefaults{true, 1, 0}));
}

// Date 2 and Time 100 are subtracted from the task's date and time: 1000 - 2 = 998 and 5001 - 100
// = 4901.
TEST_F(ConfigTest, TheDefaultsReadFillTheEditorsAdvanceWarning) {
  WriteIni("VTSK.INI", "[Warning]\nActive=x\nDate=2\nTime=100\n");
  Schedule task;
  task.Date = 1000;
  task.Time = 5001;
  ASSERT_TRUE(FillAdvanceWarning(task, ReadAdvanceWarningDefaults(paths_)));
  EXPECT_EQ(task.AdvanceWarnDate, 998);
  EXPECT_EQ(task.AdvanceWarnTime, 4901);
}

}  // namespace
}  // namespace vtsk
