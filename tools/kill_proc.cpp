// KillProc PATH: ends every process running that executable.
//
// PATH with a '/' is matched against /proc/PID/exe (and, for scripts run by
// an interpreter, against the script named on its command line); a bare name
// is matched against the command name and the executable's file name. Each
// match gets SIGTERM; whatever still runs after the grace period gets
// SIGKILL. The exit status is the number of processes ended (at most 255).
// The words of the command line are joined with blanks, so an unquoted path
// with blanks (as "Close Program" passes it) still names one file.
#include <dirent.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string ReadLink(const std::string& path) {
  char buf[PATH_MAX];
  ssize_t n = readlink(path.c_str(), buf, sizeof buf - 1);
  if (n <= 0) return "";
  std::string s(buf, static_cast<std::size_t>(n));
  const std::string deleted = " (deleted)";
  if (s.size() > deleted.size() && s.compare(s.size() - deleted.size(), deleted.size(), deleted) == 0) {
    s.resize(s.size() - deleted.size());
  }
  return s;
}

std::string RealPath(const std::string& path) {
  char* r = realpath(path.c_str(), nullptr);
  if (r == nullptr) return path;
  std::string s(r);
  std::free(r);
  return s;
}

std::string BaseName(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> CommandLine(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  std::vector<std::string> words;
  std::string word;
  while (std::getline(in, word, '\0')) words.push_back(word);
  return words;
}

std::string Comm(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string s;
  std::getline(in, s);
  return s;
}

// Gone, or a zombie waiting for its parent: either way it has ended.
bool Running(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return false;
  std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z' &&
         line[close + 2] != 'X';
}

bool Matches(pid_t pid, const std::string& target, bool by_path) {
  std::string exe = ReadLink("/proc/" + std::to_string(pid) + "/exe");
  if (by_path) {
    if (!exe.empty() && exe == target) return true;
    // A script: the interpreter is the executable, the script its first
    // argument that names an existing file.
    // A relative name is relative to that process's folder, not ours.
    const std::string cwd = "/proc/" + std::to_string(pid) + "/cwd/";
    auto words = CommandLine(pid);
    for (std::size_t i = 1; i < words.size() && i < 3; ++i) {
      const std::string& w = words[i];
      if (w.empty() || w[0] == '-') continue;
      if (RealPath(w[0] == '/' ? w : cwd + w) == target) return true;
    }
    return false;
  }
  if (!exe.empty() && BaseName(exe) == target) return true;
  // /proc/PID/comm holds at most 15 characters of the name (a script's
  // name, for one run through "#!"): a longer name is confirmed on the
  // command line, or another program sharing the first 15 would be ended.
  if (Comm(pid) != target.substr(0, 15)) return false;
  if (target.size() <= 15) return true;
  auto words = CommandLine(pid);
  for (std::size_t i = 0; i < words.size() && i < 2; ++i) {
    if (BaseName(words[i]) == target) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  int grace_ms = 3000;
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("--grace=", 0) == 0) {
      grace_ms = std::atoi(a.c_str() + 8);
    } else {
      words.push_back(a);
    }
  }
  if (words.empty()) {
    std::fprintf(stderr, "usage: KillProc [--grace=MS] PATH\n");
    return 0;
  }
  std::string target = words[0];
  for (std::size_t i = 1; i < words.size(); ++i) target += " " + words[i];
  bool by_path = target.find('/') != std::string::npos;
  if (by_path) target = RealPath(target);

  const pid_t self = getpid();
  const pid_t parent = getppid();
  std::vector<pid_t> victims;
  if (DIR* proc = opendir("/proc")) {
    while (dirent* e = readdir(proc)) {
      char* end = nullptr;
      long pid = std::strtol(e->d_name, &end, 10);
      if (*end != '\0' || pid <= 1 || pid == self || pid == parent) continue;
      if (Running(static_cast<pid_t>(pid)) && Matches(static_cast<pid_t>(pid), target, by_path)) {
        victims.push_back(static_cast<pid_t>(pid));
      }
    }
    closedir(proc);
  }
  for (pid_t pid : victims) kill(pid, SIGTERM);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(grace_ms);
  auto any_running = [&] {
    for (pid_t pid : victims) {
      if (Running(pid)) return true;
    }
    return false;
  };
  while (any_running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  for (pid_t pid : victims) {
    if (Running(pid)) kill(pid, SIGKILL);
  }
  int ended = 0;
  for (pid_t pid : victims) {
    for (int i = 0; i < 100 && Running(pid); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!Running(pid)) ++ended;
  }
  return ended > 255 ? 255 : ended;
}
