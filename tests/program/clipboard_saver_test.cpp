/*
 * Tests the clipboard recorder in two parts. The first part covers the text rules that decide what
 * gets stored: a letters-only key, so copies with the same letters count as one, and a rule that
 * the start must be above blank. The second part covers the saver, which polls the clipboard on
 * ticks, writes rows to the clipboard table and trims each user's old rows. The fixture opens an
 * in-memory store with the clipboard table, turns monitoring on and builds a saver over the main
 * database, settings and a fake clock. Copy drives the saver's ticks, AddEntry writes rows
 * directly and Entries reads them back.
 */
#include "personal/clipboard_saver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_dialogs.h"
#include "store/open_table.h"
#include "store/store.h"
#include "tests/program/test_dates.h"

namespace vtsk {
namespace {

using program_test::DateOf;
using program_test::TimeOf;

// The key keeps only ASCII letters, upper-cased, and cuts them to 40 characters. "Grüße" becomes
// "GRE" because ü and ß are dropped, and text with no letters gives an empty key. The alphabet
// case yields 26 + 14 = 40 letters.
TEST(ClipboardRuleTest, LettersKey) {
  const struct {
    const char* text;
    const char* key;
  } cases[] = {
      {"Hello, World 2!", "HELLOWORLD"},
      {"HELLO, world!", "HELLOWORLD"},
      {"12345 -- 678", ""},
      {"Grüße", "GRE"},
      {"abcdefghijklmnopqrstuvwxyz abcdefghijklmnopqrstuvwxyz",
       "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN"},
  };
  for (const auto& c : cases) EXPECT_EQ(LettersKey(c.text), c.key) << c.text;
}

// Leading spaces may be skipped, but the first character after them must be above a space. So "
// x" passes, while a tab, a newline or blanks alone fail.
TEST(ClipboardRuleTest, GreaterThanBlank) {
  const struct {
    const char* text;
    bool recorded;
  } cases[] = {
      {"", false},     {"   ", false},  {"\tindented", false}, {"\nline", false},
      {"  \tx", false}, {"  x", true},  {"x", true},           {"!", true},
  };
  for (const auto& c : cases) EXPECT_EQ(GreaterThanBlank(c.text), c.recorded) << c.text;
}

// A row cut down to user, contents and keep flag, so whole tables compare with ==. PrintTo shows
// only 20 characters so the long-text case stays readable when it fails.
struct Entry {
  std::string user;
  std::string contents;
  bool keep = false;
  friend bool operator==(const Entry&, const Entry&) = default;
  friend void PrintTo(const Entry& e, std::ostream* os) {
    *os << "{" << e.user << ", " << e.contents.substr(0, 20) << (e.keep ? ", kept" : "") << "}";
  }
};

class ClipboardSaverTest : public testing::Test {
 protected:
  // WhatIsRecorded calls this again for each case to get a fresh store and saver.
  void SetUp() override {
    store_ = Store::Create("", /*in_memory=*/true);
    ASSERT_TRUE(OpenTable(*store_, TableId::kClipboard, {}, dialogs_, terminator_).ok());
    settings_.Set<MonitorClipboard>(true);
    saver_ = std::make_unique<ClipboardSaver>(store_->Main(), settings_, clock_);
  }

  // Puts each text on the clipboard for three ticks: one check each.
  void Copy(const std::vector<std::string>& texts, bool secret = false) {
    // With this extra tick, each text's three ticks include exactly one check. Since the fourth
    // tick is the first to store, checks fall on ticks 4, 7, 10 and so on.
    if (saver_->tick_count() == 0) saver_->Check();   // past the first ticks, which only count
    for (const std::string& text : texts) {
      saver_->SetCurrent({text, secret});
      for (int i = 0; i < 3; ++i) {
        // Each tick moves the fake clock 125 ahead, so entries get distinct times.
        clock_.Advance(125);
        saver_->Check();
      }
    }
  }
  // Writes a row the way the saver would, keyed by LettersKey. It then moves the clock 100 ahead,
  // so later rows sort after earlier ones.
  void AddEntry(const std::string& user, const std::string& text, bool keep) {
    Table<Clipboard> table(store_->Main());
    table.rec.User = user;
    table.rec.ClipDate = clock_.Today();
    table.rec.ClipTime = clock_.Now();
    table.rec.ClipHashKey = LettersKey(text);
    table.rec.ClipKeep = keep;
    table.rec.ClipContents = text;
    ASSERT_TRUE(table.Add().ok());
    clock_.Advance(100);
  }
  std::vector<Entry> Entries() {
    std::vector<Entry> rows;
    Table<Clipboard> table(store_->Main());
    // Rows come back in KeyClipDate key order; the expected lists in the tests depend on that
    // order.
    table.SetFirst(Clipboard::KeyClipDate);
    while (table.Next().ok()) rows.push_back({table.rec.User, table.rec.ClipContents, table.rec.ClipKeep});
    return rows;
  }

