// Measures the desktop program beside the peer on a private X desktop:
//   start  median time from exec to the tray icon docked, interleaved runs
//   idle   CPU time over an idle minute (ours), resident memory (PSS) after
//          10 s (ours and the peer)
// Prints "RATIO name value" lines.
#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Passed to posix_spawn, so each child gets this process's environment, DISPLAY included.
extern char** environ;

namespace {

// Windows come and go while the tree is walked: a vanished window is no
// error here.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

using Clock = std::chrono::steady_clock;

// posix_spawn does not search PATH, so the first argument must be a path. A spawn that fails
// returns 0.
pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : 0;
}

// Gives the process up to about five seconds (500 polls of 10 ms) to exit after SIGTERM, then
// kills it and waits without a limit.
void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 500; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
}

// Reads the window's _NET_WM_PID, or 0 when it is absent or not a single 32-bit item. Xlib hands
// format-32 data back as longs, so the value is read as a long.
long PidOf(Display* d, Window w) {
  static const Atom atom = XInternAtom(d, "_NET_WM_PID", False);
  Atom type;
  int format;
  unsigned long n, after;
  unsigned char* data = nullptr;
  long value = 0;
  if (XGetWindowProperty(d, w, atom, 0, 1, False, AnyPropertyType, &type, &format, &n, &after,
                         &data) == Success && data && n == 1 && format == 32) {
    value = *reinterpret_cast<long*>(data);
  }
  if (data) XFree(data);
  return value;
}

// A viewable icon-sized window of `pid` (docked in the tray).
bool Docked(Display* d, Window from, long pid) {
  // Depth-first over the whole tree below `from`: a matching child ends the search, and any other
  // child has its own children searched. Icon-sized means viewable, wider than 1 pixel, and at
  // most 64 pixels on each side.
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, from, &root, &parent, &children, &n)) return false;
  bool found = false;
  for (unsigned i = 0; i < n && !found; ++i) {
    XWindowAttributes a;
    if (PidOf(d, children[i]) == pid && XGetWindowAttributes(d, children[i], &a) &&
        a.map_state == IsViewable && a.width > 1 && a.width <= 64 && a.height <= 64) {
      found = true;
    } else {
      found = Docked(d, children[i], pid);
    }
  }
  if (children) XFree(children);
  return found;
}

// Milliseconds from exec to the docked icon; -1 after 30 s without.
double TimeToDock(Display* d, const std::vector<std::string>& command, pid_t* out) {
  // The clock starts before the spawn, so the time includes the exec. The tree is polled every
  // half millisecond.
  const auto start = Clock::now();
  const pid_t pid = Spawn(command);
  *out = pid;
  while (Clock::now() - start < std::chrono::seconds(30)) {
    if (Docked(d, DefaultRootWindow(d), pid)) {
      return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return -1;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  // Takes the upper middle value for an even count, and 0 when there are no runs.
  return v.empty() ? 0 : v[v.size() / 2];
}

long PssKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  for (std::string line; std::getline(in, line);) {
    // The number after "Pss:", in kB; -1 when the file or the line is missing.
    if (line.rfind("Pss:", 0) == 0) return std::atol(line.c_str() + 4);
  }
  return -1;
}

double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Fields are counted from the last ')' because the command name in parentheses may contain
  // blanks. The text after ") " starts at field 3, so fields 14 and 15 are utime and stime, in
  // clock ticks.
  const auto close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string f;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> f; ++i) {
    if (i == 14) utime = std::atol(f.c_str());
    if (i == 15) stime = std::atol(f.c_str());
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: desktop_bench_driver VANTASKEL PEER VTSK.TPS [runs] [idle-seconds]\n");
    return 2;
  }
  const std::vector<std::string> ours = {argv[1]};
  const std::vector<std::string> peer = {argv[2], argv[3]};
  // Nine runs and a 60-second idle span unless given.
  const int runs = argc > 4 ? std::atoi(argv[4]) : 9;
  const int idle_seconds = argc > 5 ? std::atoi(argv[5]) : 60;
  Display* d = XOpenDisplay(nullptr);
  XSetErrorHandler(IgnoreXErrors);
  if (d == nullptr) {
    std::fprintf(stderr, "desktop_bench_driver: no display\n");
    return 1;
  }

  std::vector<double> our_times, peer_times;
  // Alternating the two programs within each run spreads any drift of the machine over both.
  for (int i = 0; i < runs; ++i) {
    pid_t pid = 0;
    const double a = TimeToDock(d, ours, &pid);
    // Each program is stopped before the next starts, so only one icon is docked at a time.
    Stop(pid);
    const double b = TimeToDock(d, peer, &pid);
    Stop(pid);
    if (a < 0 || b < 0) {
      std::fprintf(stderr, "desktop_bench_driver: an icon never docked (ours %.0f, peer %.0f)\n", a, b);
      return 1;
    }
    our_times.push_back(a);
    peer_times.push_back(b);
  }
  std::printf("start to docked tray icon, median of %d: ours %.1f ms, peer %.1f ms\n", runs,
              Median(our_times), Median(peer_times));
  // A value below 1 means ours docked faster.
  std::printf("RATIO desktop_start_100k %.4f\n", Median(our_times) / Median(peer_times));

  pid_t our_pid = 0, peer_pid = 0;
  // For the memory figures both programs run at once; their dock times are ignored.
  TimeToDock(d, ours, &our_pid);
  TimeToDock(d, peer, &peer_pid);
  std::this_thread::sleep_for(std::chrono::seconds(10));
  const long our_pss = PssKb(our_pid), peer_pss = PssKb(peer_pid);
  std::printf("PSS after 10 s: ours %ld kB, peer %ld kB\n", our_pss, peer_pss);
  std::printf("RATIO desktop_idle_rss %.4f\n", static_cast<double>(our_pss) / peer_pss);
  // The peer is stopped before the idle span, which measures only ours.
  Stop(peer_pid);

  const double cpu_before = CpuSeconds(our_pid);
  const auto wall_before = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(idle_seconds));
  // CPU seconds over wall seconds gives the share of one core used while idle: 0.06 s over 60 s
  // gives 0.001.
  const double cpu = CpuSeconds(our_pid) - cpu_before;
  const double wall = std::chrono::duration<double>(Clock::now() - wall_before).count();
  std::printf("idle CPU over %.0f s: %.3f s\n", wall, cpu);
  std::printf("RATIO desktop_idle_cpu %.5f\n", cpu / wall);
  Stop(our_pid);
  XCloseDisplay(d);
  return 0;
}
