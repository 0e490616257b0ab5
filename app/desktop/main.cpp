// vantaskel: the desktop program.
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/program/autostart.h"
#include "settings/paths.h"
#include "shell/desktop_program.h"
#include "shell/frame_bus.h"
#include "shell/stop_signals.h"

namespace {

std::string OwnFolder() {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  std::string path(self, static_cast<std::size_t>(n));
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool IsFolder(const std::string& path) { return !path.empty() && access(path.c_str(), X_OK) == 0; }

// The manual: $VANTASKEL_MANUAL, else installed beside the program
// (../share/vantaskel/manual), else the source tree it was built from.
std::string ManualFolder(const std::string& own_folder) {
  if (const char* env = std::getenv("VANTASKEL_MANUAL"); env && IsFolder(env)) return env;
  const std::string installed = own_folder + "/../share/vantaskel/manual";
  if (IsFolder(installed)) return installed;
  if (IsFolder(VTSK_SOURCE_MANUAL)) return VTSK_SOURCE_MANUAL;
  return {};
}

void Report(const std::string& line) { std::fprintf(stderr, "vantaskel: %s\n", line.c_str()); }

}  // namespace

int main(int argc, char** argv) {
  // Before any thread exists: the stop signals are read from a descriptor.
  vtsk::BlockStopSignals();
  // Window automation needs X11: on a Wayland desktop with XWayland the
  // program runs as an X client.
  const char* display = std::getenv("DISPLAY");
  if (std::getenv("QT_QPA_PLATFORM") == nullptr && display != nullptr && *display != '\0') {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  }
  // Script items start the companion programs (KillProc, VTMsg) by name.
  const std::string own_folder = OwnFolder();
  if (!own_folder.empty()) {
    const char* path = std::getenv("PATH");
    const std::string value = path && *path ? own_folder + ":" + path : own_folder;
    setenv("PATH", value.c_str(), 1);
  }

  // vantaskel --autostart on|off: start (or no longer start) at log-in.
  if (argc == 3 && std::string(argv[1]) == "--autostart") {
    const std::string choice = argv[2];
    vtsk::Paths paths;
    if (vtsk::Status s = vtsk::ResolvePaths(vtsk::ProcessEnvironment(), &paths); !s.ok()) {
      Report(s.text());
      return 1;
    }
    if (choice != "on" && choice != "off") {
      Report("--autostart takes on or off");
      return 2;
    }
    const std::string program = own_folder.empty() ? "vantaskel" : own_folder + "/vantaskel";
    if (vtsk::Status s = vtsk::SetAutostart(paths, program, choice == "on"); !s.ok()) {
      Report(s.text());
      return 1;
    }
    std::printf("Autostart %s: %s\n", choice.c_str(), vtsk::AutostartEntryPath(paths).c_str());
    return 0;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vantaskel"));
  QApplication::setApplicationDisplayName(QStringLiteral("Vantaskel"));
  QApplication::setDesktopFileName(QStringLiteral("vantaskel"));
  QApplication::setQuitOnLastWindowClosed(false);

  vtsk::DesktopSetup setup;
  if (vtsk::Status s = vtsk::ResolvePaths(vtsk::ProcessEnvironment(), &setup.paths); !s.ok()) {
    Report(s.text());
    return 1;
  }
  setup.manual_folder = ManualFolder(own_folder);
  setup.report = Report;
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    Report("no X11 display: script steps that find windows, send keystrokes or close "
           "windows cannot run and are logged as skipped");
  }

  // A frame already open on this folder and desktop is brought to the
  // front instead of starting a second one.
  vtsk::DesktopProgram* running = nullptr;
  vtsk::FrameBus bus([&running] {
    if (running != nullptr) running->RestoreFromTray();
  });
  const QString bus_name = vtsk::FrameBusName(setup.paths.data_folder);
  if (bus.ClaimName(bus_name) == vtsk::FrameBus::Claim::kRunningElsewhere) {
    if (vtsk::FrameBus::RaiseOwner(bus_name)) return 0;
    Report("the Vantaskel window of this data folder does not answer; starting another");
  }

  vtsk::DesktopProgram program(std::move(setup));
  running = &program;
  QObject::connect(&program, &vtsk::DesktopProgram::finished, &app, &QCoreApplication::quit,
                   Qt::QueuedConnection);
  if (vtsk::Status s = program.Open(); !s.ok()) {
    Report(s.text());
    return 1;
  }
  const int code = QApplication::exec();
  program.Close();
  return code;
}
