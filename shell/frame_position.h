#pragma once

#include <string>

class QWidget;

namespace vtsk {

// A window's place in POSITION.INI, one section per window: Maximize
// ("Yes"/"No"), XPosit, YPosit, Width, Height of its normal geometry.
// Saving writes nothing for a minimised or hidden window (it keeps the
// place saved before); restoring with no XPosit leaves the window as
// designed, and pulls a place that is on no screen back onto the nearest.
void SaveWindowPosition(const QWidget& window, const std::string& ini_path,
                        const std::string& section);
void RestoreWindowPosition(QWidget& window, const std::string& ini_path,
                           const std::string& section);

}  // namespace vtsk
