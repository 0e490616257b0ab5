#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/form/form_logic.h"
#include "shell/form/form_declaration.h"
#include "shell/messages/standard_warning.h"
#include "store/relations.h"
#include "store/table.h"

namespace vtsk {

// The form session over table R, as every form runs it:
//   request allowed? -> caption -> a copy of the record;
//   OK: read and check every input in window order (the first failure shows
//       its box and keeps the focus; nothing is written), then insert
//       (duplicate and insert errors name the key) or, only when something
//       differs from the copy, the relational update with the retry question;
//   delete: "Confirm Delete" -> relational delete -> retry question;
//   Cancel: the "Update Cancelled" questions when the form asks them.
// The form owns its Table handle: the version read when it opened is what
// the update checks, so another station's write in between is caught.
template <class R>
class FormSession final : public FormLogic {
 public:
  FormSession(Database& db, const FormSpec<R>& spec, FormContext& context)
      : table_(db), spec_(spec), context_(context) {}

  std::string Procedure() const override { return spec_.procedure; }
  std::vector<InputDescription> Inputs() const override {
    std::vector<InputDescription> inputs;
    for (const FormField<R>& field : spec_.fields)
      inputs.push_back({field.name, field.label, static_cast<int>(field.kind), field.width});
    return inputs;
  }
  std::string OkText() const override { return spec_.ok_text; }
  std::string CancelText() const override { return spec_.cancel_text; }
  bool Resizable() const override { return spec_.resizable; }

  bool Open(Request request, std::int64_t pointer) override {
    request_ = request;
    response_ = Response::kCancelled;
    const auto refused = [&]() -> std::optional<StandardMessage> {
      switch (request) {
        case Request::kInsert:
          if (!spec_.allowed.insert) return StandardMessage::kInsertNotAllowed;
          break;
        case Request::kChange:
          if (!spec_.allowed.change) return StandardMessage::kChangeNotAllowed;
          break;
        case Request::kDelete:
          if (!spec_.allowed.remove) return StandardMessage::kDeleteNotAllowed;
          break;
        case Request::kView:
          break;
      }
      return std::nullopt;
    }();
    if (refused) {
      StandardWarning(context_.dialogs, *refused);
      return false;
    }
    if (request == Request::kInsert) {
      StartInsert();
      return true;
    }
    if (Status s = table_.Reget(pointer); !s.ok()) {
      StandardWarning(context_.dialogs, StandardMessage::kRecordRetrieval,
                      ErrorTextOf(s.text(), s.detail()), LayoutOf<R>().shape.label);
      return false;
    }
    original_ = table_.rec;
    pointer_at_open_ = pointer;
    if (request == Request::kDelete) {
      Delete();
      return false;
    }
    return true;
  }

  std::string Caption() const override {
    switch (request_) {
      case Request::kInsert: return spec_.insert_caption;
      case Request::kView:
        return spec_.view_caption.empty() ? spec_.change_caption : spec_.view_caption;
      default: return spec_.change_caption;
    }
  }
  bool ReadOnly() const override { return request_ == Request::kView; }

  std::vector<std::string> Texts() const override {
    std::vector<std::string> texts;
    for (const FormField<R>& field : spec_.fields) texts.push_back(field.show(table_.rec, context_));
    return texts;
  }

  FormStep Ok(const std::vector<std::string>& texts) override {
    if (request_ == Request::kView) return Close(Response::kCompleted);
    R edited = table_.rec;
    if (FormStep step; !ReadInputs(texts, edited, &step)) return step;
    if (request_ == Request::kInsert) return Insert(edited);
    return Change(edited);
  }

  FormStep Cancel(const std::vector<std::string>& texts) override {
    if (!spec_.ask_cancel || request_ == Request::kView) return Close(Response::kCancelled);
    R edited = table_.rec;
    bool changed = true;
    if (ReadQuietly(texts, edited)) changed = !(edited == original_);
    if (!changed) {
      if (StandardWarning(context_.dialogs, StandardMessage::kCancelAsked) == kButtonYes)
        return Close(Response::kCancelled);
      return {};
    }
    switch (StandardWarning(context_.dialogs, StandardMessage::kUnsavedChanges)) {
      case kButtonYes: return Ok(texts);
      case kButtonNo: return Close(Response::kCancelled);
      default: return {};
    }
  }

  std::optional<std::string> Recall(int index) const override {
    if (!recall_ || index < 0 || index >= static_cast<int>(spec_.fields.size())) return std::nullopt;
    return spec_.fields[index].show(*recall_, context_);
  }
  Response GetResponse() const override { return response_; }
  std::int64_t Pointer() const override { return table_.Pointer(); }

  // For tests and the window: the record as the form holds it.
  const R& Record() const { return table_.rec; }

 private:
  void StartInsert() {
    table_.Clear();
    if (spec_.prime) spec_.prime(table_.rec);
    original_ = table_.rec;
  }

  FormStep Close(Response response) {
    response_ = response;
    FormStep step;
    step.kind = FormStep::kClose;
    return step;
  }

  static FormStep Focus(int field, bool select = false) {
    FormStep step;
    step.focus = field;
    step.select = select;
    return step;
  }

