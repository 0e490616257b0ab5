#include "platform/linux/child_start.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace vtsk {
namespace {

// Records the child writes to the pipe before exec; exec closes the pipe.
struct ChildReport {
  int kind;   // kNiceRefused, kFailed or kPid
  int value;  // errno for kFailed, the PID for kPid
};
constexpr int kNiceRefused = 1;
constexpr int kFailed = 2;
constexpr int kPid = 3;

void Report(int fd, int kind, int value) {
  ChildReport r{kind, value};
  ssize_t ignored = write(fd, &r, sizeof r);
  (void)ignored;
}

// Marks every descriptor from `first` on close-on-exec (async-signal-safe).
void CloseOnExecFrom(int first) {
  if (close_range(static_cast<unsigned>(first), ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
  // Kernels before 5.11: one call per possible descriptor.
  rlimit limit{};
  rlim_t last = 65536;
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < last) last = limit.rlim_cur;
  for (rlim_t fd = static_cast<rlim_t>(first); fd < last; ++fd) {
    int flags = fcntl(static_cast<int>(fd), F_GETFD);
    if (flags >= 0) fcntl(static_cast<int>(fd), F_SETFD, flags | FD_CLOEXEC);
  }
}

// Only async-signal-safe calls from here on: the parent may have threads.
[[noreturn]] void RunChild(const ChildRequest& request, char* const* argv, int report_fd) {
  // Dispositions first, then the mask: a signal pending here must not run
  // one of the parent's handlers. An ignored signal would survive exec
  // (a program started in the background ignores SIGINT; an ignored SIGTERM
  // would make Terminate() useless), so every one goes back to its default.
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sig != SIGKILL && sig != SIGSTOP) sigaction(sig, &default_action, nullptr);
  }
  sigset_t all;
  sigemptyset(&all);
  sigprocmask(SIG_SETMASK, &all, nullptr);
  if (request.output_fd >= 0) {
    const int null_fd = open("/dev/null", O_RDONLY);
    if (null_fd >= 0) {
      dup2(null_fd, STDIN_FILENO);
      if (null_fd != STDIN_FILENO) close(null_fd);
    }
    dup2(request.output_fd, STDOUT_FILENO);
    dup2(request.output_fd, STDERR_FILENO);
  }
  if (request.own_session) setsid();
  // Descriptors that a library opened without close-on-exec (the X
  // connection, a pipe) would otherwise stay open in the program for its
  // whole life. Standard input, output and error are kept.
  CloseOnExecFrom(3);
  if (!request.folder.empty() && chdir(request.folder.c_str()) != 0) {
    Report(report_fd, kFailed, errno == ENOENT ? ENOTDIR : errno);
    _exit(127);
  }
  if (request.nice != 0 && setpriority(PRIO_PROCESS, 0, request.nice) != 0) {
    Report(report_fd, kNiceRefused, errno);
  }
  execv(request.executable.c_str(), argv);
  Report(report_fd, kFailed, errno);
  _exit(127);
}

}  // namespace

int ClassicErrorFromErrno(int err) {
  switch (err) {
    case ENOENT: return kErrorFileNotFound;
    case ENOTDIR: return kErrorPathNotFound;
    case EACCES: case EPERM: case EISDIR: return kErrorAccessDenied;
    case ENOMEM: case E2BIG: case EAGAIN: return kErrorOutOfMemory;
    case ENOEXEC: return kErrorBadFormat;
    default: return kErrorFileNotFound;
  }
}

std::string ResolveExecutable(const std::string& word, const std::string& folder,
                              int* classic_error) {
  auto check = [&](const std::string& path) -> int {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
      if (errno == ENOENT) {
        // A missing folder on the way is "path not found", a missing last
        // component "file not found".
        std::string parent = path.substr(0, path.find_last_of('/'));
        struct stat pst;
        if (!parent.empty() && stat(parent.c_str(), &pst) != 0) return kErrorPathNotFound;
      }
      return ClassicErrorFromErrno(errno);
    }
    if (S_ISDIR(st.st_mode) || access(path.c_str(), X_OK) != 0) return kErrorAccessDenied;
    return 0;
  };
  if (word.empty()) {
    *classic_error = kErrorFileNotFound;
    return "";
  }
  if (word.find('/') != std::string::npos) {
    std::string path = word;
    if (word[0] != '/' && !folder.empty()) path = folder + "/" + word;
    int err = check(path);
    if (err != 0) {
      *classic_error = err;
      return "";
    }
    return path;
  }
  const char* env = std::getenv("PATH");
  std::string search = env && *env ? env : "/usr/local/bin:/usr/bin:/bin";
  int first_error = kErrorFileNotFound;
  std::size_t start = 0;
  while (start <= search.size()) {
    std::size_t end = search.find(':', start);
    if (end == std::string::npos) end = search.size();
    // An empty PATH entry means the current folder.
    std::string path = end > start ? search.substr(start, end - start) : std::string(1, '.');
    path += '/';
    path += word;
    int err = check(path);
    if (err == 0) return path;
    if (err == kErrorAccessDenied) first_error = err;
    start = end + 1;
  }
  *classic_error = first_error;
  return "";
}

Status StartChild(const ChildRequest& request, ChildResult* result) {
  std::vector<char*> argv;
  for (const std::string& a : request.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    return Status::Error(ErrorCode::kOther, std::strerror(errno), kErrorOutOfMemory);
  }
  pid_t pid = fork();
  if (pid < 0) {
    int err = errno;
    close(fds[0]);
    close(fds[1]);
    return Status::Error(ErrorCode::kOther, std::strerror(err), ClassicErrorFromErrno(err));
  }
  if (pid == 0) {
    close(fds[0]);
    if (request.detached) {
      // A new session, and the program reparented to init so that nobody
      // has to reap it.
      setsid();
      pid_t grandchild = fork();
      if (grandchild < 0) {
        Report(fds[1], kFailed, errno);
        _exit(127);
      }
      if (grandchild > 0) {
        Report(fds[1], kPid, grandchild);
        _exit(0);
      }
    }
    RunChild(request, argv.data(), fds[1]);
  }
  close(fds[1]);

  ChildResult out;
  out.pid = pid;
  int failure = 0;
  ChildReport r;
  for (;;) {
    ssize_t n = read(fds[0], &r, sizeof r);
    if (n < 0 && errno == EINTR) continue;
    if (n != static_cast<ssize_t>(sizeof r)) break;  // closed by exec (or by exit)
    if (r.kind == kNiceRefused) out.nice_refused = true;
    if (r.kind == kFailed) failure = r.value;
    if (r.kind == kPid) out.pid = r.value;
  }
  close(fds[0]);
  if (request.detached) {
    int ignored;
    while (waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
    }
  }
  if (failure != 0) {
    if (!request.detached) {
      int ignored;
      while (waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
      }
    }
    int classic = ClassicErrorFromErrno(failure);
    return Status::Error(classic == kErrorFileNotFound ? ErrorCode::kNotFound : ErrorCode::kOther,
                         "cannot start " + request.executable + ": " + std::strerror(failure),
                         classic);
  }
  *result = out;
  return {};
}

}  // namespace vtsk
