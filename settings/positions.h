#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/ini_file.h"

namespace vtsk {

// Where windows reopen: one section of POSITION.INI per window, named after
// its procedure ("BrowseWindowLookup"), with Maximize ("Yes"/"No"), XPosit,
// YPosit, Width and Height. These are the rules only; the window layer reads
// its geometry and applies the plan (shell/form/window_position.h).

struct WindowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// The keys of one section as read. A missing, blank or non-numeric key is
// "none"; 0 is a position like any other (a window at the screen's left or
// top edge gets its place back).
struct SavedPosition {
  std::optional<int> x, y, width, height;
  bool maximize = false;
};

SavedPosition ReadPosition(const IniFile& ini, std::string_view procedure);

// SavePosition's writes: nothing for a minimised window (the position saved
// the time before stays); otherwise Maximize and the normal-state rectangle
// (for a maximised window, the one it returns to). Failures to write are not
// reported, as profile writes never are.
void WritePosition(IniFile& ini, std::string_view procedure, const WindowRect& normal,
                   bool maximized, bool minimized);

// What RestorePosition does to a window.
struct RestorePlan {
  bool touch = false;                // false: the window stays as designed
  std::optional<WindowRect> place;   // move (and, if the size changed, resize)
  bool maximize = false;             // after placing: maximised, else normal
  friend bool operator==(const RestorePlan&, const RestorePlan&) = default;
};

// `current` is the window's designed rectangle; `screens` the screens'
// available areas. A window without XPosit keeps its designed place and
// state. A maximised window keeps its place and is only maximised again. A
// resizable window with no usable Width keeps its designed position as well
// as its size; no usable Height keeps the size but moves. A fixed-size
// window only moves. A rectangle that no screen shows well enough is moved
// onto the nearest screen (see FitOnScreens).
RestorePlan PlanRestore(const SavedPosition& saved, bool resizable, bool currently_maximized,
                        const WindowRect& current, const std::vector<WindowRect>& screens);

// `rect` as it is when one screen shows its top edge over at least 50 pixels
// (the title bar can be grabbed); otherwise moved onto the screen nearest to
// its centre, made no larger than that screen and kept inside it. No screens:
// unchanged.
WindowRect FitOnScreens(const WindowRect& rect, const std::vector<WindowRect>& screens);

// A list's column layout as the list keeps it: "heading:width|heading:width"
// in the user's column order.
struct ColumnLayout {
  std::string heading;
  int width = 0;
  friend bool operator==(const ColumnLayout&, const ColumnLayout&) = default;
};
std::string FormatListLayout(const std::vector<ColumnLayout>& columns);
// Nothing for text that is not such a list (blank, a width that is no
// number).
std::optional<std::vector<ColumnLayout>> ParseListLayout(std::string_view text);

inline constexpr std::string_view kDesignedLayoutKey = "SRCFOriginal?Browse:1";
inline constexpr std::string_view kUserLayoutKey = "SRCF?Browse:1";
inline constexpr std::size_t kLayoutTextLimit = 512;

// Which layout a list opens with. When the saved design differs from
// `designed` (first run, or the program's columns changed), the new design
// is written and the list stays as designed (nullopt); otherwise the user's
// saved layout, when there is one.
std::optional<std::string> ChooseListLayout(IniFile& ini, std::string_view procedure,
                                            const std::string& designed);
// Written as the list closes.
void SaveListLayout(IniFile& ini, std::string_view procedure, const std::string& current);

}  // namespace vtsk
