#pragma once

#include <string>

#include "platform/linux/log_sink.h"
#include "platform/sound.h"

struct ca_context;

namespace vtsk {

// Alarm sounds through libcanberra (PulseAudio or ALSA underneath, as the
// system has them). Playback is asynchronous; a file that cannot be played
// plays the sound theme's "bell" instead. Without any sound device every
// call just returns (one log line the first time).
class CanberraSound final : public Sound {
 public:
  explicit CanberraSound(LogSink log = StderrLogSink());
  ~CanberraSound() override;
  CanberraSound(const CanberraSound&) = delete;
  CanberraSound& operator=(const CanberraSound&) = delete;

  void PlayFile(const std::string& path) override;
  void Beep() override;

 private:
  ca_context* Context();
  static void Finished(ca_context* context, uint32_t id, int code, void* self);

  ca_context* context_ = nullptr;
  bool failed_ = false;
  LogSink log_;
};

}  // namespace vtsk
