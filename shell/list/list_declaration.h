#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/form/form_request.h"
#include "shell/list/command_states.h"
#include "shell/list/row_source.h"

class QWidget;

namespace vtsk {

class FormWindow;

struct ListColumn {
  std::string heading;
  int width = 10;            // characters, from the column's picture
  bool right_aligned = false;
  // Texts the column shows whole however wide the font draws them (the
  // widest of the dates, times or fixed values it holds); may be empty.
  std::vector<std::string> fits = {};
};

// One tab: a key order (maybe a range) over the table.
struct ListPage {
  std::string caption;
  std::function<std::unique_ptr<RowSource>()> source;
};

// Everything a list window declares. The commands open `make_form` (a new
// form window for one request, a child of the list) and refresh the list
// on the row the form leaves.
struct ListSpec {
  std::string procedure;          // position section: "BrowseWindowLookup"
  std::string caption;            // "Browse the WindowLookup File"
  std::vector<ListColumn> columns;
  std::vector<ListPage> pages;    // at least one
  AllowedRequests allowed;
  CommandTexts texts;
  bool remember_layout = false;   // column layout kept in POSITION.INI
  bool select_mode = false;       // a picker: "&Select" and "Cl&ose"
  std::function<FormWindow*(QWidget* parent)> make_form;   // empty: no form commands
};

}  // namespace vtsk
