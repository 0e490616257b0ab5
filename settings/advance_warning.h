#pragma once

#include <cstdint>

namespace vtsk {

// Section "Warning" of VTSK.INI: when its entry "Active" is not blank,
// accepting a task's next date fills the advance warning `days` days and
// `hundredths` hundredths of a second earlier. Read by the settings
// (ReadAdvanceWarningDefaults) and applied by the task editor
// (FillAdvanceWarning); kept here so both sides share one type.
struct AdvanceWarningDefaults {
  bool active = false;          // the entry "Active" is not blank
  std::int32_t days = 0;        // "Date"
  std::int32_t hundredths = 0;  // "Time"
  friend bool operator==(const AdvanceWarningDefaults&,
                         const AdvanceWarningDefaults&) = default;
};

}  // namespace vtsk
