#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_dialogs.h"

namespace vtsk {

// Records every dialog asked for and answers at once from a script of
// answers (a path, or nothing for Cancel); with the script used up it
// answers Cancel.
class FakeFileDialogs final : public FileDialogs {
 public:
  struct Asked {
    bool save = false;
    FileDialogRequest request;
    bool confirm_overwrite = false;
  };

  void Open(const FileDialogRequest& request, FileChosen done) override {
    asked.push_back({false, request, false});
    done(Next());
  }
  void Save(const FileDialogRequest& request, bool confirm_overwrite,
            FileChosen done) override {
    asked.push_back({true, request, confirm_overwrite});
    done(Next());
  }

  std::vector<Asked> asked;
  std::deque<std::optional<std::string>> answers;

 private:
  std::optional<std::string> Next() {
    if (answers.empty()) return std::nullopt;
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

}  // namespace vtsk
