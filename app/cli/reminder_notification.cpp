/*
 * Helpers for desktop reminder notifications. One detects a session bus from the environment; the
 * other starts the VTMsg companion with the reminder's title and text. The notifier returns an
 * empty string on success, otherwise the reason.
 */
#include "app/cli/reminder_notification.h"

#include <sys/stat.h>

#include <cstdlib>

#include "platform/linux/child_start.h"

namespace vtsk::cli {

bool SessionBusPresent() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
    return true;
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return false;
  struct stat st;
  // Without an explicit bus address, a socket named bus in the runtime folder counts as a bus
  // being present.
  return stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

std::string NotifyThroughCompanion(const Reminder& reminder, int output_fd) {
  int classic = 0;
  const std::string program = ResolveExecutable("VTMsg", "", &classic);
  if (program.empty()) return "VTMsg not found (error code " + std::to_string(classic) + ")";
  // VTMsg refuses an empty text: the title stands in for a reminder without one.
  const std::string text = reminder.text.empty() ? reminder.title : reminder.text;
  ChildRequest request{program, {program, "--title", reminder.title, text}, "", 0, true};
  request.output_fd = output_fd;
  ChildResult result;
  if (Status s = StartChild(request, &result); !s.ok()) return s.text();
  return "";
}

}  // namespace vtsk::cli
