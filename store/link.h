#pragma once

#include <cstdint>

namespace vtsk {

// One task-contact pair.
struct Link {
  enum Key {
    KeyClient,     // ClientID, ID   unique
    KeySchedule,   // ID, ClientID   unique, primary
  };

  std::int32_t ID = 0;         // SCH:ID
  std::int32_t ClientID = 0;   // C_:ClientID

  friend bool operator==(const Link&, const Link&) = default;
};

}  // namespace vtsk
