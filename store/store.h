#pragma once

#include <array>
#include <memory>
#include <set>
#include <string>

#include "store/database.h"
#include "store/table_id.h"

namespace vtsk {

// The program's data: VTSK.TPS (eleven tables) and TagFile_.TPS, in one
// folder. Files are opened by OpenTable on first use; an in-memory store
// has both files open with every table created from the start (tests).
class Store {
 public:
  // folder "" = the current folder; in_memory = both files in memory.
  static std::unique_ptr<Store> Create(std::string folder, bool in_memory = false);

  Database& Main() { return main_; }   // VTSK.TPS
  Database& Tags() { return tags_; }   // TagFile_.TPS
  Database& For(TableId id) { return id == TableId::kTagFile ? tags_ : main_; }

  const std::string& Folder() const { return folder_; }
  bool InMemory() const { return in_memory_; }
  // The file's path: folder + "/VTSK.TPS" or "/TagFile_.TPS".
  std::string PathOf(TableId id) const;

  // Bookkeeping of OpenTable (open_table.cpp).
  struct FileState {
    bool schema_ready = false;       // tables created/converted since the file was opened
    std::set<TableId> bad_keys;      // from the last integrity check, not yet repaired
    std::set<TableId> bad_data;
  };
  FileState& StateOf(TableId id) { return id == TableId::kTagFile ? tags_state_ : main_state_; }
  int& UseCount(TableId id) { return use_counts_[static_cast<int>(id)]; }

 private:
  Store() = default;

  std::string folder_;
  bool in_memory_ = false;
  Database main_;
  Database tags_;
  FileState main_state_;
  FileState tags_state_;
  std::array<int, kTableCount> use_counts_{};
};

}  // namespace vtsk
