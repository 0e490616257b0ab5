#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <type_traits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs.h"
#include "shell/form/form_context.h"
#include "shell/form/form_request.h"
#include "shell/messages/standard_warning.h"

namespace vtsk {

// The kind of input a field has on a form.
enum class InputKind { kText, kDate, kTime, kNumber, kCheck };

// One input of a form over records R, in window order. Values travel between
// the window and the form session as the text the input shows ("1"/"0" for
// a check box), so that reading and checking them is Qt-free.
template <class R>
struct FormField {
  std::string name;          // the record field's name, also the input's objectName
  std::string label;         // "&Title:"
  std::string field_label;   // "WL:Title", as messages name it
  InputKind kind = InputKind::kText;
  int width = 0;             // characters a text input takes (its limit)
  std::function<std::string(const R&, const FormContext&)> show;
  // Puts the text into the record; a box to show when the text cannot be
  // read (a date that is no date).
  std::function<std::optional<MessageBoxRequest>(R&, std::string_view, const FormContext&)> read;
  // The field's own rule (range, lookup, required), checked after every
  // field was read; nothing when the value is good.
  std::function<std::optional<MessageBoxRequest>(const R&)> check;
};

// A unique key the form checks before it writes, with the text the
// duplicate message names and the field that gets the focus.
template <class R>
struct FormKey {
  typename R::Key key;
  std::string key_text;      // "WL:KeyTitle"
  int field = 0;             // index into FormSpec::fields
};

// The answers of the change retry question ("Record Update Error").
enum class RetryAnswers {
  kNoClosesCancelStays,   // the task editor's and to-do form's meaning (default)
  kNoStaysCancelCloses,
};

// Everything a form window over table R declares.
template <class R>
struct FormSpec {
  std::string procedure;        // position section: "UpdateWindowLookup"
  std::string insert_caption;   // "Adding a WindowLookup Record"
  std::string change_caption;
  std::string view_caption;     // blank: the change caption
  std::string ok_text = "&OK";
  std::string cancel_text = "Cancel";
  AllowedRequests allowed;
  std::vector<FormField<R>> fields;
  std::vector<FormKey<R>> keys;
  bool ask_cancel = false;       // "Update Cancelled" questions
  bool ask_record_added = false; // "Record Added" after an insert
  RetryAnswers retry = RetryAnswers::kNoClosesCancelStays;
  std::string update_cause;      // completes a failed update's message
  bool resizable = false;
  // Fills a cleared record for an insert (defaults); may be empty.
  std::function<void(R&)> prime;
};

// --- Field builders for the common kinds ---

// A text of at most `width` characters. `required`: a blank value is
// refused ("Field Contents Error"), for fields that a skip-blank key or a
// list would otherwise hide.
template <class R>
FormField<R> TextInput(std::string name, std::string label, std::string field_label, int width,
                       std::string R::*member, bool required = false) {
  FormField<R> field;
  field.name = std::move(name);
  field.label = std::move(label);
  field.field_label = std::move(field_label);
  field.kind = InputKind::kText;
  field.width = width;
  field.show = [member](const R& rec, const FormContext&) { return rec.*member; };
  field.read = [member](R& rec, std::string_view text,
                        const FormContext&) -> std::optional<MessageBoxRequest> {
    std::string value(text);
    while (!value.empty() && value.back() == ' ') value.pop_back();
    rec.*member = std::move(value);
    return std::nullopt;
  };
  if (required) {
    const std::string message_label = field.field_label;
    field.check = [member, message_label](const R& rec) -> std::optional<MessageBoxRequest> {
      if ((rec.*member).find_first_not_of(" \t") != std::string::npos) return std::nullopt;
      return MakeStandardMessage(StandardMessage::kValueRequired, message_label);
    };
  }
  return field;
}

// A date in `picture` ("@d3"); blank text is no date (0). An empty picture
// follows the user's date format.
template <class R, class Member>
FormField<R> DateInput(std::string name, std::string label, std::string field_label,
                       Member R::*member, std::string picture = {}) {
  FormField<R> field;
  field.name = std::move(name);
  field.label = std::move(label);
  field.field_label = std::move(field_label);
  field.kind = InputKind::kDate;
  field.width = 18;
  auto code = [picture](const FormContext& context) {
    return DateCodeOfPicture(picture.empty() ? context.date_format : picture).value_or(3);
  };
  field.show = [member, code](const R& rec, const FormContext& context) {
    return FormatDatePicture(static_cast<Date>(rec.*member), code(context), context.date_locale);
  };
  const std::string message_label = field.field_label;
  field.read = [member, code, message_label](
                   R& rec, std::string_view text,
                   const FormContext& context) -> std::optional<MessageBoxRequest> {
    Date date = 0;
    if (text.find_first_not_of(' ') == std::string_view::npos) {
      rec.*member = 0;
      return std::nullopt;
    }
    if (Status s = ParseDatePicture(text, code(context), context.date_locale, &date); !s.ok()) {
      MessageBoxRequest box = MakeStandardMessage(StandardMessage::kFieldContents);
      box.text = "The value of " + message_label + " is not a date: " + s.text();
      return box;
    }
    rec.*member = date;
    return std::nullopt;
  };
  return field;
}

// A time in `picture` ("@t3"); blank text is no time (0).
template <class R, class Member>
FormField<R> TimeInput(std::string name, std::string label, std::string field_label,
                       Member R::*member, std::string picture) {
  FormField<R> field;
  field.name = std::move(name);
  field.label = std::move(label);
  field.field_label = std::move(field_label);
  field.kind = InputKind::kTime;
  field.width = 11;
  const int code = TimeCodeOfPicture(picture).value_or(3);
  field.show = [member, code](const R& rec, const FormContext& context) {
    return FormatTimePicture(static_cast<Time>(rec.*member), code, context.time_locale);
  };
  const std::string message_label = field.field_label;
  field.read = [member, code, message_label](
                   R& rec, std::string_view text,
                   const FormContext& context) -> std::optional<MessageBoxRequest> {
    Time time = 0;
    if (text.find_first_not_of(' ') == std::string_view::npos) {
      rec.*member = 0;
      return std::nullopt;
    }
    if (Status s = ParseTimePicture(text, code, context.time_locale, &time); !s.ok()) {
      MessageBoxRequest box = MakeStandardMessage(StandardMessage::kFieldContents);
      box.text = "The value of " + message_label + " is not a time: " + s.text();
      return box;
    }
    rec.*member = time;
    return std::nullopt;
  };
  return field;
}

// A whole number between `low` and `high`; outside them the "Range Error"
// names the field and the range ("1 and 10").
template <class R, class Member>
FormField<R> NumberInput(std::string name, std::string label, std::string field_label,
                         Member R::*member, std::int64_t low, std::int64_t high) {
  FormField<R> field;
  field.name = std::move(name);
  field.label = std::move(label);
  field.field_label = std::move(field_label);
  field.kind = InputKind::kNumber;
  field.width = static_cast<int>(std::max(std::to_string(low).size(), std::to_string(high).size()));
  field.show = [member](const R& rec, const FormContext&) {
    return std::to_string(static_cast<std::int64_t>(rec.*member));
  };
  const std::string message_label = field.field_label;
  const std::string range = std::to_string(low) + " and " + std::to_string(high);
  field.read = [member, message_label, range](
                   R& rec, std::string_view text,
                   const FormContext&) -> std::optional<MessageBoxRequest> {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, value);
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != end)
      return MakeStandardMessage(StandardMessage::kRangeBetween, message_label, range);
    // Kept as typed (within the member's type) so that the check can name it.
    using Value = std::remove_cvref_t<decltype(rec.*member)>;
    value = std::clamp<std::int64_t>(value, std::numeric_limits<Value>::min(),
                                     std::numeric_limits<Value>::max());
    rec.*member = static_cast<Value>(value);
    return std::nullopt;
  };
  field.check = [member, message_label, range, low,
                 high](const R& rec) -> std::optional<MessageBoxRequest> {
    const auto value = static_cast<std::int64_t>(rec.*member);
    if (value >= low && value <= high) return std::nullopt;
    return MakeStandardMessage(StandardMessage::kRangeBetween, message_label, range);
  };
  return field;
}

// A check box; its text is "1" when checked.
template <class R>
FormField<R> CheckInput(std::string name, std::string label, bool R::*member) {
  FormField<R> field;
  field.name = std::move(name);
  field.label = std::move(label);
  field.field_label = field.name;
  field.kind = InputKind::kCheck;
  field.show = [member](const R& rec, const FormContext&) {
    return std::string(rec.*member ? "1" : "0");
  };
  field.read = [member](R& rec, std::string_view text,
                        const FormContext&) -> std::optional<MessageBoxRequest> {
    rec.*member = text == "1";
    return std::nullopt;
  };
  return field;
}

}  // namespace vtsk
