/*
 * Works out where the program keeps its data and its configuration, and turns INI file names into
 * full paths. ResolvePaths reads variables through an Environment callback, so a caller can pass
 * its own, and fills data_folder and config_folder; IniPath then puts WIN.INI and bare names in
 * the config folder and names with a folder part under the data folder.
 */
#include "settings/paths.h"

#include <cstdlib>
#include <filesystem>

namespace vtsk {
namespace {

// Only values starting with "/" count; an empty or relative value is treated as unset.
std::optional<std::string> Absolute(const Environment& env, std::string_view name) {
  std::optional<std::string> value = env(name);
  if (!value || value->empty() || value->front() != '/') return std::nullopt;
  return value;
}

// Trailing slashes go before one is added, except for a lone "/": Join("/a//", "b") gives "/a/b"
// and Join("/", "b") gives "/b".
std::string Join(std::string folder, std::string_view name) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder != "/") folder += '/';
  return folder + std::string(name);
}

std::string CurrentFolder() {
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  // When the current folder cannot be found, "." is used, and the joined path stays relative.
  return ec ? std::string(".") : here.string();
}

}  // namespace

Environment ProcessEnvironment() {
  return [](std::string_view name) -> std::optional<std::string> {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
}

Status ResolvePaths(const Environment& env, Paths* out) {
  const std::optional<std::string> home = Absolute(env, "HOME");
  auto need_home = [&](std::string_view variable) {
    return Status::Error(ErrorCode::kOther,
                         "Neither " + std::string(variable) +
                             " nor HOME is set; cannot tell where Vantaskel keeps its files");
  };

  // An empty VANTASKEL_HOME counts as unset; unlike the XDG variables, a relative value is
  // accepted.
  if (std::optional<std::string> own = env("VANTASKEL_HOME"); own && !own->empty()) {
    // Made absolute now: the program enters the data folder at start, and a
    // relative name would then point to a folder inside it.
    out->data_folder = own->front() == '/' ? *own : Join(CurrentFolder(), *own);
    while (out->data_folder.size() > 1 && out->data_folder.back() == '/') {
      out->data_folder.pop_back();
    }
  } else if (auto xdg = Absolute(env, "XDG_DATA_HOME")) {
    out->data_folder = Join(*xdg, "vantaskel");
  } else if (home) {
    // With HOME=/home/u this gives /home/u/.local/share/vantaskel.
    out->data_folder = Join(Join(*home, ".local/share"), "vantaskel");
  } else {
    // Returns before config_folder is set.
    return need_home("XDG_DATA_HOME");
  }

  if (auto xdg = Absolute(env, "XDG_CONFIG_HOME")) {
    out->config_folder = Join(*xdg, "vantaskel");
  } else if (home) {
    out->config_folder = Join(Join(*home, ".config"), "vantaskel");
  } else {
    return need_home("XDG_CONFIG_HOME");
  }
  return {};
}

// Backslashes become slashes first, so "sub\X.INI" and "sub/X.INI" resolve alike. With data folder
// /d, "./sub/X.INI" gives /d/sub/X.INI, while a bare "VTSK.INI" goes into the config folder.
std::string IniPath(const Paths& paths, std::string_view name) {
  if (name.empty()) return Join(paths.config_folder, "WIN.INI");
  std::string file(name);
  for (char& c : file) {
    if (c == '\\') c = '/';
  }
  if (file.find('/') == std::string::npos) return Join(paths.config_folder, file);
  if (file.front() == '/') return file;
  while (file.starts_with("./")) file.erase(0, 2);
  return Join(paths.data_folder, file);
}

}  // namespace vtsk
