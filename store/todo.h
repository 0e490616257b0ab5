#pragma once

#include <cstdint>
#include <string>

#include "platform/date_time.h"

namespace vtsk {

struct Todo {
  static constexpr int kCategoryWidth = 20;
  static constexpr int kToDoWidth = 80;
  static constexpr int kNotesMax = 4096;
  static constexpr int kResolutionMax = 1000;

  enum Key {
    KeyDone,       // Done, Priority, ToDo          (not skip blank)
    KeyPriority,   // Priority, Done, ToDo          (not skip blank)
    KeyToDo,       // ToDo                          (not skip blank)
    KeyCategory,   // Category, Priority, ToDo
  };

  bool Done = false;
  std::uint8_t Priority = 0;    // byte
  std::string Category;
  std::string ToDo;
  Date CompletionDate = 0;
  Time CompletionTime = 0;
  std::string Notes;            // memo(4096)
  std::string Resolution;       // memo(1000)

  friend bool operator==(const Todo&, const Todo&) = default;
};

}  // namespace vtsk
