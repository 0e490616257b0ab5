#include "store/store.h"

#include <utility>

#include "store/schema.h"

namespace vtsk {

std::unique_ptr<Store> Store::Create(std::string folder, bool in_memory) {
  std::unique_ptr<Store> store(new Store());
  store->folder_ = std::move(folder);
  store->in_memory_ = in_memory;
  if (in_memory) {
    // Memory files cannot fail to open short of running out of memory; their
    // schema is made at once so tests can use tables without OpenTable.
    for (bool tag_file : {false, true}) {
      Database& db = tag_file ? store->tags_ : store->main_;
      if (db.OpenFile(":memory:").ok() && PrepareSchema(db, tag_file, nullptr).ok())
        store->StateOf(tag_file ? TableId::kTagFile : TableId::kSchedule).schema_ready = true;
    }
  }
  return store;
}

std::string Store::PathOf(TableId id) const {
  if (in_memory_) return ":memory:";
  const std::string name = id == TableId::kTagFile ? "TagFile_.TPS" : "VTSK.TPS";
  if (folder_.empty()) return name;
  return folder_.back() == '/' ? folder_ + name : folder_ + "/" + name;
}

}  // namespace vtsk
