/*
 * Declares the form and list for WindowLookup records on top of the shared form and list
 * machinery. The form spec is built once and handed out by reference, and every form the list
 * opens reuses it. The list has two pages over the main database, one ordered by title key and one
 * by date key. Both pages use the same cell formatters. These format dates and times with the
 * FormContext settings, so the texts shown, the column widths and the date locator all follow one
 * format.
 */
#include "personal/ui/window_lookup_windows.h"

#include <memory>

#include "shell/form/form_session.h"
#include "shell/form/form_window.h"
#include "shell/list/browse_window.h"
#include "shell/list/table_row_source.h"
#include "shell/list/widest_texts.h"

namespace vtsk {
namespace {

using W = WindowLookup;

FormSpec<W> MakeUpdateSpec() {
  FormSpec<W> spec;
  spec.procedure = "UpdateWindowLookup";
  spec.insert_caption = "Adding a WindowLookup Record";
  spec.change_caption = "Changing a WindowLookup Record";
  spec.ok_text = "&Ok";
  spec.fields = {
      TextInput<W>("Title", "&Title:", "WL:Title", W::kTitleWidth, &W::Title,
                   /*required=*/true),
      DateInput<W>("Date", "Date:", "WL:Date", &W::Date),
      TimeInput<W>("Time", "Time:", "WL:Time", &W::Time, "@t3"),
  };
  spec.keys = {{W::KeyTitle, "WL:KeyTitle", 0}};
  return spec;
}

// The cell order must match the column order (Title, Date, Time). The lambdas keep `context` by
// reference, so it must outlive every row source built from them.
std::vector<CellText<W>> Cells(FormContext& context) {
  return {
      [](const W& rec) { return rec.Title; },
      [&context](const W& rec) {
        return FormatDate(rec.Date, context.date_format, context.date_locale);
      },
      [&context](const W& rec) { return FormatTimePicture(rec.Time, 3, context.time_locale); },
  };
}

}  // namespace

const FormSpec<WindowLookup>& UpdateWindowLookupSpec() {
  // Built on the first call only; every later caller, each FormSession among them, gets the same
  // object.
  static const FormSpec<W> spec = MakeUpdateSpec();
  return spec;
}

ListSpec BrowseWindowLookupSpec(Store& store, FormContext& context) {
  ListSpec spec;
  spec.procedure = "BrowseWindowLookup";
  spec.caption = "Browse the WindowLookup File";
  // The time column is sized with picture 3, the same picture the time cell uses, so the widest
  // text fits.
  spec.columns = {{"Title", W::kTitleWidth},
                  {"Date", 12, false, WidestDateTexts(context)},
                  {"Time", 8, false, WidestTimeTexts(context, 3)}};
  spec.texts.insert = "&Add";
  spec.remember_layout = true;
  // Only the pointer is captured, so the page and form lambdas depend on `store` outliving them.
  Database* db = &store.Main();
  spec.pages = {
      {"WL:KeyTitle",
       [db, &context] {
         return std::make_unique<TableRowSource<W>>(*db, W::KeyTitle, Cells(context));
       }},
      {"By Date",
       [db, &context] {
         // The locator reads a date as the list writes it.
         auto locate = [&context](W& at, std::string_view text) {
           // If parsing fails, `at.Date` is left untouched rather than set to this 0.
           Date date = 0;
           // A date format with no picture code falls back to code 3.
           const int code = DateCodeOfPicture(context.date_format).value_or(3);
           if (ParseDatePicture(text, code, context.date_locale, &date).ok()) at.Date = date;
         };
         return std::make_unique<TableRowSource<W>>(*db, W::KeyDate, Cells(context), W{}, 0,
                                                    locate);
       }},
  };
  spec.make_form = [db, &context](QWidget* parent) {
    // Each form opened gets a fresh session, and the FormWindow takes ownership of it.
    auto logic = std::make_unique<FormSession<W>>(*db, UpdateWindowLookupSpec(), context);
    return new FormWindow(std::move(logic), context, parent);
  };
  return spec;
}

BrowseWindow* BrowseWindowLookup(Store& store, FormContext& context, QWidget* parent) {
  auto* window = new BrowseWindow(BrowseWindowLookupSpec(store, context), context, parent);
  // The caller gets the window already shown and does not own it.
  window->show();
  return window;
}

}  // namespace vtsk
