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

  // Rows go in in batches, each its own transaction. A box is never shown
  // with one open: a failed row ends its batch first (the rows before it are
  // kept), so the lock is not held while the user reads, and work done
  // meanwhile (a scheduler tick in the box's event loop) is not tied to the
  // import's outcome.
  if (db.InTransaction()) {
    return Status::Error(ErrorCode::kOther,
                         "the script import cannot run inside another transaction");
  }
  std::int32_t sequence = 1;
  if (Status s = NextSequence(db, task_id, &sequence); !s.ok()) {
    dialogs.Message("Error adding script item " + s.text(), "Error!");
    return s;
  }
  Table<Scripting> rows(db);
  const std::int64_t total = static_cast<std::int64_t>(lines.size());
  std::int64_t done = 0;
  std::int64_t in_batch = 0;   // rows added in the open batch, not yet committed
  bool batch_open = false;
  // Commits the open batch; a failure loses that batch's rows and is shown.
  auto end_batch = [&]() -> Status {
    if (!batch_open) return {};
    batch_open = false;
    Status s = db.Commit();
    if (s.ok()) {
      if (imported) *imported += in_batch;
    } else {
      db.Rollback();
    }
    in_batch = 0;
    return s;
  };
  for (std::string_view text : lines) {
    ++done;
    if (std::optional<Scripting> item = ItemFromLine(DecodeExchangeLine(text))) {
      // Without the batch's transaction (the lock could not be had) each row
      // is stored on its own.
      if (!batch_open) batch_open = db.Begin(kLockTimeoutSeconds).ok();
      rows.rec = *item;
      rows.rec.ID = task_id;
      rows.rec.Sequence = sequence++;
      if (Status s = rows.Add(); !s.ok()) {
        if (Status c = end_batch(); !c.ok()) {
          dialogs.Message("Error adding script item " + c.text(), "Error!");
          return c;
        }
        dialogs.Message("Error adding script item " + s.text(), "Error!");
      } else if (batch_open) {
        ++in_batch;
      } else if (imported) {
        ++*imported;
      }
      if (in_batch >= kImportBatch) {
        if (Status c = end_batch(); !c.ok()) {
          dialogs.Message("Error adding script item " + c.text(), "Error!");
          return c;
        }
      }
    }
    if (!Continue(progress, done, total)) break;
  }
  if (Status c = end_batch(); !c.ok()) {
    dialogs.Message("Error adding script item " + c.text(), "Error!");
    return c;
  }
  return {};
}

}  // namespace vtsk
