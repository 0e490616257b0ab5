/*
 * The program's main window. It builds its menus and tool bar from the MenuBarLines and
 * ToolBarLines tables and maps each FrameCommand to its actions in a multimap. Every action starts
 * disabled; SetHandler installs or clears a command's handler and enables or disables all its
 * actions to match, and Run dispatches a command to its handler. The status bar has four zones:
 * zone 1 is the message area, and zones 2 to 4 are labels. Banner clicks, refused closes and
 * minimising become signals for the owner to act on.
 */
#include "shell/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include "shell/frame_art.h"

namespace vtsk {

namespace {

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// Object names for tests and for the user's style sheets: the text
// without its access key and trailing blanks or dots.
QString NameOf(std::string_view text) {
  // Strips the access key and trailing blanks and dots, e.g. "&Open..." becomes "Open".
  QString name = Q(text);
  name.remove(QLatin1Char('&'));
  while (name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char('.'))) name.chop(1);
  return name.trimmed();
}

}  // namespace

MainFrame::MainFrame(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MAIN"));
  setWindowIcon(ProgramIcon());
  BuildMenus();
  BuildToolBar();
  BuildStatusBar();
  resize(640, 200);
}

void MainFrame::BuildMenus() {
  // Resizing to the line's depth drops menus nested deeper than it. A depth-0 submenu goes on the
  // menu bar, and any item line needs depth 1 or more so that open.back() exists.
  std::vector<QMenu*> open;   // open[d] receives items of depth d + 1
  for (const MenuLine& line : MenuBarLines()) {
    open.resize(static_cast<std::size_t>(line.depth));
    if (line.submenu) {
      QMenu* menu = line.depth == 0 ? menuBar()->addMenu(Q(line.text))
                                    : open.back()->addMenu(Q(line.text));
      menu->setObjectName(QStringLiteral("menu ") + NameOf(line.text));
      menu->menuAction()->setStatusTip(Q(line.tip));
      menu->setToolTipsVisible(false);
      open.push_back(menu);
      continue;
    }
    QAction* action = open.back()->addAction(Q(line.text));
    action->setObjectName(NameOf(line.text));
    action->setStatusTip(Q(line.tip));
    // Stays disabled until SetHandler installs a handler for its command.
    action->setEnabled(false);
    // The tip in zone 1 while the item is highlighted, also when disabled.
    connect(action, &QAction::hovered, this, [this, action] { SetZone(1, action->statusTip()); });
    const FrameCommand command = line.command;
    connect(action, &QAction::triggered, this, [this, command] { Run(command); });
    // A multimap, because one command can have both a menu item and a tool button.
    actions_.emplace(command, action);
  }
}

void MainFrame::BuildToolBar() {
  QToolBar* bar = addToolBar(QStringLiteral("Tools"));
  bar->setObjectName(QStringLiteral("ToolBar"));
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // Icons are taken in table order, one per tool line, so the tool table must not have more lines
  // than there are icons.
  const QStyle::StandardPixmap icons[] = {QStyle::SP_ComputerIcon, QStyle::SP_MessageBoxInformation,
                                          QStyle::SP_FileDialogDetailedView,
                                          QStyle::SP_FileDialogListView};
  int i = 0;
  for (const ToolLine& line : ToolBarLines()) {
    QAction* action = bar->addAction(style()->standardIcon(icons[i++]), Q(line.name));
    action->setObjectName(Q(line.name));
    action->setToolTip(Q(line.tip));
    action->setStatusTip(Q(line.tip));
    action->setEnabled(false);
    const FrameCommand command = line.command;
    connect(action, &QAction::triggered, this, [this, command] { Run(command); });
    actions_.emplace(command, action);
  }
  // The banner with its stop region and the script indicator.
  QWidget* panel = new QWidget(bar);
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(8, 0, 4, 0);
  banner_ = new QLabel(panel);
  banner_->setObjectName(QStringLiteral("Banner"));
  banner_->setPixmap(BannerPicture(32));
  banner_->setToolTip(QStringLiteral("Click here to stop running scripts"));
  banner_->setCursor(Qt::PointingHandCursor);
  // The filter turns a left-button release on the banner into bannerClicked.
  banner_->installEventFilter(this);
  indicator_ = new QLabel(panel);
  indicator_->setObjectName(QStringLiteral("ScriptIndicator"));
  // Wide enough for two asterisks in the window's regular font, measured before the label turns
  // bold.
  indicator_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('*')) * 2);
  QFont bold = indicator_->font();
  bold.setBold(true);
  indicator_->setFont(bold);
  layout->addWidget(banner_);
  layout->addStretch(1);
  layout->addWidget(indicator_);
  bar->addWidget(panel);
}

