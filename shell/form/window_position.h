#pragma once

#include <string>
#include <string_view>

class QWidget;

namespace vtsk {

// The window side of saved positions (settings/positions.h has the rules).
// `file` is POSITION.INI's path; `procedure` the window's section. Both read
// and write the whole file through the program's INI reader; a file that
// cannot be read or written changes nothing and is not reported.

// Call after the window is built and before it is first shown.
void RestorePosition(QWidget& window, const std::string& file, std::string_view procedure,
                     bool resizable);
// Call as the window closes. Reads the normal-state rectangle (kept while
// the window is maximised); writes nothing for a minimised window.
void SavePosition(QWidget& window, const std::string& file, std::string_view procedure);

}  // namespace vtsk
