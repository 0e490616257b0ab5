#pragma once

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <map>
#include <string>

#include "shell/frame_commands.h"

namespace vtsk {

// The frame's notification-area icon and its popup menu. Shown only while
// the frame sits in the tray. One menu for the icon's life: "&Stop Running
// Script" is shown only while `scripts_queued` says so, and items whose
// command has no window yet are disabled.
class FrameTray final : public QObject {
  Q_OBJECT

 public:
  FrameTray(std::function<bool()> scripts_queued, std::function<bool(FrameCommand)> available,
            QObject* parent = nullptr);

  // Whether a tray host is there to take the icon.
  static bool HostAvailable();

  // Shows the icon; false (and nothing shown) without a tray host.
  bool Add(const QString& tip);
  void Remove();
  bool present() const { return present_; }

  void SetIcon(const std::string& name);
  const std::string& icon_name() const { return icon_name_; }
  void SetTip(const QString& tip);

  QMenu* menu() { return &menu_; }
  QSystemTrayIcon* icon() { return &icon_; }
  // Brings the menu's items up to date (as before it pops up).
  void UpdateMenu();

 signals:
  // A left click or double click: restore the frame.
  void restoreRequested();
  // A menu item: `restore_first` for the four commands that restore.
  void commandChosen(vtsk::FrameCommand command, bool restore_first);

 private:
  std::function<bool()> scripts_queued_;
  std::function<bool(FrameCommand)> available_;
  QSystemTrayIcon icon_;
  QMenu menu_;
  std::map<FrameCommand, QAction*> items_;
  std::string icon_name_ = "tray_ico";
  bool present_ = false;
};

}  // namespace vtsk
