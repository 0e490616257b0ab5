/*
 * Builds the tray icon's popup menu once from TrayMenuLines and keeps each command's QAction in
 * items_. Menu choices become commandChosen, and left or double clicks on the icon become
 * restoreRequested. The two callbacks are read only in UpdateMenu, which runs on Add and before
 * each popup, so the items show the frame's state at that moment. Add shows the icon only when a
 * tray host exists.
 */
#include "shell/frame_tray.h"

#include "shell/frame_art.h"

namespace vtsk {

FrameTray::FrameTray(std::function<bool()> scripts_queued,
                     std::function<bool(FrameCommand)> available, QObject* parent)
    : QObject(parent), scripts_queued_(std::move(scripts_queued)), available_(std::move(available)) {
  menu_.setObjectName(QStringLiteral("TrayMenu"));
  for (const TrayLine& line : TrayMenuLines()) {
    // An empty text marks a separator, which gets no action and no entry in items_.
    if (line.text.empty()) {
      menu_.addSeparator();
      continue;
    }
    QAction* action = menu_.addAction(QString::fromUtf8(line.text.data(),
                                                        static_cast<int>(line.text.size())));
    QString name = action->text();
    // remove() edits the copy in place, so "&Stop" names the action "Stop" while its text keeps
    // the mnemonic.
    action->setObjectName(name.remove(QLatin1Char('&')));
    const FrameCommand command = line.command;
    const bool restore_first = line.restores_first;
    connect(action, &QAction::triggered, this,
            [this, command, restore_first] { emit commandChosen(command, restore_first); });
    // A repeated command replaces the earlier action here, so UpdateMenu then updates only the
    // last one.
    items_[command] = action;
  }
  connect(&menu_, &QMenu::aboutToShow, this, &FrameTray::UpdateMenu);
  // Qt opens the context menu on a right click itself; a left click comes
  // as Trigger, a double click as Trigger and then DoubleClick.
  icon_.setContextMenu(&menu_);
  icon_.setIcon(TrayIconNamed(icon_name_));
  connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
    if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick) emit restoreRequested();
  });
}

bool FrameTray::HostAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

bool FrameTray::Add(const QString& tip) {
  if (!HostAvailable()) return false;
  UpdateMenu();
  icon_.setToolTip(tip);
  icon_.show();
  present_ = true;
  return true;
}

void FrameTray::Remove() {
  icon_.hide();
  present_ = false;
}

void FrameTray::SetIcon(const std::string& name) {
  if (name == icon_name_) return;
  icon_name_ = name;
  icon_.setIcon(TrayIconNamed(name));
}

void FrameTray::SetTip(const QString& tip) {
  if (icon_.toolTip() != tip) icon_.setToolTip(tip);
}

void FrameTray::UpdateMenu() {
  for (auto& [command, action] : items_) {
    switch (command) {
      // Restore and Exit depend on neither callback and are left as they are.
      case FrameCommand::kRestore:
      case FrameCommand::kExitFromTray:
        break;
      case FrameCommand::kStopRunningScript:
        // This item is hidden rather than disabled when nothing is queued.
        action->setVisible(scripts_queued_());
        break;
      default:
        action->setEnabled(available_(command));
        break;
    }
  }
}

}  // namespace vtsk