void MainFrame::BuildStatusBar() {
  // Zone 1 is the status bar's own message area: it shows the tips.
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar"));
  // Indexed by zone number, so entries 0 and 1 are unused. Zone 2 takes the spare width (stretch
  // 1), while zones 3 and 4 keep their minimum widths.
  const int widths[] = {0, 0, 220, 190, 70};
  for (int zone = 2; zone <= 4; ++zone) {
    zones_[zone] = new QLabel(bar);
    zones_[zone]->setObjectName(QStringLiteral("Zone%1").arg(zone));
    zones_[zone]->setMinimumWidth(widths[zone]);
    bar->addPermanentWidget(zones_[zone], zone == 2 ? 1 : 0);
  }
}

void MainFrame::SetHandler(FrameCommand command, std::function<void()> handler) {
  // An empty function disables every action of the command but is still stored.
  const bool enabled = static_cast<bool>(handler);
  handlers_[command] = std::move(handler);
  auto [from, to] = actions_.equal_range(command);
  for (auto it = from; it != to; ++it) it->second->setEnabled(enabled);
}

bool MainFrame::HasHandler(FrameCommand command) const {
  auto it = handlers_.find(command);
  // An entry may hold an empty function, which counts as no handler.
  return it != handlers_.end() && it->second;
}

bool MainFrame::Run(FrameCommand command) {
  auto it = handlers_.find(command);
  if (it == handlers_.end() || !it->second) return false;
  // The handler may replace itself (SetHandler); run a copy.
  std::function<void()> handler = it->second;
  handler();
  return true;
}

std::vector<QAction*> MainFrame::ActionsFor(FrameCommand command) const {
  std::vector<QAction*> found;
  auto [from, to] = actions_.equal_range(command);
  for (auto it = from; it != to; ++it) found.push_back(it->second);
  return found;
}

void MainFrame::SetZone(int zone, const QString& text) {
  if (zone == 1) {
    statusBar()->showMessage(text);
  } else if (zone >= 2 && zone <= 4 && zones_[zone]->text() != text) {
    zones_[zone]->setText(text);
  }
}

QString MainFrame::Zone(int zone) const {
  if (zone == 1) return statusBar()->currentMessage();
  return zone >= 2 && zone <= 4 ? zones_[zone]->text() : QString();
}

void MainFrame::SetIndicator(const QString& text) {
  if (indicator_->text() != text) indicator_->setText(text);
}

QString MainFrame::Indicator() const { return indicator_->text(); }

void MainFrame::closeEvent(QCloseEvent* event) {
  // A close is refused until may_close_ is set; instead, closeRequested lets the owner decide.
  if (may_close_) {
    event->accept();
    return;
  }
  event->ignore();
  emit closeRequested();
}

void MainFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The base handler runs first. minimised is emitted only on a state change that leaves the
  // window minimised.
  if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
    emit minimised();
  }
}

bool MainFrame::eventFilter(QObject* watched, QEvent* event) {
  // Consumes only a left-button release on the banner; every other event goes to the base filter.
  if (watched == banner_ && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    emit bannerClicked();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace vtsk
