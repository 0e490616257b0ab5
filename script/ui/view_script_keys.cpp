#include "script/ui/view_script_keys.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "exchange/text_file.h"
#include "exchange/ui/text_viewer.h"
#include "script/key_names_file.h"

namespace vtsk {

TextViewer* ViewScriptKeys(const std::string& folder, Dialogs& dialogs, ReportPrinter& printer,
                           QWidget* parent) {
  const std::string path = folder.empty() ? kKeyCodesFile : folder + "/" + kKeyCodesFile;
  std::error_code ignored;
  if (!std::filesystem::exists(path, ignored)) {
    if (Status s = WriteKeyNamesFile(path); !s.ok()) {
      dialogs.Show(FileLoadError(kKeyCodesFile, s.text()));
      return nullptr;
    }
  }
  std::vector<std::string> lines;
  if (Status s = ReadTextLines(path, &lines); !s.ok()) {
    dialogs.Show(FileLoadError(kKeyCodesFile, s.text()));
    return nullptr;
  }
  if (lines.empty()) {
    dialogs.Show(EmptyFileError());
    return nullptr;
  }
  auto* viewer = new TextViewer(QStringLiteral("List of Key Abbreviations"), std::move(lines),
                                dialogs, printer, parent);
  viewer->setObjectName(QStringLiteral("ViewScriptKeys"));
  viewer->show();
  return viewer;
}

}  // namespace vtsk
