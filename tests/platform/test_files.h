#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/temp_folder.h"

namespace vtsk::testing {

using test_support::TempFolder;

inline void WriteFile(const std::string& path, const std::string& text, mode_t mode = 0644) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
  chmod(path.c_str(), mode);
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Waits for a condition that another process makes true (a file it writes).
// Returns false after `seconds`; tests then fail on what is missing.
inline bool WaitUntil(const std::function<bool()>& done, double seconds = 10) {
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(static_cast<long>(seconds * 1000));
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// A file that exists and ends with a newline (so it is completely written).
inline bool Written(const std::string& path) {
  std::string s = ReadFile(path);
  return !s.empty() && s.back() == '\n';
}

}  // namespace vtsk::testing
