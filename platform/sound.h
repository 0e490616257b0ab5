#pragma once

#include <string>

namespace vtsk {

// Alarm sounds. Both return at once; playback goes on in the background. A
// missing or unplayable file plays the desktop's default alert instead;
// nothing fails when no sound device exists.
class Sound {
 public:
  virtual ~Sound() = default;
  virtual void PlayFile(const std::string& path) = 0;
  virtual void Beep() = 0;
};

}  // namespace vtsk
