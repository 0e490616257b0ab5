#pragma once

#include <string>
#include <vector>

#include "shell/form/form_context.h"

namespace vtsk {

// Texts that between them are as wide as any the context writes, for the
// columns that must show every value whole (ListColumn::fits): a date in
// every month and on every weekday, late in the month and the century, and
// a time before and after noon with two-digit hours and minutes.
std::vector<std::string> WidestDateTexts(const FormContext& context);
std::vector<std::string> WidestTimeTexts(const FormContext& context, int picture);

}  // namespace vtsk
