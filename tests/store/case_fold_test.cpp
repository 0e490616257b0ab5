/*
 * Checks the Unicode case folding behind text keys: EqualFolded and CompareFolded compare texts as
 * if folded, and FoldText produces the folded text, and the two must agree. On ASCII the order
 * must match SQLite's NOCASE collation. The store's keys must use this folding, so texts that
 * differ only in case collide or find each other.
 */
#include "store/case_fold.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "store/store.h"
#include "store/table.h"

namespace vtsk {
namespace {

// CompareFolded may return any magnitude, while the SQL below yields only -1, 0 or 1, so both are
// reduced to a sign.
int Sign(int value) { return (value > 0) - (value < 0); }

TEST(CaseFoldTest, LettersOfEveryScriptFoldTogether) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const std::vector<Case> cases = {
      {"Büro", "BÜRO", true},
      {"Œuvre", "œUVRE", true},
      {"ΣΟΦΊΑ", "σοφία", true},
      {"ΟΔΟΣ", "οδος", true},            // final sigma folds with sigma
      {"Привет", "ПРИВЕТ", true},
      {"Ǆemal", "ǆEMAL", true},            // title-case digraphs too
      {"\u212A", "k", true},               // the Kelvin sign folds into ASCII
      {"\U00010400", "\U00010428", true},  // Deseret, outside the BMP
      {"Straße", "STRASSE", false},        // one letter never becomes two
      {"İ", "i", false},                   // no simple folding for dotted I
      {"\xC3", "\xC3", true},              // malformed bytes equal themselves
      {"\xC3", "Ã", false},
      {"work", "Work ", false},
  };
  // Each pair is checked directly and again after folding both sides, so folding already folded
  // text must give the same verdict.
  for (const Case& c : cases) {
    EXPECT_EQ(EqualFolded(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(EqualFolded(FoldText(c.a), FoldText(c.b)), c.equal) << c.a << " / " << c.b;
  }
  EXPECT_EQ(FoldText("Büro ΣΟΦΊΑ \xC3!"), "büro σοφία \xC3!");
}

TEST(CaseFoldTest, AsciiTextsKeepTheOrderOfSqliteNocase) {
  // The texts include characters that sort between Z and a ('_', '[', '`'), so folding to upper
  // case instead of lower would order them differently from NOCASE.
  const std::vector<std::string> texts = {"",  "a",  "A",   "b", "Z",  "_", "[", "`", "{",
                                          "ab", "aB", "a b", "0", "~", "Ab", "@"};
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  sqlite3_stmt* compare = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT (?1 > ?2 COLLATE NOCASE) - (?1 < ?2 COLLATE NOCASE)",
                               -1, &compare, nullptr),
            SQLITE_OK);
  for (const std::string& a : texts) {
    for (const std::string& b : texts) {
      sqlite3_bind_text(compare, 1, a.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(compare, 2, b.c_str(), -1, SQLITE_TRANSIENT);
      ASSERT_EQ(sqlite3_step(compare), SQLITE_ROW);
      EXPECT_EQ(Sign(CompareFolded(a, b)), sqlite3_column_int(compare, 0)) << a << " / " << b;
      // Reset lets the one prepared statement be bound again for the next pair.
      sqlite3_reset(compare);
    }
  }
  sqlite3_finalize(compare);
  sqlite3_close(db);
}

// Categories refuses a second spelling that differs only in case as a duplicate key, and
// Schedule's category key finds the Greek row from a lower-case search.
TEST(CaseFoldTest, KeysOfTheStoreFoldEveryLetter) {
  auto store = Store::Create("", true);
  Table<Categories> categories(*store);
  categories.rec.Category = "Büro";
  ASSERT_TRUE(categories.Add().ok());
  categories.Clear();
  categories.rec.Category = "BÜRO";
  EXPECT_EQ(categories.Add().code(), ErrorCode::kDuplicateKey);

  Table<Schedule> tasks(*store);
  tasks.rec.ID = 1;
  tasks.rec.Category = "ΈΡΓΑ";
  ASSERT_TRUE(tasks.Add().ok());
  tasks.Clear();
  tasks.rec.Category = "έργα";
  ASSERT_TRUE(tasks.Get(Schedule::KeyCategory).ok());
  EXPECT_EQ(tasks.rec.ID, 1);
}

}  // namespace
}  // namespace vtsk
