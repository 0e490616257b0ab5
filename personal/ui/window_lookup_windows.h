#pragma once

#include "shell/form/form_context.h"
#include "shell/form/form_declaration.h"
#include "shell/list/list_declaration.h"
#include "store/store.h"
#include "store/window_lookup.h"

class QWidget;

namespace vtsk {

class BrowseWindow;

// The window titles recorded by the window monitor: a list and its form,
// declared with the shared list and form machinery.

// "Update the WindowLookup File": title, date and time. A blank title is
// refused: such a row with no date would be hidden from the "By Date" order.
const FormSpec<WindowLookup>& UpdateWindowLookupSpec();

// "Browse the WindowLookup File": by title and by date, layout remembered.
// `store` and `context` must outlive the windows made from this declaration.
ListSpec BrowseWindowLookupSpec(Store& store, FormContext& context);

// Opens the list as a top-level window (shown; deletes itself when closed)
// and returns it. The About box calls this while window monitoring is on.
BrowseWindow* BrowseWindowLookup(Store& store, FormContext& context, QWidget* parent = nullptr);

}  // namespace vtsk
