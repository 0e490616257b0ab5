#pragma once

#include <string>

#include "shell/form/form_request.h"

namespace vtsk {

// Which list commands apply now. Insert needs only permission; Edit and
// Delete need a highlighted row; Select (pickers) needs a row.
struct CommandState {
  bool insert = false;
  bool change = false;
  bool remove = false;
  bool select = false;
  friend bool operator==(const CommandState&, const CommandState&) = default;
};

CommandState CommandStates(bool has_rows, const AllowedRequests& allowed, bool select_mode);

// The command texts of a list.
struct CommandTexts {
  std::string insert = "&Insert";
  std::string change = "&Edit";
  std::string remove = "&Delete";
  std::string select = "&Select";
  std::string close = "Cl&ose";
};

// The commands as a menu text ("&Add|~&Edit|~&Delete"): disabled ones with
// "~" in front; commands the list does not offer at all are left out.
std::string CommandMenuText(const CommandTexts& texts, const CommandState& state,
                            const AllowedRequests& allowed, bool select_mode);

}  // namespace vtsk
