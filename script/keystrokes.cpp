#include "script/keystrokes.h"

#include <algorithm>
#include <array>

#include "script/key_names.h"
#include "script/text_fields.h"

namespace vtsk {
namespace {

constexpr std::array<std::string_view, 4> kTrayFrames = {"tray_ico", "traybr_ico", "trayc_ico",
                                                         "traydr_ico"};
constexpr std::string_view kSendingTip = "\"Send Keys\" in progress";

bool AllBlank(std::u32string_view text) {
  return std::all_of(text.begin(), text.end(), [](char32_t c) { return c == U' '; });
}

std::u32string_view TrimRight32(std::u32string_view text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == U' ') --end;
  return text.substr(0, end);
}

bool IsLetterKey(KeyCode code) {
  const int vk = code & 0xFF;
  return vk >= 0x41 && vk <= 0x5A;
}

}  // namespace

std::vector<KeystrokeStep> CutKeystrokes(std::string_view utf8, int burst_size) {
  const size_t burst = static_cast<size_t>(std::max(burst_size, 1));
  const std::u32string all = DecodeUtf8(utf8);
  std::u32string_view t = all;
  std::vector<KeystrokeStep> steps;
  while (!AllBlank(t)) {
    const size_t p = t.find(U'[');
    if (p == std::u32string_view::npos) {
      steps.push_back({KeystrokeStep::kPlain, std::u32string(TrimRight32(t))});
      break;
    }
    if (p == 0) {
      t.remove_prefix(1);
      const size_t q = t.find(U']');
      if (q == std::u32string_view::npos) {
        // The "[" is lost; the rest is sent as text after one more pause.
        steps.push_back({KeystrokeStep::kPauseOnly, {}});
        continue;
      }
      steps.push_back({KeystrokeStep::kNamed, std::u32string(t.substr(0, q))});
      t.remove_prefix(q + 1);
      continue;
    }
    const size_t n = std::min(p, burst);
    steps.push_back({KeystrokeStep::kPlain, std::u32string(t.substr(0, n))});
    t.remove_prefix(n);
  }
  return steps;
}

std::vector<PlaybackEntry> PlainCharacterEntries(std::u32string_view text,
                                                 const Keyboard& keyboard, bool caps_lock_on) {
  std::vector<PlaybackEntry> entries;
  entries.reserve(text.size());
  for (char32_t c : text) {
    const std::optional<KeyCode> key = keyboard.KeyForCharacter(c);
    if (!key) {
      entries.push_back({0, c});
      continue;
    }
    KeyCode code = *key & (0xFF | kShiftBit);  // Ctrl/Alt needs of the layout are ignored
    if (caps_lock_on && IsLetterKey(code)) code ^= kShiftBit;
    entries.push_back({code, 0});
  }
  return entries;
}

std::vector<PlaybackEntry> NamedKeyEntries(std::u32string_view name, const Keyboard& keyboard,
                                           bool caps_lock_on) {
  if (const std::optional<KeyCode> code = LookupKeyName(EncodeUtf8(name)))
    return {PlaybackEntry{*code, 0}};
  return PlainCharacterEntries(name, keyboard, caps_lock_on);
}

Status SendKeystrokes(std::string_view text, const KeystrokeOptions& options, Clock& clock,
                      Keyboard& keyboard, Frame& frame) {
  const std::vector<KeystrokeStep> steps = CutKeystrokes(text, options.burst_size);
  if (steps.empty()) return {};
  const bool animate = frame.HasTrayIcon();
  const std::string icon_before = animate ? frame.TrayIcon() : std::string();
  const int delay = std::max(options.scripting_delay, 50);
  bool caps_lock = keyboard.CapsLockOn();
  Status result;
  for (size_t i = 0; i < steps.size(); ++i) {
    if (animate) {
      frame.SetTrayIcon(std::string(kTrayFrames[i % kTrayFrames.size()]));
      frame.SetTrayTip(std::string(kSendingTip));
    }
    // Around midnight the end of the pause cannot be expressed as a time of
    // today, so that pause is left out.
    if (static_cast<long long>(clock.Now()) + delay < kTimeOfDayEnd) clock.Pause(delay);
    const KeystrokeStep& step = steps[i];
    if (step.kind == KeystrokeStep::kPauseOnly) continue;
    const std::vector<PlaybackEntry> batch =
        step.kind == KeystrokeStep::kNamed ? NamedKeyEntries(step.text, keyboard, caps_lock)
                                           : PlainCharacterEntries(step.text, keyboard, caps_lock);
    result = keyboard.Play(batch);
    if (!result.ok()) break;
    for (const PlaybackEntry& e : batch)
      if (e.character == 0 && (e.code & 0xFF) == kCapsLockVk) caps_lock = !caps_lock;
  }
  if (animate) frame.SetTrayIcon(icon_before);
  return result;
}

}  // namespace vtsk
