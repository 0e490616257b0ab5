#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/status.h"

namespace vtsk {

// Classic error numbers the callers show ("Error Code 2").
inline constexpr int kErrorFileNotFound = 2;
inline constexpr int kErrorPathNotFound = 3;
inline constexpr int kErrorAccessDenied = 5;
inline constexpr int kErrorOutOfMemory = 8;
inline constexpr int kErrorBadFormat = 11;
inline constexpr int kErrorNoAssociation = 31;

// Maps an errno from exec, chdir or stat to the classic number.
int ClassicErrorFromErrno(int err);

// Finds the executable a program word names: a word with a '/' is taken as
// a path (relative ones against `folder`, or the current folder when empty);
// a bare word is looked up on PATH. On failure returns "" and sets
// `classic_error` (2 missing, 3 a folder on the way missing, 5 not
// executable or a folder).
std::string ResolveExecutable(const std::string& word, const std::string& folder,
                              int* classic_error);

struct ChildRequest {
  std::string executable;          // resolved path (see ResolveExecutable)
  std::vector<std::string> argv;   // argv[0] included
  std::string folder;              // working folder; empty: the caller's
  int nice = 0;                    // 0 keeps the caller's level
  bool detached = false;           // new session, reparented to init, never waited for
  // Standard output and error of the program, standard input then from
  // /dev/null; -1 keeps the caller's three.
  int output_fd = -1;
  bool own_session = false;        // a new session without detaching: the caller reaps it
};

struct ChildResult {
  pid_t pid = 0;                   // the program's PID (the grandchild when detached)
  bool nice_refused = false;       // the nice level could not be set; it runs at the caller's
};

// fork + exec, never through a shell. Reports exec and chdir failures
// synchronously (through a close-on-exec pipe) as kNotFound/kOther with the
// classic number in detail(). A non-detached child must be reaped by the
// caller (waitpid).
Status StartChild(const ChildRequest& request, ChildResult* result);

}  // namespace vtsk