  // Reads every input into `rec`, then checks every field, in window order.
  bool ReadInputs(const std::vector<std::string>& texts, R& rec, FormStep* step) {
    const int n = static_cast<int>(spec_.fields.size());
    for (int i = 0; i < n && i < static_cast<int>(texts.size()); ++i) {
      if (auto box = spec_.fields[i].read(rec, texts[i], context_)) {
        context_.dialogs.Show(*box);
        *step = Focus(i);
        return false;
      }
    }
    for (int i = 0; i < n; ++i) {
      if (!spec_.fields[i].check) continue;
      if (auto box = spec_.fields[i].check(rec)) {
        context_.dialogs.Show(*box);
        *step = Focus(i);
        return false;
      }
    }
    return true;
  }

  bool ReadQuietly(const std::vector<std::string>& texts, R& rec) {
    for (std::size_t i = 0; i < spec_.fields.size() && i < texts.size(); ++i)
      if (spec_.fields[i].read(rec, texts[i], context_)) return false;
    return true;
  }

  // The first unique key the record would repeat, shown; its field focused.
  std::optional<FormStep> Duplicate() {
    for (const FormKey<R>& key : spec_.keys) {
      if (!table_.Duplicate(key.key)) continue;
      StandardWarning(context_.dialogs, StandardMessage::kDuplicateKey, key.key_text);
      return Focus(key.field, true);
    }
    return std::nullopt;
  }

  FormStep Insert(const R& edited) {
    table_.rec = edited;
    if (auto step = Duplicate()) return *step;
    if (Status s = table_.Add(); !s.ok()) {
      if (s.code() == ErrorCode::kDuplicateKey && !spec_.keys.empty()) {
        StandardWarning(context_.dialogs, StandardMessage::kDuplicateKey,
                        spec_.keys.front().key_text);
        return Focus(spec_.keys.front().field, true);
      }
      StandardWarning(context_.dialogs, StandardMessage::kInsertFailed,
                      ErrorTextOf(s.text(), s.detail()));
      return Focus(0);
    }
    recall_ = table_.rec;
    response_ = Response::kCompleted;
    if (spec_.ask_record_added &&
        StandardWarning(context_.dialogs, StandardMessage::kRecordAdded) == kButtonYes) {
      StartInsert();
      FormStep step;
      step.kind = FormStep::kAnother;
      step.focus = 0;
      step.reload = true;
      return step;
    }
    return Close(Response::kCompleted);
  }

  FormStep Change(const R& edited) {
    if (edited == original_) return Close(Response::kCompleted);   // nothing to write
    table_.rec = edited;
    if (auto step = Duplicate()) return *step;
    while (true) {
      table_.rec = edited;
      const Status s =
          RelationalUpdate(table_, context_.dialogs, spec_.update_cause, UpdateCaller::kFormUnshown);
      if (s.ok()) {
        recall_ = table_.rec;
        original_ = table_.rec;
        return Close(Response::kCompleted);
      }
      if (s.code() == ErrorCode::kChangedByAnotherStation) {
        // The buffer holds the other station's values now; the user's own
        // come back with Ctrl+'.
        context_.dialogs.Message(
            "This record was changed by another station. Those changes will now be displayed. "
            "Use the Ditto Button or Ctrl+' to recall your changes.",
            "Record Was Not Updated");
        recall_ = edited;
        if (Table<R> stored(table_.database()); !stored.Reget(pointer_at_open_).ok()) {
          // Removed by the other station: there is nothing to show, and an
          // unchanged OK must not pass for a save. The form keeps the
          // user's values and adds them as a new row on the next OK.
          table_.rec = edited;
          request_ = Request::kInsert;
          original_ = R{};
          return Focus(0);
        }
        original_ = table_.rec;
        FormStep step = Focus(0);
        step.reload = true;
        return step;
      }
      if (RefusedByRelation(s)) {
        FormStep step = Focus(0);
        step.reload = true;
        return step;
      }
      const DialogButton answer = StandardWarning(context_.dialogs, StandardMessage::kChangeFailed);
      if (answer == kButtonYes) continue;
      const bool closes = spec_.retry == RetryAnswers::kNoClosesCancelStays ? answer == kButtonNo
                                                                             : answer != kButtonNo;
      table_.rec = edited;
      if (closes) return Close(Response::kCancelled);
      return Focus(0);
    }
  }

  void Delete() {
    if (StandardWarning(context_.dialogs, StandardMessage::kConfirmDelete) != kButtonOk) return;
    while (true) {
      const Status s = RelationalDelete(table_, context_.dialogs, UpdateCaller::kFormUnshown);
      if (s.ok()) {
        response_ = Response::kCompleted;
        return;
      }
      if (RefusedByRelation(s)) return;
      if (StandardWarning(context_.dialogs, StandardMessage::kDeleteFailed) != kButtonYes) return;
      // The failed attempt may have dropped the row's position: read it again.
      if (!table_.Reget(pointer_at_open_).ok()) return;
    }
  }

  Table<R> table_;
  const FormSpec<R>& spec_;
  FormContext& context_;
  Request request_ = Request::kInsert;
  Response response_ = Response::kCancelled;
  R original_{};
  std::optional<R> recall_;
  std::int64_t pointer_at_open_ = 0;
};

}  // namespace vtsk
