#pragma once

#include <string>

#include "platform/dialogs.h"
#include "platform/file_dialogs.h"
#include "platform/windows.h"
#include "script/script_exchange_dialogs.h"
#include "store/database.h"

namespace vtsk {

class ReportPrinter;

// What the script list and the item form are given. One per program, made
// by whoever builds the windows; every reference must outlive the windows.
struct ScriptWindowContext {
  Database& db;                     // the file holding Schedule and Scripting
  Dialogs& dialogs;
  FileDialogs& files;
  Windows& windows;                 // the titles the window drop-downs offer
  ReportPrinter& printer;           // the program's one printer
  ScriptExchangeMemory& exchange;   // the file last chosen for export/import
  std::string position_file = "POSITION.INI";
  std::string keys_folder;          // where KEYCODES.TXT is; "" = current folder
};

}  // namespace vtsk
