// Window listing with 50 windows open, and keystroke playback throughput
// (characters per second arriving in a window, no pacing). Each is measured
// beside the raw Xlib/XTest calls doing the same work and printed as
// RATIO <case> <ours/peer>. Needs an X display: run it inside
// tests/desktop/desktop-session (bench/platform/run_platform_bench.sh does).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/x11_windows.h"
#include "platform/linux/xtest_keyboard.h"
// Last: Xlib's macros clash with our names.
#include "platform/linux/x11_includes.h"

namespace {

// Opened in main and closed there after the ratios print. MakeWindows creates the fifty windows
// and the sink on it, and Drain reads the sink's key events from its queue.
Display* g_display = nullptr;        // the bench's own windows live here
std::vector<Window> g_windows;
// Zero until MakeWindows creates it. Focus gives it the input focus before each playback
// benchmark.
Window g_sink = 0;                   // receives the typed keys

// Builds the scene that both listings walk: fifty mapped, overlapping windows, each 5 pixels
// further down and right, then a raised sink window for the keystroke benchmarks. It must run
// before the benchmarks start, since BM_WindowsList50 and BM_RawList50 count these windows.
void MakeWindows() {
  Atom net_name = XInternAtom(g_display, "_NET_WM_NAME", False);
  Atom utf8 = XInternAtom(g_display, "UTF8_STRING", False);
  for (int i = 0; i < 50; ++i) {
    Window w = XCreateSimpleWindow(g_display, DefaultRootWindow(g_display), i * 5, i * 5, 120, 60,
                                   0, 0, 0);
    std::string title = "Bench window " + std::to_string(i) + " ä€";
    // Format 8 makes the length a byte count. The multibyte characters at the end of the title
    // therefore count for more than one each.
    XChangeProperty(g_display, w, net_name, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    XMapWindow(g_display, w);
    g_windows.push_back(w);
  }
  g_sink = XCreateSimpleWindow(g_display, DefaultRootWindow(g_display), 0, 0, 200, 100, 0, 0, 0);
  XStoreName(g_display, g_sink, "Bench key sink");
  // KeyPressMask puts key presses into g_display's queue, where Drain counts them.
  // StructureNotifyMask also queues map and configure events, which Drain reads and drops.
  XSelectInput(g_display, g_sink, KeyPressMask | StructureNotifyMask);
  XMapRaised(g_display, g_sink);
  // XSync waits until the server has handled every request. The sleep then gives the window
  // manager time to take the new windows into its client list before any listing runs.
  XSync(g_display, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // managed by the WM
}

// The peer: the same EWMH reads without our filtering and conversions.
std::size_t RawList(Display* d) {
  // Reads the root's stacking list, up to 4096 entries. When that property is missing, it falls
  // back to the root's direct children from XQueryTree. It then counts the windows whose
  // _NET_WM_NAME holds at least one item, and returns only that count.
  Atom stacking = XInternAtom(d, "_NET_CLIENT_LIST_STACKING", False);
  Atom net_name = XInternAtom(d, "_NET_WM_NAME", False);
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long n = 0, after;
  unsigned char* data = nullptr;
  std::vector<Window> windows;
  if (XGetWindowProperty(d, DefaultRootWindow(d), stacking, 0, 4096, False, AnyPropertyType,
                         &type, &format, &n, &after, &data) == Success && data) {
    // With format 32, Xlib hands back each item as an unsigned long in memory, so the cast is
    // right even where long is 64 bits.
    auto* w = reinterpret_cast<unsigned long*>(data);
    windows.assign(w, w + n);
  } else {
    Window root, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
    windows.assign(children, children + count);
    if (children) XFree(children);
  }
  if (data) XFree(data);
  std::size_t titled = 0;
  // The stacking list runs from bottom to top, so walking it in reverse visits the topmost window
  // first.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    unsigned char* name = nullptr;
    // Asking for the UTF8_STRING type means a title stored under another type comes back with no
    // items and is not counted.
    if (XGetWindowProperty(d, *it, net_name, 0, 1024, False, utf8, &type, &format, &n, &after,
                           &name) == Success && name && n > 0) {
      ++titled;
    }
    if (name) XFree(name);
  }
  return titled;
}

// The windows counter keeps the size of the last List call. A run where the window manager had not
// yet listed the fifty windows shows a smaller number there.
void BM_WindowsList50(benchmark::State& state) {
  vtsk::X11Windows windows([](const std::string&) {});
  std::size_t n = 0;
  for (auto _ : state) n = windows.List().size();
  state.counters["windows"] = static_cast<double>(n);
}

// Opens a second connection of its own, which is closed when the loop ends.
void BM_RawList50(benchmark::State& state) {
  Display* d = XOpenDisplay(nullptr);
  std::size_t n = 0;
  for (auto _ : state) n = RawList(d);
  state.counters["windows"] = static_cast<double>(n);
  XCloseDisplay(d);
}

// Holds 54 characters, and 'T' is the only upper-case letter among them.
const std::u32string kText = U"The quick brown fox jumps over the lazy dog 0123456789";

// Waits until `count` key presses have reached the sink window.
void Drain(std::size_t count) {
  // Counts only KeyPress events and sleeps 200 µs whenever the queue is empty. After 10 seconds it
  // returns without reporting anything, so lost keys end the wait instead of hanging the run.
  std::size_t seen = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (seen < count && std::chrono::steady_clock::now() < deadline) {
    // Reads only events already queued, so XNextEvent never blocks here.
    while (XPending(g_display) && seen < count) {
      XEvent e;
      XNextEvent(g_display, &e);
      if (e.type == KeyPress) ++seen;
    }
    if (seen < count) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

void Focus() {
  // XSync makes sure the focus change has taken effect before the first key is sent.
  XSetInputFocus(g_display, g_sink, RevertToParent, CurrentTime);
  XSync(g_display, False);
}

// The entries are built once, outside the timing, with 0 as each entry's second field. A character
// the keyboard cannot map is played as code 0x20. Each iteration plays the whole text and then
// waits until every press has reached the sink.
void BM_PlaybackCharacters(benchmark::State& state) {
  vtsk::XTestKeyboard keyboard([](const std::string&) {});
  std::vector<vtsk::PlaybackEntry> entries;
  std::size_t presses = 0;
  for (char32_t c : kText) {
    auto code = keyboard.KeyForCharacter(c);
    entries.push_back({code.value_or(0x20), 0});
    // A shifted code adds a second press, because the Shift key's own KeyPress also reaches the
    // sink. If 'T' is the only shifted character, presses is 55.
    presses += 1 + ((code.value_or(0) & vtsk::kShiftBit) ? 1 : 0);
  }
  Focus();
  for (auto _ : state) {
    keyboard.Play(entries);
    Drain(presses);
  }
  // kIsRate divides the total by the run's time, giving characters per second at 54 characters per
  // iteration.
  state.counters["chars_per_s"] = benchmark::Counter(
      static_cast<double>(kText.size() * state.iterations()), benchmark::Counter::kIsRate);
}

// Maps each character straight to a keysym, which for these ASCII characters equals the code
// point. Only 'A' to 'Z' are sent with Shift, as their lower-case keysym; 'T', for example,
// becomes XK_a + 19, which is XK_t. XSync after each character costs one round trip per character.
void BM_RawXTestCharacters(benchmark::State& state) {
  Display* d = XOpenDisplay(nullptr);
  std::vector<std::pair<KeyCode, bool>> keys;
  std::size_t presses = 0;
  KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
  for (char32_t c : kText) {
    bool upper = c >= 'A' && c <= 'Z';
    KeySym sym = upper ? c - 'A' + XK_a : c;
    keys.emplace_back(XKeysymToKeycode(d, sym), upper);
    presses += upper ? 2 : 1;
  }
  Focus();
  for (auto _ : state) {
    for (auto [kc, upper] : keys) {
      if (upper) XTestFakeKeyEvent(d, shift, True, CurrentTime);
      XTestFakeKeyEvent(d, kc, True, CurrentTime);
      XTestFakeKeyEvent(d, kc, False, CurrentTime);
      if (upper) XTestFakeKeyEvent(d, shift, False, CurrentTime);
      XSync(d, False);
    }
    Drain(presses);
  }
  state.counters["chars_per_s"] = benchmark::Counter(
      static_cast<double>(kText.size() * state.iterations()), benchmark::Counter::kIsRate);
  XCloseDisplay(d);
}

// Most of the cost is waiting on the X server and on event delivery, so these benchmarks are timed
// and sized by wall-clock time.
BENCHMARK(BM_WindowsList50)->UseRealTime();
BENCHMARK(BM_RawList50)->UseRealTime();
BENCHMARK(BM_PlaybackCharacters)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawXTestCharacters)->Unit(benchmark::kMillisecond)->UseRealTime();

// Collects the times to print the ratios after the run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Keeps the wall-clock time under the name up to its first '/', so "BM_WindowsList50/real_time"
  // is stored as "BM_WindowsList50". Any later run with the same prefix, aggregates included,
  // overwrites the earlier entry.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      std::string name = r.benchmark_name();
      times_[name.substr(0, name.find('/'))] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Prints only when both names were recorded and the peer's time is positive. For example, 2.0 ms
  // against 1.0 ms prints 2.00.
  void Ratio(const char* name, const std::string& ours, const std::string& peer) {
    if (times_.count(ours) && times_.count(peer) && times_[peer] > 0) {
      std::printf("RATIO %s %.2f\n", name, times_[ours] / times_[peer]);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

// With no display set, or one that cannot be opened, main prints SKIP and exits with 0, so a
// machine without X still passes.
int main(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    std::printf("SKIP platform_bench: needs an X display (DISPLAY is not set); "
                "bench/platform/run_platform_bench.sh runs it in a private desktop\n");
    return 0;
  }
  g_display = XOpenDisplay(nullptr);
  if (g_display == nullptr) {
    std::printf("SKIP platform_bench: cannot open display %s\n", display);
    return 0;
  }
  MakeWindows();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Ratio("windows_list_50", "BM_WindowsList50", "BM_RawList50");
  reporter.Ratio("keystroke_playback", "BM_PlaybackCharacters", "BM_RawXTestCharacters");
  // Closing the connection also makes the server destroy the windows that MakeWindows created on
  // it.
  XCloseDisplay(g_display);
  return 0;
}
