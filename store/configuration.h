#pragma once

#include <string>

namespace vtsk {

// One setting as a key/value row.
struct Configuration {
  static constexpr int kDataTypeWidth = 40;
  static constexpr int kDataValueWidth = 80;
  enum Key { KeyDataType };   // unique
  std::string DataType;       // the setting's key
  std::string DataValue;      // its value as text
  friend bool operator==(const Configuration&, const Configuration&) = default;
};

}  // namespace vtsk
