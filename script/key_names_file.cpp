#include "script/key_names_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "script/key_names.h"

namespace vtsk {
namespace {

void AppendNames(std::string& out, std::span<const KeyName> names) {
  char line[64];
  for (const KeyName& k : names) {
    const std::string bracketed = "[" + k.name + "]";
    std::snprintf(line, sizeof line, "%-24s 0x%03X\n", bracketed.c_str(), k.code);
    out += line;
  }
}

}  // namespace

std::string KeyNamesText() {
  std::string out =
      "Vantaskel key names for \"Send Keystrokes\"\n"
      "\n"
      "Write a key name in square brackets, for example [AltB], [Enter] or\n"
      "[CtrlShiftF5]. Letter case does not matter. A name that is not listed\n"
      "here is typed as text; write [[ to type a \"[\" (as in [[x] for \"[x\").\n"
      "The number after each name is its key code (0x100 Shift, 0x200 Ctrl,\n"
      "0x400 Alt, plus the key).\n"
      "\n"
      "Keys without a modifier\n"
      "-----------------------\n";
  AppendNames(out, UnmodifiedKeyNames());
  out +=
      "\n"
      "Keys with Shift, Ctrl, Alt, CtrlShift, CtrlAlt or AltShift\n"
      "----------------------------------------------------------\n";
  AppendNames(out, ModifiedKeyNames());
  return out;
}

Status WriteKeyNamesFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file)
    return Status::Error(ErrorCode::kOther,
                         "Cannot write " + path + ": " + std::strerror(errno), errno);
  const std::string text = KeyNamesText();
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed)
    return Status::Error(ErrorCode::kOther, "Cannot write " + path + ": " + std::strerror(errno),
                         errno);
  return {};
}

}  // namespace vtsk
