#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/scripting.h"

namespace vtsk {

// One line of a script exchange file (*.vts): the action name cut to 20
// characters and five values, each written in double quotes.
struct ExchangeLine {
  static constexpr int kTypeWidth = 20;
  static constexpr int kFieldWidth = 80;
  std::string TYPE;
  std::array<std::string, 5> FIELD;
  friend bool operator==(const ExchangeLine&, const ExchangeLine&) = default;
};

// The line's text, CR LF included: trailing blanks removed, values cut to
// their widths, every value quoted, a quote inside a value doubled.
std::string EncodeExchangeLine(const ExchangeLine& line);

// Reads a line (its CR LF or LF already removed): quotes removed, doubled
// quotes made single, values cut to their widths. A comma inside quotes is
// part of the value; missing values are empty, values after the sixth are
// ignored.
ExchangeLine DecodeExchangeLine(std::string_view text);

// The line for an item, or nullopt for an action the file has no line for
// ("Exit Script", anything unknown). Numbers as plain decimal text.
std::optional<ExchangeLine> LineFromItem(const Scripting& item);

// The item a line stands for, with its full action name, or nullopt when the
// type names no action of the file. Text that is not a number reads as 0.
std::optional<Scripting> ItemFromLine(const ExchangeLine& line);

}  // namespace vtsk
