#pragma once

#include <string_view>

#include "platform/dialogs.h"
#include "platform/status.h"
#include "store/table.h"

namespace vtsk {

// Who asks for an update: an edit form shows the other station's values
// after a changed-by-another-station failure, and its message says so.
// kFormUnshown behaves as kForm but shows no box for a failed write (the
// transaction, the rollback and the re-read are the same): the form asks
// its own question, so that one failure gives one box. A refusal by a
// restricting relation is still shown, as it is the only box of that
// failure (see RefusedByRelation).
enum class UpdateCaller { kOther, kForm, kFormUnshown };

// Whether `status` is a refusal by a restricting relation, whose message
// the relational helpers have already shown.
bool RefusedByRelation(const Status& status);

// Removes the row last read by `table`, keeping the five relations:
//   Schedule  -> its Scripting and Link rows are removed with it;
//   Contact   -> its Link rows are removed with it;
//   Categories, ContactCategories -> refused while a Schedule / Contact row
//                uses the value ("Referential Integrity Delete Error").
// Runs in one transaction with the 2-second time-out (or inside the
// caller's); any failure rolls everything back and is shown through
// `dialogs`. Tables without relations are simply removed.
template <class R>
Status RelationalDelete(Table<R>& table, Dialogs& dialogs,
                        UpdateCaller caller = UpdateCaller::kOther);

// Writes the buffer back over the row last read, keeping the relations when
// the linking field changed: Scripting and Link rows follow a new SCH:ID,
// Link rows a new C_:ClientID; a changed category name still in use is
// refused, the buffer's field reset to the stored value
// ("Referential Integrity Update Error"). A row changed by another station
// is read again into the buffer after the message. `cause` completes the
// message of any other failure ("... Probable Cause: " + cause + ".").
template <class R>
Status RelationalUpdate(Table<R>& table, Dialogs& dialogs, std::string_view cause,
                        UpdateCaller caller = UpdateCaller::kOther);

}  // namespace vtsk
