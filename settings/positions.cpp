/*
 * Keeps window placement and list column layouts in an IniFile. ReadPosition turns a section's
 * keys into optional numbers, PlanRestore decides from them whether to move, resize or maximise,
 * and FitOnScreens keeps the result reachable on some screen. WritePosition writes the same keys
 * back. List layouts are "heading:width" parts joined by '|'; ChooseListLayout hands back the
 * user's layout only while the stored design matches the program's, and both layout texts are cut
 * to one length limit.
 */
#include "settings/positions.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>

namespace vtsk {
namespace {

// Strips spaces and tabs at both ends; text made only of them gives an empty view.
std::string_view Trim(std::string_view text) {
  const auto begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  const auto end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

std::optional<int> Number(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  // from_chars accepts '-' but not '+', so "+12" is cut to "12" first; trailing characters
  // ("12px") or a value beyond int give nullopt.
  if (text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<int> NumberKey(const IniFile& ini, std::string_view section, std::string_view key) {
  const auto text = ini.Get(section, key);
  return text ? Number(*text) : std::nullopt;
}

// Length of the shared part of the spans starting at a and b, 0 when they do not meet, in 64 bits
// so the ends cannot overflow; -40 wide 100 against 0 wide 1920 gives 60.
std::int64_t Overlap(int a, int a_size, int b, int b_size) {
  const std::int64_t low = std::max<std::int64_t>(a, b);
  const std::int64_t high = std::min<std::int64_t>(std::int64_t{a} + a_size,
                                                   std::int64_t{b} + b_size);
  return std::max<std::int64_t>(0, high - low);
}

// Squared distance from the point to the nearest part of the screen, 0 inside it; with the screen
// from x 0 to 1920 and x at 2000, dx is 80.
std::int64_t DistanceSquared(const WindowRect& screen, std::int64_t x, std::int64_t y) {
  const std::int64_t dx = std::max<std::int64_t>({screen.x - x, 0, x - (screen.x + screen.width)});
  const std::int64_t dy =
      std::max<std::int64_t>({screen.y - y, 0, y - (screen.y + screen.height)});
  return dx * dx + dy * dy;
}

constexpr int kGrabWidth = 50;

}  // namespace

SavedPosition ReadPosition(const IniFile& ini, std::string_view procedure) {
  SavedPosition saved;
  saved.x = NumberKey(ini, procedure, "XPosit");
  saved.y = NumberKey(ini, procedure, "YPosit");
  saved.width = NumberKey(ini, procedure, "Width");
  saved.height = NumberKey(ini, procedure, "Height");
  const auto maximize = ini.Get(procedure, "Maximize");
  saved.maximize = maximize && Trim(*maximize) == "Yes";
  return saved;
}

void WritePosition(IniFile& ini, std::string_view procedure, const WindowRect& normal,
                   bool maximized, bool minimized) {
  if (minimized) return;
  ini.Set(procedure, "Maximize", maximized ? "Yes" : "No");
  ini.Set(procedure, "XPosit", std::to_string(normal.x));
  ini.Set(procedure, "YPosit", std::to_string(normal.y));
  ini.Set(procedure, "Width", std::to_string(normal.width));
  ini.Set(procedure, "Height", std::to_string(normal.height));
}

RestorePlan PlanRestore(const SavedPosition& saved, bool resizable, bool currently_maximized,
                        const WindowRect& current, const std::vector<WindowRect>& screens) {
  RestorePlan plan;
  // No XPosit: touch stays false and the window is left alone, whatever the other keys hold.
  if (!saved.x) return plan;
  plan.touch = true;
  plan.maximize = saved.maximize;
  // A window already maximised, or an X saved without a Y, only gets its maximise state; place
  // stays empty.
  if (currently_maximized || !saved.y) return plan;
  WindowRect place = current;
  place.x = *saved.x;
  place.y = *saved.y;
  if (resizable) {
    // A size of 0 or less cannot be a window's: it means no size was kept.
    if (!saved.width || *saved.width <= 0) return plan;
    // With a usable width but no usable height, the designed size is kept and only x and y change.
    if (saved.height && *saved.height > 0) {
      place.width = *saved.width;
      place.height = *saved.height;
    }
  }
  plan.place = FitOnScreens(place, screens);
  return plan;
}

WindowRect FitOnScreens(const WindowRect& rect, const std::vector<WindowRect>& screens) {
  if (screens.empty()) return rect;
  // Kept when one screen holds the top edge and shows 50 pixels of it, or the whole width of a
  // narrower window (30 wide needs 30).
  for (const WindowRect& screen : screens) {
    const bool top_inside = rect.y >= screen.y && rect.y < screen.y + screen.height;
    if (top_inside && Overlap(rect.x, rect.width, screen.x, screen.width) >=
                          std::min(kGrabWidth, std::max(rect.width, 1)))
      return rect;
  }
  // Otherwise the centre picks the screen; ties keep the earlier one because the comparison is
  // strict.
  const std::int64_t cx = std::int64_t{rect.x} + rect.width / 2;
  const std::int64_t cy = std::int64_t{rect.y} + rect.height / 2;
  const WindowRect* nearest = &screens.front();
  for (const WindowRect& screen : screens)
    if (DistanceSquared(screen, cx, cy) < DistanceSquared(*nearest, cx, cy)) nearest = &screen;
  WindowRect fitted = rect;
  fitted.width = std::min(rect.width, nearest->width);
  fitted.height = std::min(rect.height, nearest->height);
  // The size is cut to the screen first, so the upper bound is never below the lower; a 2000-wide
  // window at x 0 on a 1920-wide screen becomes 1920 wide at x 0.
  fitted.x = std::clamp(rect.x, nearest->x, nearest->x + nearest->width - fitted.width);
  fitted.y = std::clamp(rect.y, nearest->y, nearest->y + nearest->height - fitted.height);
  return fitted;
}

std::string FormatListLayout(const std::vector<ColumnLayout>& columns) {
  std::string text;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) text += '|';
    text += columns[i].heading + ':' + std::to_string(columns[i].width);
  }
  return text;
}

std::optional<std::vector<ColumnLayout>> ParseListLayout(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  std::vector<ColumnLayout> columns;
  while (true) {
    const auto bar = text.find('|');
    const std::string_view part = text.substr(0, bar);
    // rfind takes the last colon, so "A:B:40" is heading "A:B" with width 40; an empty part, as
    // after a trailing '|', has no colon and fails the whole text.
    const auto colon = part.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto width = Number(part.substr(colon + 1));
    if (!width || *width < 0) return std::nullopt;
    columns.push_back({std::string(part.substr(0, colon)), *width});
    if (bar == std::string_view::npos) break;
    text.remove_prefix(bar + 1);
  }
  return columns;
}

std::optional<std::string> ChooseListLayout(IniFile& ini, std::string_view procedure,
                                            const std::string& designed) {
  const std::string saved_design = ini.Get(procedure, kDesignedLayoutKey).value_or("");
  // Cut as it is stored, so a design longer than the limit still matches what the last run wrote.
  const std::string design = designed.substr(0, kLayoutTextLimit);
  if (saved_design != design) {
    ini.Set(procedure, kDesignedLayoutKey, design);
    return std::nullopt;
  }
  const std::string user = ini.Get(procedure, kUserLayoutKey).value_or("");
  // Only the blank test trims; the stored text is returned unchanged.
  if (Trim(user).empty()) return std::nullopt;
  return user;
}

void SaveListLayout(IniFile& ini, std::string_view procedure, const std::string& current) {
  ini.Set(procedure, kUserLayoutKey, current.substr(0, kLayoutTextLimit));
}

}  // namespace vtsk
