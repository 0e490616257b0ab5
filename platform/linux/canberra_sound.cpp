/*
 * Plays sound files and the bell through a libcanberra context that is opened on first use. A
 * failed open is remembered, so every later sound returns silently. PlayFile checks the path
 * before queueing and rings the bell for a missing or non-regular file. The completion callback
 * runs on the library's thread and rings the bell when queued playback fails.
 */
#include "platform/linux/canberra_sound.h"

#include <canberra.h>
#include <sys/stat.h>

namespace vtsk {

CanberraSound::CanberraSound(LogSink log) : log_(std::move(log)) {}

CanberraSound::~CanberraSound() {
  if (context_) ca_context_destroy(context_);  // stops what still plays
}

ca_context* CanberraSound::Context() {
  // After a failure, this returns null without retrying.
  if (context_ || failed_) return context_;
  int r = ca_context_create(&context_);
  if (r == CA_SUCCESS) {
    ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Vantaskel",
                            CA_PROP_APPLICATION_ID, "vantaskel", nullptr);
    r = ca_context_open(context_);
  }
  if (r != CA_SUCCESS) {
    // Destroys a context that was created but failed to open.
    if (context_) ca_context_destroy(context_);
    context_ = nullptr;
    failed_ = true;
    if (log_) log_(std::string("no sound: ") + ca_strerror(r));
  }
  return context_;
}

void CanberraSound::PlayFile(const std::string& path) {
  // An empty path returns before the bell, so nothing sounds.
  if (path.empty()) return;
  ca_context* c = Context();
  if (c == nullptr) return;
  struct stat st;
  // A missing path, or a directory, rings the bell instead.
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    Beep();
    return;
  }
  // The play call itself only queues; an unplayable file is reported to the
  // callback (on libcanberra's own thread), which then rings the bell.
  ca_proplist* props = nullptr;
  ca_proplist_create(&props);
  ca_proplist_sets(props, CA_PROP_MEDIA_FILENAME, path.c_str());
  ca_proplist_sets(props, CA_PROP_MEDIA_ROLE, "event");
  int r = ca_context_play_full(c, 0, props, &CanberraSound::Finished, this);
  ca_proplist_destroy(props);
  if (r != CA_SUCCESS) {
    if (log_) log_("cannot play " + path + ": " + ca_strerror(r));
    Beep();
  }
}

void CanberraSound::Finished(ca_context* context, uint32_t, int code, void*) {
  // A cancelled sound, such as one stopped when the context is destroyed, gets no bell.
  if (code != CA_SUCCESS && code != CA_ERROR_CANCELED) {
    ca_context_play(context, 1, CA_PROP_EVENT_ID, "bell", nullptr);
  }
}

void CanberraSound::Beep() {
  ca_context* c = Context();
  if (c == nullptr) return;
  ca_context_play(c, 1, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION, "Alarm", nullptr);
}

}  // namespace vtsk
