#pragma once

#include "platform/clock.h"
#include "shell/form/form_context.h"
#include "shell/form/form_declaration.h"
#include "shell/list/list_declaration.h"
#include "store/holidays.h"
#include "store/store.h"

class QWidget;

namespace vtsk {

class BrowseWindow;

// The holidays that tasks may skip or shift around: a list and its form,
// declared with the shared list and form machinery.

// "Update the Holidays File": date, name and "Repeat Annually". A holiday
// needs a date between 1801 and 2099: a row without one is dated 0, which
// no exception ever matches and the list would show blank.
const FormSpec<Holidays>& UpdateHolidaysSpec();

// "Browse Holidays", in date order. `store` and `context` must outlive the
// windows made from this declaration. A saved or deleted holiday moves the tasks that
// skip holidays off it or back (`clock`: today for those rules).
ListSpec BrowseHolidaysSpec(Store& store, FormContext& context, const Clock& clock);

// Opens the list as a top-level window (shown; deletes itself when closed)
// and returns it. "Define Holidays..." calls this.
BrowseWindow* BrowseHolidays(Store& store, FormContext& context, const Clock& clock,
                             QWidget* parent = nullptr);

}  // namespace vtsk
