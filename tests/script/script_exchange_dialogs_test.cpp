/*
 * Runs the script export and import dialog flows against an in-memory store and fake file dialogs.
 * SetUp stores one Wait item for task 1. ScriptExchangeMemory carries the last chosen file from
 * one call to the next, so the import dialog opens where the export wrote. Each flow reports
 * through its callback whether a file was chosen, the status and the item count.
 */
#include "script/script_exchange_dialogs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_file_dialogs.h"
#include "script/script_rows.h"
#include "store/store.h"
#include "store/table.h"
#include "tests/script/script_test_support.h"
#include "tests/temp_folder.h"

namespace vtsk {
namespace {

class ScriptExchangeDialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    store_ = Store::Create("", /*in_memory=*/true);
    ASSERT_TRUE(store_);
    Table<Scripting> rows(store_->Main());
    rows.rec = WaitItem(5, "Connect To");
    rows.rec.ID = 1;
    rows.rec.Sequence = 1;
    ASSERT_TRUE(rows.Add().ok());
  }
  // The file is read in binary so that the CRLF line ends written by the export survive for the
  // comparison.
  std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::unique_ptr<Store> store_;
  test_support::TempFolder folder_;
  FakeDialogs dialogs_;
  FakeFileDialogs files_;
  ScriptExchangeMemory memory_;
};

TEST_F(ScriptExchangeDialogsTest, ExportThenImportOfferTheFileLastChosen) {
  const std::string path = folder_ / "backup.vts";
  // Both dialogs get the same answer, so task 1's item is written to the file and then read back
  // into the empty task 2.
  files_.answers = {path, path};
  std::vector<ScriptExchangeOutcome> outcomes;
  auto record = [&](const ScriptExchangeOutcome& o) { outcomes.push_back(o); };
  AskAndExportScript(store_->Main(), 1, files_, dialogs_, memory_, {}, record);
  AskAndImportScript(store_->Main(), 2, files_, dialogs_, memory_, {}, record);

  ASSERT_EQ(files_.asked.size(), 2u);
  EXPECT_TRUE(files_.asked[0].save);
  EXPECT_FALSE(files_.asked[0].confirm_overwrite);   // an export appends
  EXPECT_EQ(files_.asked[0].request.title, "Export to File");
  EXPECT_EQ(files_.asked[0].request.start_file, "");
  const std::vector<FileFilter> types = {
      {"Export File", {"*.vts"}, false}, {"Text", {"*.txt"}, false}, {"All", {"*"}, false}};
  EXPECT_EQ(files_.asked[0].request.filters, types);
  EXPECT_FALSE(files_.asked[1].save);
  EXPECT_EQ(files_.asked[1].request.title, "Choose File to Import");
  EXPECT_EQ(files_.asked[1].request.start_folder, folder_.path());
  EXPECT_EQ(files_.asked[1].request.start_file, "backup.vts");

  // The export writes one line per item, with every field quoted, separated by commas and ended by
  // CRLF.
  EXPECT_EQ(FileText(path), "\"Wait\",\"5\",\"Connect To\",\"And\",\"\",\"\"\r\n");
  std::vector<Scripting> imported;
  ASSERT_TRUE(ReadTaskScript(store_->Main(), 2, &imported).ok());
  ASSERT_EQ(imported.size(), 1u);
  EXPECT_EQ(imported[0].WaitForWindow, "Connect To");
  ASSERT_EQ(outcomes.size(), 2u);
  for (const ScriptExchangeOutcome& o : outcomes) {
    EXPECT_TRUE(o.chosen);
    EXPECT_TRUE(o.status.ok());
    EXPECT_EQ(o.count, 1);
  }
  EXPECT_TRUE(dialogs_.shown.empty());
}

// A cancelled import reports chosen as false, keeps the remembered file, shows nothing and leaves
// task 1's single item in place.
TEST_F(ScriptExchangeDialogsTest, CancelDoesNothing) {
  memory_.last_file = folder_ / "kept.vts";
  std::vector<ScriptExchangeOutcome> outcomes;
  files_.answers = {std::nullopt};
  AskAndImportScript(store_->Main(), 1, files_, dialogs_, memory_, {},
                     [&](const ScriptExchangeOutcome& o) { outcomes.push_back(o); });
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_FALSE(outcomes[0].chosen);
  EXPECT_EQ(memory_.last_file, folder_ / "kept.vts");
  std::vector<Scripting> items;
  ASSERT_TRUE(ReadTaskScript(store_->Main(), 1, &items).ok());
  EXPECT_EQ(items.size(), 1u);
  EXPECT_TRUE(dialogs_.shown.empty());
}

}  // namespace
}  // namespace vtsk
