#include "script/ui/script_help_text.h"

#include <array>

namespace vtsk {
namespace {

struct Replacement {
  std::string_view from;
  std::string_view to;
};

// Plain text without Qt: the form's help box shows the result as it is.
constexpr std::array kReplacements = {
    Replacement{"using the standard Windows dialog", "using the standard file dialog"},
    // A program is started directly here, never through a document
    // association: a document needs the desktop's opener in front of it.
    Replacement{R"(If you're using Windows 95, you can also enter the name of a document (for example, "Brookvale Varorivir.URL").)",
                R"(To open a document, enter "xdg-open" followed by its name (for example, "xdg-open report.pdf").)"},
    Replacement{R"(Specify an executable file ("EXE") by name*)", R"(Specify an executable file by name*)"},
    Replacement{"(* - Requires KILLPROC.EXE.)", "(* - Requires KillProc.)"},
    Replacement{R"("*Notepad")", R"("*Text Editor")"},
    Replacement{R"("notepad.exe")", R"("gedit")"},
};

}  // namespace

std::string DesktopHelpText(std::string_view help) {
  std::string text(help);
  for (const Replacement& r : kReplacements) {
    for (std::size_t at = text.find(r.from); at != std::string::npos;
         at = text.find(r.from, at + r.to.size()))
      text.replace(at, r.from.size(), r.to);
  }
  return text;
}

}  // namespace vtsk
