#pragma once

#include <string>
#include <utility>

namespace vtsk {

// The error conditions callers test. Store operations use all of them;
// platform operations use kNone, kNotFound and kOther (with the platform's
// own error number in `detail`).
enum class ErrorCode {
  kNone = 0,
  kNoMoreRows,
  kNotFound,
  kDuplicateKey,
  kChangedByAnotherStation,
  kFileNotFound,
  kOther,
};

// The result of an operation: success, or a code with the text shown in
// messages. Nothing is thrown across units; callers test this value.
class Status {
 public:
  Status() = default;  // success
  static Status Error(ErrorCode code, std::string text, int detail = 0) {
    return Status(code, std::move(text), detail);
  }
  bool ok() const { return code_ == ErrorCode::kNone; }
  ErrorCode code() const { return code_; }
  const std::string& text() const { return text_; }
  // A number that qualifies the code: the SQLite result code of a store
  // error, the errno or classic error number of a platform error; 0 if none.
  int detail() const { return detail_; }

 private:
  Status(ErrorCode code, std::string text, int detail)
      : code_(code), text_(std::move(text)), detail_(detail) {}
  ErrorCode code_ = ErrorCode::kNone;
  std::string text_;
  int detail_ = 0;
};

}  // namespace vtsk
