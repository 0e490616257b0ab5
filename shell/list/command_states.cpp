/*
 * Decides which list commands are enabled from permission, row presence and picker mode, and
 * writes them as a '|'-separated menu text in the order Select, Insert, Edit, Delete.
 */
#include "shell/list/command_states.h"

namespace vtsk {

CommandState CommandStates(bool has_rows, const AllowedRequests& allowed, bool select_mode) {
  CommandState state;
  state.insert = allowed.insert;
  state.change = has_rows && allowed.change;
  state.remove = has_rows && allowed.remove;
  state.select = has_rows && select_mode;
  return state;
}

std::string CommandMenuText(const CommandTexts& texts, const CommandState& state,
                            const AllowedRequests& allowed, bool select_mode) {
  std::string menu;
  auto add = [&menu](const std::string& text, bool enabled) {
    if (!menu.empty()) menu += '|';
    // For example, Insert enabled with Edit and Delete disabled gives "&Insert|~&Edit|~&Delete".
    if (!enabled) menu += '~';
    menu += text;
  };
  if (select_mode) add(texts.select, state.select);
  if (allowed.insert) add(texts.insert, state.insert);
  if (allowed.change) add(texts.change, state.change);
  if (allowed.remove) add(texts.remove, state.remove);
  return menu;
}

}  // namespace vtsk
