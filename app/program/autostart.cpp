/*
 * Creates and removes the log-in autostart desktop entry. AutostartEntryPath places the entry in
 * an autostart folder beside the config folder. AutostartEntryText builds the entry around a
 * quoted Exec line. SetAutostart writes the entry through a temporary file renamed over it, or
 * unlinks it, and AutostartIsOn only checks that the file exists.
 */
#include "app/program/autostart.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/program/program_store.h"

namespace vtsk {

namespace {

// Desktop entry Exec values quote arguments containing blanks and escape
// the characters the desktop entry format reserves.
std::string QuoteExec(const std::string& program) {
  // A path with no blank or reserved character is used as it is.
  if (program.find_first_of(" \t\"`$\\") == std::string::npos) return program;
  std::string quoted = "\"";
  for (char c : program) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::string AutostartEntryPath(const Paths& paths) {
  std::string base = paths.config_folder;
  const auto slash = base.rfind('/');
  // Takes the parent of the config folder: "/home/u/.config/vantaskel" gives
  // "/home/u/.config/autostart/vantaskel.desktop". A folder with no slash gives ".".
  base = slash == std::string::npos ? std::string(".") : base.substr(0, slash);
  return base + "/autostart/vantaskel.desktop";
}

std::string AutostartEntryText(const std::string& program) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Vantaskel\n"
         "Comment=Scheduler, reminders and window automation\n"
         "Exec=" + QuoteExec(program) + "\n"
         "Icon=vantaskel\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

Status SetAutostart(const Paths& paths, const std::string& program, bool on) {
  const std::string path = AutostartEntryPath(paths);
  if (!on) {
    // An entry that is already missing (ENOENT) counts as removed.
    if (unlink(path.c_str()) != 0 && errno != ENOENT) {
      return Status::Error(ErrorCode::kOther, "cannot remove " + path + ": " + std::strerror(errno));
    }
    return {};
  }
  // Creates the autostart folder when it is missing.
  if (Status s = MakeDataFolder(path.substr(0, path.rfind('/'))); !s.ok()) return s;
  const std::string text = AutostartEntryText(program);
  // Writes "<entry>.new" first, then renames it over the entry, so a reader sees either the old
  // entry or the whole new one.
  const std::string temp = path + ".new";
  std::FILE* f = std::fopen(temp.c_str(), "w");
  if (f == nullptr) {
    return Status::Error(ErrorCode::kOther, "cannot write " + temp + ": " + std::strerror(errno));
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (std::fclose(f) != 0 || !written || std::rename(temp.c_str(), path.c_str()) != 0) {
    // errno is captured before remove can change it.
    const std::string why = std::strerror(errno);
    std::remove(temp.c_str());
    return Status::Error(ErrorCode::kOther, "cannot write " + path + ": " + why);
  }
  return {};
}

bool AutostartIsOn(const Paths& paths) {
  return access(AutostartEntryPath(paths).c_str(), F_OK) == 0;
}

}  // namespace vtsk
