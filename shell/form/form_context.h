#pragma once

#include <string>

#include "engine/date_picture.h"
#include "engine/time_picture.h"
#include "platform/dialogs.h"

namespace vtsk {

// What every list and form window is given: the boxes they show, how dates
// and times are written, and where positions are kept. One per program,
// passed in; windows keep a reference.
struct FormContext {
  Dialogs& dialogs;
  std::string position_file = "POSITION.INI";   // relative: the data folder
  std::string date_format = "@d3";              // the user's DateFormat setting
  DateLocale date_locale = DateLocale::Classic();
  TimeLocale time_locale = TimeLocale::Classic();
};

}  // namespace vtsk
