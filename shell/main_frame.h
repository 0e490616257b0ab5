#pragma once

#include <QLabel>
#include <QMainWindow>
#include <functional>
#include <map>
#include <vector>

#include "shell/frame_commands.h"

class QAction;

namespace vtsk {

// The program's main window, `MAIN`: the menu bar with every item and its
// tip in status zone 1, the toolbar with its four buttons, the banner
// whose click stops running scripts, the "*" indicator, and status zones 2
// (the scheduler line), 3 (the date) and 4 (the time). Items whose window
// the program does not have stay disabled; SetHandler enables them.
class MainFrame final : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainFrame(QWidget* parent = nullptr);

  // Runs `handler` for `command` from the menu bar, the toolbar (and the
  // tray, which asks HasHandler); enables its items.
  void SetHandler(FrameCommand command, std::function<void()> handler);
  bool HasHandler(FrameCommand command) const;
  // Runs the command's handler; false when there is none.
  bool Run(FrameCommand command);

  void SetZone(int zone, const QString& text);
  QString Zone(int zone) const;
  void SetIndicator(const QString& text);
  QString Indicator() const;

  // Every action of the menu bar and toolbar for `command`.
  std::vector<QAction*> ActionsFor(FrameCommand command) const;

  // While false, the close box asks the program to close (closeRequested);
  // the program closes the frame itself when it is done.
  void set_may_close(bool may) { may_close_ = may; }

 signals:
  void closeRequested();
  void minimised();
  void bannerClicked();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolBar();
  void BuildStatusBar();

  std::multimap<FrameCommand, QAction*> actions_;
  std::map<FrameCommand, std::function<void()>> handlers_;
  QLabel* zones_[5] = {};
  QLabel* indicator_ = nullptr;
  QLabel* banner_ = nullptr;
  bool may_close_ = false;
};

}  // namespace vtsk
