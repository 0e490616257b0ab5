/*
 * Records every path passed to PlayFile and counts beeps, without playing anything.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/sound.h"

namespace vtsk {

class FakeSound final : public Sound {
 public:
  void PlayFile(const std::string& path) override { played.push_back(path); }
  void Beep() override { ++beeps; }
  std::vector<std::string> played;
  int beeps = 0;
};

}  // namespace vtsk