  FakeClock clock_{DateOf(3, 1, 2024), TimeOf(9, 0)};
  FakeDialogs dialogs_;
  FakeTerminator terminator_;
  Settings settings_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<ClipboardSaver> saver_;
};

TEST_F(ClipboardSaverTest, WhatIsRecorded) {
  const std::string long_text(5000, 'x');
  const struct {
    const char* name;
    std::string user;
    std::vector<std::string> copied;
    std::vector<std::string> stored;
  } cases[] = {
      {"same letters", "", {"Hello World", "HELLO, world!"}, {"Hello World"}},
      {"back again", "", {"Hello World", "Goodbye", "Hello World"}, {"Hello World", "Goodbye"}},
      {"no letters, single user", "", {"12345", "678"}, {"12345", "678"}},
      {"no letters, named user", "ann", {"12345", "678"}, {"12345"}},
      {"blank and control starts", "", {"   ", "\tTabbed", "\r\nBroken", "Fine"}, {"Fine"}},
      {"cut to 4096", "", {long_text}, {std::string(4096, 'x')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // With no user, letterless texts are all stored. With a named user, "678" shares the empty key
    // of "12345" and is skipped.
    settings_.Set<CurrentUser>(c.user);
    Copy(c.copied);
    std::vector<std::string> stored;
    for (const Entry& e : Entries()) stored.push_back(e.contents);
    EXPECT_EQ(stored, c.stored);
  }
}

// Texts are read only on every third tick, and only while MonitorClipboard is set.
TEST_F(ClipboardSaverTest, ChecksOnEveryThirdTickOnlyWhileMonitoring) {
  saver_->SetCurrent({"First", false});
  for (int i = 0; i < 3; ++i) saver_->Check();
  EXPECT_TRUE(Entries().empty()) << "the first three ticks only count";
  saver_->Check();
  EXPECT_EQ(Entries().size(), 1u);
  saver_->SetCurrent({"Second", false});
  saver_->Check();
  saver_->Check();
  EXPECT_EQ(Entries().size(), 1u);
  saver_->Check();
  EXPECT_EQ(Entries().size(), 2u);

  // With monitoring off, a full Copy adds nothing.
  settings_.Set<MonitorClipboard>(false);
  Copy({"Third"});
  EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(ClipboardSaverTest, PasswordManagerSecretsAreNeverRecorded) {
  // The second field of SetCurrent marks the text as secret, so it is dropped.
  Copy({"hunter2 correct horse"}, /*secret=*/true);
  EXPECT_TRUE(Entries().empty());
  Copy({"Public text"});
  EXPECT_EQ(Entries().size(), 1u);
}

// With a limit of 3, ann reaches four rows once "ann newest" arrives. Her oldest unkept row, "ann
// old", goes, and the kept row stays. Bob's four rows stay because trimming looks only at the
// current user.
TEST_F(ClipboardSaverTest, TrimsOnlyTheCurrentUsersOldestUnkeptEntries) {
  settings_.Set<MaxClipboardEntries>(3);
  settings_.Set<CurrentUser>("ann");
  for (const char* t : {"bob one", "bob two", "bob three", "bob four"}) AddEntry("bob", t, false);
  AddEntry("ann", "ann kept", true);
  AddEntry("ann", "ann old", false);
  AddEntry("ann", "ann newer", false);
  Copy({"ann newest"});
  EXPECT_EQ(Entries(), (std::vector<Entry>{{"ann", "ann newer", false},
                                           {"ann", "ann newest", false},
                                           {"ann", "ann kept", true},
                                           {"bob", "bob one", false},
                                           {"bob", "bob two", false},
                                           {"bob", "bob three", false},
                                           {"bob", "bob four", false}}));
}

TEST_F(ClipboardSaverTest, KeptEntriesAndZeroLimitAreNeverTrimmed) {
  settings_.Set<MaxClipboardEntries>(3);
  for (const char* t : {"one", "two", "three"}) AddEntry("", t, true);
  // Three kept rows plus "four" make four rows, over the limit of 3, yet none is removed.
  Copy({"four"});
  EXPECT_EQ(Entries().size(), 4u);
  // A limit of 0 turns trimming off, so six rows remain.
  settings_.Set<MaxClipboardEntries>(0);
  Copy({"five", "six"});
  EXPECT_EQ(Entries().size(), 6u);
}

}  // namespace
}  // namespace vtsk
