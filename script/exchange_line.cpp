#include "script/exchange_line.h"

#include <algorithm>
#include <charconv>

#include "script/script_model.h"
#include "script/text_fields.h"

namespace vtsk {
namespace {

// Where a field of the line comes from: a text or a number of the item.
struct FieldRef {
  std::string Scripting::*text = nullptr;
  std::int32_t Scripting::*number = nullptr;
};

constexpr FieldRef T(std::string Scripting::*member) { return {member, nullptr}; }
constexpr FieldRef N(std::int32_t Scripting::*member) { return {nullptr, member}; }

struct Mapping {
  ScriptAction action;
  std::array<FieldRef, 5> fields;
};

// The only place that says which item field goes to which column.
const std::array<Mapping, 10> kMappings = {{
    {ScriptAction::kCloseProgram, {T(&Scripting::Command)}},
    {ScriptAction::kStartProgram,
     {T(&Scripting::Command), T(&Scripting::Path), T(&Scripting::DDEApplicationName),
      N(&Scripting::TimeElapsed)}},
    {ScriptAction::kDisplayMessage,
     {T(&Scripting::DDEApplicationName), T(&Scripting::DDEApplicationTopic)}},
    {ScriptAction::kSendKeystrokes, {T(&Scripting::Keystrokes)}},
    {ScriptAction::kDde,
     {T(&Scripting::DDEType), T(&Scripting::DDEApplicationName),
      T(&Scripting::DDEApplicationTopic), T(&Scripting::DDELinkItem),
      T(&Scripting::DDECommand)}},
    {ScriptAction::kSetFocus, {T(&Scripting::FocusOnWindow)}},
    {ScriptAction::kWait,
     {N(&Scripting::SecondsToWait), T(&Scripting::WaitForWindow),
      T(&Scripting::DDEApplicationName)}},
    {ScriptAction::kIfWindow,
     {T(&Scripting::WindowExistance), T(&Scripting::WindowTitleToCheckFor)}},
    {ScriptAction::kIfTimeElapsed, {T(&Scripting::IfTimeElapsed), N(&Scripting::TimeElapsed)}},
    {ScriptAction::kEndIf, {}},
}};

std::string TypeOf(std::string_view action) {
  return CutToWidth(TrimRight(action), ExchangeLine::kTypeWidth);
}

const Mapping* MappingForType(std::string_view type) {
  const std::string wanted(TrimRight(type));
  for (const Mapping& m : kMappings)
    if (TypeOf(ActionName(m.action)) == wanted) return &m;
  return nullptr;
}

std::int32_t NumberFrom(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int32_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() ? value : 0;
}

void AppendQuoted(std::string& out, std::string_view value, int width) {
  const std::string cut = CutToWidth(TrimRight(value), width);
  out.push_back('"');
  for (char c : TrimRight(cut)) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

}  // namespace

std::string EncodeExchangeLine(const ExchangeLine& line) {
  std::string out;
  out.reserve(64);
  AppendQuoted(out, line.TYPE, ExchangeLine::kTypeWidth);
  for (const std::string& field : line.FIELD) {
    out.push_back(',');
    AppendQuoted(out, field, ExchangeLine::kFieldWidth);
  }
  out += "\r\n";
  return out;
}

ExchangeLine DecodeExchangeLine(std::string_view text) {
  std::array<std::string, 6> values;
  size_t index = 0;
  size_t pos = 0;
  while (index < values.size() && pos <= text.size()) {
    std::string& value = values[index];
    // Blanks around a quoted value are not part of it.
    size_t start = pos;
    while (start < text.size() && text[start] == ' ') ++start;
    if (start < text.size() && text[start] == '"') {
      pos = start + 1;
      while (pos < text.size()) {
        if (text[pos] == '"') {
          if (pos + 1 < text.size() && text[pos + 1] == '"') {
            value.push_back('"');
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        value.push_back(text[pos++]);
      }
      // Anything between the closing quote and the comma is dropped.
      const size_t comma = text.find(',', pos);
      pos = comma == std::string_view::npos ? text.size() + 1 : comma + 1;
    } else {
      const size_t comma = text.find(',', pos);
      const size_t end = comma == std::string_view::npos ? text.size() : comma;
      value = std::string(text.substr(pos, end - pos));
      pos = end + 1;
    }
    ++index;
  }
  ExchangeLine line;
  line.TYPE = CutToWidth(TrimRight(values[0]), ExchangeLine::kTypeWidth);
  for (size_t i = 0; i < line.FIELD.size(); ++i)
    line.FIELD[i] = CutToWidth(TrimRight(values[i + 1]), ExchangeLine::kFieldWidth);
  return line;
}

std::optional<ExchangeLine> LineFromItem(const Scripting& item) {
  const Mapping* mapping = MappingForType(TypeOf(item.Action));
  if (!mapping) return std::nullopt;
  ExchangeLine line;
  line.TYPE = TypeOf(ActionName(mapping->action));
  for (size_t i = 0; i < line.FIELD.size(); ++i) {
    const FieldRef& ref = mapping->fields[i];
    if (ref.text)
      line.FIELD[i] = CutToWidth(TrimRight(item.*ref.text), ExchangeLine::kFieldWidth);
    else if (ref.number)
      line.FIELD[i] = std::to_string(item.*ref.number);
  }
  return line;
}

std::optional<Scripting> ItemFromLine(const ExchangeLine& line) {
  const Mapping* mapping = MappingForType(line.TYPE);
  if (!mapping) return std::nullopt;
  Scripting item;
  item.Action = std::string(ActionName(mapping->action));
  for (size_t i = 0; i < line.FIELD.size(); ++i) {
    const FieldRef& ref = mapping->fields[i];
    if (ref.text)
      item.*ref.text = line.FIELD[i];
    else if (ref.number)
      item.*ref.number = NumberFrom(line.FIELD[i]);
  }
  return item;
}

}  // namespace vtsk
