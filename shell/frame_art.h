#pragma once

#include <QIcon>
#include <QPixmap>
#include <string>

namespace vtsk {

// The program's own pictures, drawn at run time so that no image file has
// to be found: the tray icon and its four animation frames ("tray_ico",
// "trayb_ico", "trayc_ico", "trayd_ico": a clock whose hand turns a quarter
// each frame), the program icon, and the frame's banner.
QIcon TrayIconNamed(const std::string& name);
QIcon ProgramIcon();
QPixmap BannerPicture(int height);

}  // namespace vtsk
