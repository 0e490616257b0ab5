/*
 * Moves the program-output file aside by renaming it once it is over the limit, replacing any
 * earlier old copy as rename does. It then opens the file for appending with mode 0600, creating
 * it when missing.
 */
#include "app/cli/program_output.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vtsk::cli {

int OpenProgramOutput(const std::string& folder, std::string* error) {
  const std::string path = folder + "/" + kProgramOutputFile;
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > kProgramOutputLimit) {
    const std::string old = folder + "/" + kProgramOutputOld;
    std::rename(path.c_str(), old.c_str());   // on failure the file goes on growing
  }
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) *error = path + ": " + std::strerror(errno);
  return fd;
}

}  // namespace vtsk::cli
