#pragma once

#include <QByteArray>

#include <sstream>
#include <string>
#include <vector>

namespace vtsk::testing {

// What key_recorder wrote: one entry per key press.
struct Press {
  int key = 0;
  int mods = 0;
  std::string text;
};

constexpr int kQtShift = 0x02000000, kQtCtrl = 0x04000000, kQtAlt = 0x08000000;
constexpr int kQtReturn = 0x01000004, kQtF4 = 0x01000033, kQtF5 = 0x01000034;

inline std::vector<Press> ParsePresses(const std::string& record) {
  std::vector<Press> out;
  std::istringstream in(record);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind, hex;
    Press p;
    if (!(words >> kind >> p.key >> p.mods) || kind != "press") continue;
    words >> hex;
    p.text = QByteArray::fromHex(QByteArray::fromStdString(hex)).toStdString();
    out.push_back(p);
  }
  return out;
}

// The text typed, as an editor would show it (control characters and
// Ctrl/Alt combinations left out).
inline std::string TypedText(const std::vector<Press>& presses) {
  std::string s;
  for (const Press& p : presses) {
    if (!(p.mods & (kQtCtrl | kQtAlt)) && !p.text.empty() &&
        static_cast<unsigned char>(p.text[0]) >= 0x20) {
      s += p.text;
    }
  }
  return s;
}

}  // namespace vtsk::testing
