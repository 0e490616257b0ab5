#pragma once

#include <string>
#include <string_view>

#include "shell/form/window_position.h"
#include "shell/reminders/reminder_placement.h"

namespace vtsk {

// Places kept in POSITION.INI (`file`), one section per window name.
class SavedPlacement final : public WindowPlacement {
 public:
  explicit SavedPlacement(std::string file) : file_(std::move(file)) {}
  void Restore(QWidget& window, std::string_view name) override {
    RestorePosition(window, file_, name, /*resizable=*/true);
  }
  void Save(const QWidget& window, std::string_view name) override {
    SavePosition(const_cast<QWidget&>(window), file_, name);
  }

 private:
  std::string file_;
};

}  // namespace vtsk
