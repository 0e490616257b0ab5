#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/form/form_request.h"

namespace vtsk {

// What a form window shows of one input.
struct InputDescription {
  std::string name;
  std::string label;
  int kind = 0;      // InputKind
  int width = 0;
};

// What the form asks the window to do after OK or Cancel.
struct FormStep {
  enum Kind { kStay, kClose, kAnother } kind = kStay;
  int focus = -1;               // the input that gets the focus, -1 none
  bool select = false;          // select its whole text (a duplicate key)
  bool reload = false;          // the record changed: show its values again
};

// The window-independent half of a form: the session over one record. The
// window reads and writes input texts in window order and calls these; every
// box is shown from here, through the context's Dialogs.
class FormLogic {
 public:
  virtual ~FormLogic() = default;
  virtual std::string Procedure() const = 0;
  virtual std::vector<InputDescription> Inputs() const = 0;
  virtual std::string OkText() const = 0;
  virtual std::string CancelText() const = 0;
  virtual bool Resizable() const = 0;

  // Starts the request. False when the window is not to be shown: a request
  // the form does not allow (after its "Invalid Request" box), a record that
  // cannot be read, or a delete (asked and done here). Response() then holds
  // the answer.
  virtual bool Open(Request request, std::int64_t pointer) = 0;
  virtual std::string Caption() const = 0;
  virtual bool ReadOnly() const = 0;
  virtual std::vector<std::string> Texts() const = 0;   // of the record, per input
  virtual FormStep Ok(const std::vector<std::string>& texts) = 0;
  virtual FormStep Cancel(const std::vector<std::string>& texts) = 0;
  // The value input `index` had before the last failed or successful save
  // (Ctrl+'); nothing when there is none.
  virtual std::optional<std::string> Recall(int index) const = 0;
  virtual Response GetResponse() const = 0;
  // The row the form leaves (added, changed), 0 when none.
  virtual std::int64_t Pointer() const = 0;
};

}  // namespace vtsk
