#pragma once

#include <cstdint>
#include <string>

namespace vtsk {

// A mark set on a row of a list, kept in TagFile_.TPS.
struct TagFile {
  static constexpr int kValWidth = 10;
  enum Key {
    PtrKey,   // Usr, Tbl, Ptr   unique, primary
    ValKey,   // Usr, Tbl, Val
  };
  std::int32_t Usr = 0;
  std::int16_t Tbl = 0;
  std::int32_t Ptr = 0;
  std::string Val;
  friend bool operator==(const TagFile&, const TagFile&) = default;
};

}  // namespace vtsk
