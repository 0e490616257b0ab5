#include "exchange/text_find.h"

#include "script/text_fields.h"

namespace vtsk {
namespace {

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }

MessageBoxRequest EndQuestion(bool up) {
  if (up)
    return {"The beginning of the viewed file was encountered.  Do you want to start again from "
            "the end of the file?",
            "Beginning of File Error", DialogIcon::kQuestion, kButtonYes | kButtonNo, kButtonYes};
  return {"The end of the viewed file was encountered.  Do you want to start again from the "
          "beginning?",
          "End of File Error", DialogIcon::kQuestion, kButtonYes | kButtonNo, kButtonYes};
}

}  // namespace

bool LineMatches(std::string_view line, const FindOptions& options) {
  if (options.what.empty()) return false;
  std::u32string text = DecodeUtf8(line);
  std::u32string what = DecodeUtf8(options.what);
  if (!options.match_case) {
    text = UpperText(text);
    what = UpperText(what);
  }
  for (std::size_t at = text.find(what); at != std::u32string::npos;
       at = text.find(what, at + 1)) {
    if (!options.whole_word) return true;
    const std::size_t end = at + what.size();
    const bool starts = at == 0 || IsBlank(text[at - 1]);
    const bool ends = end == text.size() || IsBlank(text[end]);
    if (starts && ends) return true;
  }
  return false;
}

std::optional<std::size_t> FindLine(std::span<const std::string> lines,
                                    std::optional<std::size_t> current,
                                    const FindOptions& options, Dialogs& dialogs) {
  const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(lines.size());
  if (count == 0 || options.what.empty()) return std::nullopt;
  const std::ptrdiff_t step = options.up ? -1 : 1;
  std::ptrdiff_t at;
  if (current && static_cast<std::ptrdiff_t>(*current) < count)
    at = static_cast<std::ptrdiff_t>(*current) + step;
  else
    at = options.up ? count - 1 : 0;
  // Every line is looked at once; a wrap asks first.
  bool wrapped = false;
  for (std::ptrdiff_t looked = 0; looked < count;) {
    if (at < 0 || at >= count) {
      if (wrapped || dialogs.Show(EndQuestion(options.up)) != kButtonYes) return std::nullopt;
      wrapped = true;
      at = options.up ? count - 1 : 0;
      continue;
    }
    if (LineMatches(lines[static_cast<std::size_t>(at)], options))
      return static_cast<std::size_t>(at);
    ++looked;
    at += step;
  }
  dialogs.Show(TextNotFound(options));
  return std::nullopt;
}

MessageBoxRequest TextNotFound(const FindOptions& options) {
  return {"\"" + options.what + "\" was not found.", "Find", DialogIcon::kInformation, kButtonOk,
          kButtonOk};
}

}  // namespace vtsk
