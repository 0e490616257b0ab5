#include "personal/ui/holiday_windows.h"

#include <memory>

#include "engine/calendar.h"
#include "engine/task_changes.h"
#include "shell/form/form_logic.h"
#include "shell/form/form_session.h"
#include "shell/form/form_window.h"
#include "shell/list/browse_window.h"
#include "shell/list/table_row_source.h"
#include "shell/list/widest_texts.h"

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

// The holiday form, after which the tasks that skip holidays follow the
// list: a holiday added, moved or removed re-applies the exceptions of the
// tasks on the dates concerned. The form's own write has been committed by
// then; the follow-up runs in its own transaction, and a failure is shown
// once it has ended.
class HolidayFormLogic final : public FormLogic {
 public:
  HolidayFormLogic(std::unique_ptr<FormLogic> form, Database& db, const Clock& clock,
                   Dialogs& dialogs)
      : form_(std::move(form)), db_(db), clock_(clock), dialogs_(dialogs) {}

  std::string Procedure() const override { return form_->Procedure(); }
  std::vector<InputDescription> Inputs() const override { return form_->Inputs(); }
  std::string OkText() const override { return form_->OkText(); }
  std::string CancelText() const override { return form_->CancelText(); }
  bool Resizable() const override { return form_->Resizable(); }
  bool Open(Request request, std::int64_t pointer) override {
    request_ = request;
    before_ = request == Request::kInsert ? 0 : DateAt(pointer);
    const bool shown = form_->Open(request, pointer);
    if (!shown && request == Request::kDelete && form_->GetResponse() == Response::kCompleted) {
      Follow(0, before_);
    }
    return shown;
  }
  std::string Caption() const override { return form_->Caption(); }
  bool ReadOnly() const override { return form_->ReadOnly(); }
  std::vector<std::string> Texts() const override { return form_->Texts(); }
  FormStep Ok(const std::vector<std::string>& texts) override {
    const FormStep step = form_->Ok(texts);
    const bool writes = request_ == Request::kInsert || request_ == Request::kChange;
    if (writes && step.kind != FormStep::kStay && form_->GetResponse() == Response::kCompleted) {
      const Date after = DateAt(form_->Pointer());
      Follow(after, request_ == Request::kChange ? before_ : 0);
      before_ = 0;   // "another": the next insert starts afresh
    }
    return step;
  }
  FormStep Cancel(const std::vector<std::string>& texts) override { return form_->Cancel(texts); }
  std::optional<std::string> Recall(int index) const override { return form_->Recall(index); }
  Response GetResponse() const override { return form_->GetResponse(); }
  std::int64_t Pointer() const override { return form_->Pointer(); }

 private:
  Date DateAt(std::int64_t pointer) {
    if (pointer == 0) return 0;
    Table<H> holidays(db_);
    return holidays.Reget(pointer).ok() ? holidays.rec.HolidayDate : 0;
  }
  void Follow(Date added, Date removed) {
    if (added == 0 && removed == 0) return;
    Table<Schedule> schedule(db_);
    Table<H> holidays(db_);
    const ExceptionContext context{holidays, db_, clock_, dialogs_};
    constexpr int kLockWaitSeconds = 2;
    if (Status s = HolidaysChanged(schedule, context, added, removed, kLockWaitSeconds); !s.ok()) {
      dialogs_.Show({"The tasks that skip holidays could not be moved for this change: " +
                         s.text() + ".",
                     "Holidays", DialogIcon::kExclamation, kButtonOk, kButtonOk});
    }
  }

  std::unique_ptr<FormLogic> form_;
  Database& db_;
  const Clock& clock_;
  Dialogs& dialogs_;
  Request request_ = Request::kView;
  Date before_ = 0;
};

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

ListSpec BrowseHolidaysSpec(Store& store, FormContext& context, const Clock& clock) {
  ListSpec spec;
  spec.procedure = "BrowseHolidays";
  spec.caption = "Browse Holidays";
  spec.columns = {{"Holiday Date", 14, false, WidestDateTexts(context)},
                  {"Holiday", H::kHolidayWidth},
                  {"", 1, true}};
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
  spec.make_form = [db, &context, &clock](QWidget* parent) {
    auto logic = std::make_unique<HolidayFormLogic>(
        std::make_unique<FormSession<H>>(*db, UpdateHolidaysSpec(), context), *db, clock,
        context.dialogs);
    return new FormWindow(std::move(logic), context, parent);
  };
  return spec;
}

BrowseWindow* BrowseHolidays(Store& store, FormContext& context, const Clock& clock,
                             QWidget* parent) {
  auto* window = new BrowseWindow(BrowseHolidaysSpec(store, context, clock), context, parent);
  window->show();
  return window;
}

}  // namespace vtsk
