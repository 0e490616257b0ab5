#include "platform/linux/posix_shell.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/linux/child_start.h"
#include "platform/linux/command_line.h"

namespace vtsk {
namespace {

std::string Trimmed(const std::string& s) {
  std::size_t begin = s.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  std::size_t end = s.find_last_not_of(" \t");
  return s.substr(begin, end - begin + 1);
}

bool LooksLikeUrl(const std::string& s) {
  std::size_t colon = s.find(':');
  if (colon == std::string::npos || colon < 2) return false;  // "C:" is no scheme
  for (std::size_t i = 0; i < colon; ++i) {
    char c = s[i];
    bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

bool LooksLikeProgram(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[4] = {};
  in.read(head, 4);
  return (in.gcount() >= 2 && head[0] == '#' && head[1] == '!') ||
         (in.gcount() == 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' &&
          head[3] == 'F');
}

// Waits for a child for at most `ms` milliseconds; -1 when it is still
// running (it is then left to run, and a thread of its own reaps it when it
// ends: otherwise it would stay a zombie for as long as we run).
void ReapWhenEnded(pid_t pid) {
  std::thread([pid] {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

int WaitFor(pid_t pid, int ms) {
  int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (fd >= 0) {
    pollfd p{fd, POLLIN, 0};
    int r;
    do {
      r = poll(&p, 1, ms);
    } while (r < 0 && errno == EINTR);
    close(fd);
    if (r == 0) {
      ReapWhenEnded(pid);
      return -1;
    }
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    if (r < 0 && errno != EINTR) return 128;
    if (std::chrono::steady_clock::now() > deadline) {
      ReapWhenEnded(pid);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::string HowItEnded(int status) {
  if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    const char* name = strsignal(sig);
    return "killed by signal " + std::to_string(sig) + (name ? std::string(" (") + name + ")" : "");
  }
  return "ended";
}

}  // namespace

// Shared with the waiting threads, which may outlive the shell.
struct PosixShell::EndState {
  std::mutex mutex;
  EndSink sink;
};

PosixShell::PosixShell(LogSink log, int opener_wait_ms)
    : log_(std::move(log)), opener_wait_ms_(opener_wait_ms),
      end_(std::make_shared<EndState>()) {}

PosixShell::~PosixShell() {
  std::lock_guard<std::mutex> lock(end_->mutex);
  end_->sink = nullptr;
}

void PosixShell::set_program_end(EndSink sink) {
  std::lock_guard<std::mutex> lock(end_->mutex);
  end_->sink = std::move(sink);
}

int PosixShell::StartProgram(const std::string& executable, const std::string& parameters,
                             const std::string& folder) {
  std::string error;
  auto args = SplitCommandLine(parameters, &error);
  if (!args) {
    if (log_) log_("cannot start " + executable + ": parameters: " + error);
    return kErrorFileNotFound;
  }
  bool watched;
  {
    std::lock_guard<std::mutex> lock(end_->mutex);
    watched = static_cast<bool>(end_->sink);
  }
  ChildRequest request{executable, {executable}, folder, 0, !watched};
  request.argv.insert(request.argv.end(), args->begin(), args->end());
  request.output_fd = output_fd_;
  request.own_session = watched;
  ChildResult result;
  Status status = StartChild(request, &result);
  if (!status.ok()) return status.detail();
  if (watched) {
    std::thread([end = end_, pid = result.pid, executable] {
      int child_status = 0;
      pid_t r;
      while ((r = waitpid(pid, &child_status, 0)) < 0 && errno == EINTR) {
      }
      if (r != pid) return;
      std::lock_guard<std::mutex> lock(end->mutex);
      if (end->sink) end->sink(executable, HowItEnded(child_status));
    }).detach();
  }
  return kSuccess;
}

int PosixShell::OpenDocument(const std::string& target, const std::string& folder,
                             bool is_url) {
  int missing = 0;
  std::string gio = ResolveExecutable("gio", "", &missing);
  if (gio.empty()) {
    std::string xdg = ResolveExecutable("xdg-open", "", &missing);
    if (xdg.empty()) return kErrorNoAssociation;
    // Without a desktop environment xdg-open waits for the handler: never
    // wait for it.
    ChildRequest request{xdg, {xdg, target}, folder, 0, true};
    ChildResult result;
    return StartChild(request, &result).ok() ? kSuccess : kErrorNoAssociation;
  }
  ChildRequest request{gio, {gio, "open", target}, folder, 0, false};
  ChildResult result;
  Status status = StartChild(request, &result);
  if (!status.ok()) return kErrorNoAssociation;
  int exit_code = WaitFor(result.pid, opener_wait_ms_);
  if (exit_code == -1) return kSuccess;  // still handing over: it did not fail
  if (exit_code == 0) return kSuccess;
  struct stat st;
  if (!is_url && stat(target.c_str(), &st) != 0) return kErrorFileNotFound;
  return kErrorNoAssociation;
}

int PosixShell::Open(const std::string& file_in, const std::string& parameters,
                     const std::string& folder_in) {
  const std::string file = Trimmed(file_in);
  const std::string folder = Trimmed(folder_in);
  if (file.empty()) return kErrorFileNotFound;
  struct stat st;
  if (!folder.empty() && (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) {
    return kErrorPathNotFound;
  }
  // A bare name is looked for in the folder first, then (programs only) on PATH.
  std::string path = file;
  if (file[0] != '/' && !folder.empty()) path = folder + "/" + file;
  // "notes:v2.txt" that exists is a file, not a URL of the scheme "notes".
  if (file[0] != '/' && LooksLikeUrl(file) && lstat(path.c_str(), &st) != 0) {
    return OpenDocument(file, folder, true);
  }
  if (stat(path.c_str(), &st) != 0) {
    int err = errno;
    if (file.find('/') == std::string::npos) {
      int classic = 0;
      std::string found = ResolveExecutable(file, "", &classic);
      if (!found.empty()) return StartProgram(found, parameters, folder);
      return classic;
    }
    if (err == ENOENT) {
      std::string parent = path.substr(0, path.find_last_of('/'));
      struct stat pst;
      if (!parent.empty() && stat(parent.c_str(), &pst) != 0) return kErrorPathNotFound;
    }
    return ClassicErrorFromErrno(err);
  }
  if (S_ISREG(st.st_mode)) {
    // Start the program by an absolute path: the child changes folder first.
    std::string absolute = path;
    if (absolute[0] != '/') {
      char* cwd = getcwd(nullptr, 0);
      if (cwd) absolute = std::string(cwd) + "/" + path;
      free(cwd);
    }
    if (access(path.c_str(), X_OK) == 0) return StartProgram(absolute, parameters, folder);
    if (LooksLikeProgram(path)) return kErrorAccessDenied;
    return OpenDocument(absolute, folder, false);
  }
  return OpenDocument(path, folder, false);  // a folder opens in the file manager
}

}  // namespace vtsk
