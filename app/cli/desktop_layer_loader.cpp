/*
 * Finds the desktop module from the running program's own path and tries the two candidate files
 * in order. It returns the layer made by the first module whose entry function resolves. NoSound
 * reports the missing sound once through its sink.
 */
#include "app/cli/desktop_layer_loader.h"

#include <dlfcn.h>
#include <unistd.h>

namespace vtsk::cli {
namespace {

std::string OwnFolder() {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  // When the link cannot be read, the current folder is used instead.
  if (n <= 0) return ".";
  std::string path(self, static_cast<std::size_t>(n));
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

DesktopLayer* LoadDesktopLayer(const LogSink& log, bool use_display, std::string* why_not) {
  const std::string folder = OwnFolder();
  // Each failed candidate overwrites this reason, so the last existing candidate's failure is
  // returned; if neither file exists, the not-found text remains.
  std::string error = "vtsk-desktop.so not found";
  for (const std::string& candidate :
       {folder + "/vtsk-desktop.so", folder + "/" VTSK_DESKTOP_LAYER_DIR "/vtsk-desktop.so"}) {
    if (access(candidate.c_str(), F_OK) != 0) continue;
    void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* text = dlerror();
      error = text ? text : "cannot load " + candidate;
      continue;
    }
    auto open = reinterpret_cast<OpenDesktopLayerFunction>(dlsym(module, kOpenDesktopLayerSymbol));
    if (open == nullptr) {
      error = candidate + " has no " + kOpenDesktopLayerSymbol;
      continue;
    }
    return open(&log, use_display);
  }
  *why_not = error;
  return nullptr;
}

void NoSound::Report() {
  if (reported_) return;
  reported_ = true;
  if (report_) report_("no sound: " + why_);
}

}  // namespace vtsk::cli
