#include "script/script_exchange.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "script/exchange_line.h"
#include "script/script_rows.h"
#include "store/table.h"

namespace vtsk {
namespace {

// Rows added per transaction: one commit per line would make a large
// import crawl, and a batch keeps the lock short for other processes.
constexpr int kImportBatch = 200;
constexpr int kLockTimeoutSeconds = 2;

Status FileError(Dialogs& dialogs, const std::string& path, int error) {
  const std::string text = "Could not open " + path + ": " + std::strerror(error);
  dialogs.Message(text, "File Error");
  return Status::Error(error == ENOENT ? ErrorCode::kFileNotFound : ErrorCode::kOther, text,
                       error);
}

bool Continue(const ExchangeProgress& progress, std::int64_t done, std::int64_t total) {
  return !progress || progress(done, total);
}

}  // namespace

std::string PercentCompletedText(std::int64_t done, std::int64_t total) {
  const std::int64_t percent = total <= 0 ? 100 : done * 100 / total;
  return std::to_string(percent) + "% Completed";
}

Status ExportScript(Database& db, std::int32_t task_id, const std::string& path,
                    Dialogs& dialogs, const ExchangeProgress& progress, std::int64_t* exported) {
  if (exported) *exported = 0;
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (!file) return FileError(dialogs, path, errno);
  std::vector<Scripting> items;
  Status read = ReadTaskScript(db, task_id, &items);
  if (!read.ok()) dialogs.Message("Error exporting script item " + read.text(), "Error!");
  const std::int64_t total = static_cast<std::int64_t>(items.size());
  std::int64_t done = 0;
  for (const Scripting& item : items) {
    ++done;
    if (const std::optional<ExchangeLine> line = LineFromItem(item)) {
      const std::string text = EncodeExchangeLine(*line);
      if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fflush(file) != 0)
        dialogs.Message("Error exporting script item " + std::string(std::strerror(errno)),
                        "Error!");
      else if (exported)
        ++*exported;
    }
    if (!Continue(progress, done, total)) break;
  }
  if (std::fclose(file) != 0 && read.ok())
    read = Status::Error(ErrorCode::kOther, "Could not write " + path, errno);
  return read;
}

Status ImportScript(Database& db, std::int32_t task_id, const std::string& path,
                    Dialogs& dialogs, const ExchangeProgress& progress, std::int64_t* imported) {
  if (imported) *imported = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return FileError(dialogs, path, errno ? errno : ENOENT);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string content = buffer.str();
  std::vector<std::string_view> lines;
  for (size_t pos = 0; pos < content.size();) {
    size_t end = content.find('\n', pos);
    if (end == std::string::npos) end = content.size();
    std::string_view line(content.data() + pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    pos = end + 1;
  }

  std::int32_t sequence = 1;
  if (Status s = NextSequence(db, task_id, &sequence); !s.ok()) {
    dialogs.Message("Error adding script item " + s.text(), "Error!");
    return s;
  }
  Table<Scripting> rows(db);
  const std::int64_t total = static_cast<std::int64_t>(lines.size());
  std::int64_t done = 0;
  int in_batch = 0;
  bool own_transaction = false;
  for (std::string_view text : lines) {
    ++done;
    if (std::optional<Scripting> item = ItemFromLine(DecodeExchangeLine(text))) {
      if (!own_transaction && !db.InTransaction())
        own_transaction = db.Begin(kLockTimeoutSeconds).ok();
      rows.rec = *item;
      rows.rec.ID = task_id;
      rows.rec.Sequence = sequence++;
      if (Status s = rows.Add(); !s.ok())
        dialogs.Message("Error adding script item " + s.text(), "Error!");
      else if (imported)
        ++*imported;
      if (own_transaction && ++in_batch >= kImportBatch) {
        db.Commit();
        own_transaction = false;
        in_batch = 0;
      }
    }
    if (!Continue(progress, done, total)) break;
  }
  if (own_transaction) {
    if (Status s = db.Commit(); !s.ok()) {
      dialogs.Message("Error adding script item " + s.text(), "Error!");
      return s;
    }
  }
  return {};
}

}  // namespace vtsk
