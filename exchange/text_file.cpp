#include "exchange/text_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "script/text_fields.h"

namespace vtsk {

Status ReadTextLines(const std::string& path, std::vector<std::string>* lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    const int error = errno;
    return Status::Error(error == ENOENT ? ErrorCode::kFileNotFound : ErrorCode::kOther,
                         std::strerror(error), error);
  }
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines->push_back(CutToWidth(line, kViewedLineWidth));
  }
  if (in.bad()) return Status::Error(ErrorCode::kOther, std::strerror(errno), errno);
  return {};
}

MessageBoxRequest FileLoadError(const std::string& name, const std::string& error) {
  return {name + " File Load Error.  Error: " + error + ".", "File Load Error",
          DialogIcon::kExclamation, kButtonOk, kButtonOk};
}

MessageBoxRequest EmptyFileError() {
  return {"The file you've requested contains no text.", "File Load Error",
          DialogIcon::kExclamation, kButtonOk, kButtonOk};
}

}  // namespace vtsk
