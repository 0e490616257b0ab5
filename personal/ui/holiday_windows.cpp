#include "personal/ui/holiday_windows.h"

#include <memory>

#include "engine/calendar.h"
#include "shell/form/form_session.h"
#include "shell/form/form_window.h"
#include "shell/list/browse_window.h"
#include "shell/list/table_row_source.h"

namespace vtsk {
namespace {

using H = Holidays;

// "Repeat Annually": a check box, shown and read as "1"/"0".
FormField<H> AnnualInput() {
  FormField<H> field;
  field.name = "Annual";
  field.label = "Repeat Annually";
  field.field_label = "HOL:Annual";
  field.kind = InputKind::kCheck;
  field.show = [](const H& rec, const FormContext&) {
    return std::string(rec.Annual ? "1" : "0");
  };
  field.read = [](H& rec, std::string_view text,
                  const FormContext&) -> std::optional<MessageBoxRequest> {
    rec.Annual = text == "1";
    return std::nullopt;
  };
  return field;
}

FormSpec<H> MakeUpdateSpec() {
  FormSpec<H> spec;
  spec.procedure = "UpdateHolidays";
  spec.insert_caption = "Adding a Holiday";
  spec.change_caption = "Changing a Holiday";
  spec.ok_text = "&Ok";
  FormField<H> date = DateInput<H>("HolidayDate", "&Holiday Date:", "HOL:HolidayDate",
                                   &H::HolidayDate, "@d3");
  date.check = [](const H& rec) -> std::optional<MessageBoxRequest> {
    if (IsValidDate(rec.HolidayDate)) return std::nullopt;
    return MakeStandardMessage(StandardMessage::kValueRequired, "HOL:HolidayDate");
  };
  spec.fields = {
      std::move(date),
      TextInput<H>("Holiday", "&Holiday:", "HOL:Holiday", H::kHolidayWidth, &H::Holiday),
      AnnualInput(),
  };
  spec.keys = {{H::KeyHolidayDate, "HOL:KeyHolidayDate", 0}};
  return spec;
}

std::vector<CellText<H>> Cells(FormContext& context) {
  return {
      [&context](const H& rec) {
        return FormatDate(rec.HolidayDate, context.date_format, context.date_locale);
      },
      [](const H& rec) { return rec.Holiday; },
      [](const H& rec) { return std::string(rec.Annual ? "1" : "0"); },
  };
}

}  // namespace

const FormSpec<Holidays>& UpdateHolidaysSpec() {
  static const FormSpec<H> spec = MakeUpdateSpec();
  return spec;
}

ListSpec BrowseHolidaysSpec(Store& store, FormContext& context) {
  ListSpec spec;
  spec.procedure = "BrowseHolidays";
  spec.caption = "Browse Holidays";
  spec.columns = {{"Holiday Date", 14}, {"Holiday", H::kHolidayWidth}, {"", 1, true}};
  spec.texts.insert = "&Insert";
  Database* db = &store.Main();
  spec.pages = {
      {"HOL:KeyHolidayDate",
       [db, &context] {
         auto locate = [&context](H& at, std::string_view text) {
           Date date = 0;
           const int code = DateCodeOfPicture(context.date_format).value_or(3);
           if (ParseDatePicture(text, code, context.date_locale, &date).ok()) at.HolidayDate = date;
         };
         return std::make_unique<TableRowSource<H>>(*db, H::KeyHolidayDate, Cells(context), H{},
                                                    0, locate);
       }},
  };
  spec.make_form = [db, &context](QWidget* parent) {
    auto logic = std::make_unique<FormSession<H>>(*db, UpdateHolidaysSpec(), context);
    return new FormWindow(std::move(logic), context, parent);
  };
  return spec;
}

BrowseWindow* BrowseHolidays(Store& store, FormContext& context, QWidget* parent) {
  auto* window = new BrowseWindow(BrowseHolidaysSpec(store, context), context, parent);
  window->show();
  return window;
}

}  // namespace vtsk
