/*
 * Builds the preferences dialog over the Settings object held in seams_. The check boxes and the
 * clipboard, alarm and history numbers write into those settings as soon as they change and call
 * the changed callback, while the scripting boxes and the date format list are read only on OK.
 * accept fills in those values and calls SaveSettings with the date format the window opened with;
 * reject calls LoadSettings to bring back the stored values. Both run once, call changed and save
 * the window's place through the seams.
 */
#include "settings/ui/setup_window.h"

#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "settings/ui/date_format_choices.h"

namespace vtsk {
namespace {

QString Text(std::string_view text) {
  // The length is passed because a string_view need not end in a null.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Name(std::string_view key) { return Text(key); }

QSpinBox* Spin(QWidget* parent, const QString& name, int min, int max, int value, const char* tip) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  // The range is set before the value: QSpinBox's default range is 0 to 99, so a stored 250 set
  // first would be cut to 99.
  spin->setRange(min, max);
  spin->setValue(value);
  if (tip != nullptr) spin->setToolTip(QString::fromUtf8(tip));
  return spin;
}

// The names the housekeeping buttons are found by.
QString ButtonName(HousekeepingCommand command) {
  switch (command) {
    case HousekeepingCommand::kClearDisabledTasks:
      return QStringLiteral("ClearDisabledTasks");
    case HousekeepingCommand::kClearCompletedTasks:
      return QStringLiteral("ClearCompletedTasks");
    case HousekeepingCommand::kClearToDoList:
      return QStringLiteral("ClearToDoList");
    case HousekeepingCommand::kResetWindowSettings:
      return QStringLiteral("ResetWindowSettings");
    case HousekeepingCommand::kClearScriptQueue:
      return QStringLiteral("ClearScriptQueue");
  }
  // Reached only for a value outside the listed commands; gives an empty name.
  return {};
}

// The longest history anyone keeps is far below this; the calendar ends
// in 2099.
constexpr int kMaxHistoryDays = 99999;

}  // namespace

SetupWindow::SetupWindow(SetupSeams seams, QWidget* parent)
    : QDialog(parent), seams_(std::move(seams)) {
  // Qt deletes the dialog once it closes, so nothing should keep a pointer to it after accept or
  // reject.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("Setup"));
  setWindowTitle(QStringLiteral("Vantaskel Setup (Preferences)"));
  // Taken before the pages are built: DateFormats selects it and accept hands it to SaveSettings.
  date_format_when_opened_ = seams_.settings.Get<DateFormat>();

  auto* layout = new QVBoxLayout(this);
  auto* pages = new QTabWidget(this);
  pages->setObjectName(QStringLiteral("Pages"));
  pages->setUsesScrollButtons(false);  // every page's tab stays in view
  pages->addTab(StartUpPage(), QStringLiteral("Start Up"));
  pages->addTab(GeneralPage(), QStringLiteral("General"));
  pages->addTab(HistoryPage(), QStringLiteral("History"));
  pages->addTab(ScriptingPage(), QStringLiteral("Scripting"));
  pages->addTab(HousekeepingPage(), QStringLiteral("Housekeeping"));
  layout->addWidget(pages, 1);

  auto* below = new QVBoxLayout;
  // Below the tabs, so it stays visible whichever page is shown; it is live like the other flags.
  AddFlag<StartUpActive>(below, "Scheduler active");
  layout->addLayout(below);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("OK"));
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("Cancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Run last, once every widget is in the dialog.
  if (seams_.restore_place) seams_.restore_place(*this, kPlacementName);
}

template <typename K>
QCheckBox* SetupWindow::AddFlag(QVBoxLayout* layout, const char* caption, const char* tip) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), this);
  box->setObjectName(Name(K::kKey));
  // Checked before the signal is connected, so the initial state fires no Set and no Changed.
  box->setChecked(seams_.settings.Get<K>());
  if (tip != nullptr) box->setToolTip(QString::fromUtf8(tip));
  // Each toggle writes the setting at once and reports it; reject undoes it by reloading.
  connect(box, &QCheckBox::toggled, this, [this](bool on) {
    seams_.settings.Set<K>(on);
    Changed();
  });
  layout->addWidget(box);
  return box;
}

template <typename K>
QSpinBox* SetupWindow::LiveNumber(int min, int max, const char* tip) {
  // Spin sets the value before connect runs, so building the box triggers no write.
  QSpinBox* spin =
      Spin(this, Name(K::kKey), min, max, static_cast<int>(seams_.settings.Get<K>()), tip);
  connect(spin, &QSpinBox::valueChanged, this, [this](int value) {
    // Cast to the setting's value type; the spin box's range bounds what can arrive here.
    seams_.settings.Set<K>(static_cast<typename K::Value>(value));
    Changed();
  });
  return spin;
}

QWidget* SetupWindow::StartUpPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  AddFlag<StartUpSchedule>(layout, "Show Schedule at start up");
  AddFlag<StartUpToDo>(layout, "Show To Do List at start up");
  AddFlag<StartUpContacts>(layout, "Show Contacts at start up");
  AddFlag<StartUpClipboardSaver>(layout, "Show Clipboard Saver at start up");
  AddFlag<StartUpMinimized>(layout, "Minimize at start up");
  layout->addStretch(1);
  return page;
}

QWidget* SetupWindow::GeneralPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  AddFlag<LogEvents>(layout, "Log Events");
  AddFlag<FullSchedule>(layout, "Show full schedule initially on \"View Schedule\" window");
  AddFlag<NoTray>(layout, "Do not place in tray when minimized");
  AddFlag<MaximizeOnRun>(layout, "Restore for \"Run Program\" tasks",
                         "If iconized, restore before running a \"run program\" task");
  AddFlag<UseModalMessage>(layout, "Do not proceed until message acknowledged");
  AddFlag<MonitorClipboard>(layout, "Monitor clipboard");

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Maximum # of clipboard entries:"),
               LiveNumber<MaxClipboardEntries>(MaxClipboardEntries::kMin, MaxClipboardEntries::kMax,
                                               nullptr));
  form->addRow(
      QStringLiteral("Repeat alarms every # seconds:"),
      LiveNumber<RepeatAlarmInterval>(RepeatAlarmInterval::kMin, RepeatAlarmInterval::kMax,
                                      "Number of seconds between alarms (0=do not repeat)"));
  form->addRow(QStringLiteral("Date format to use:"), DateFormats());
  layout->addLayout(form);
  layout->addStretch(1);
  return page;
}

QComboBox* SetupWindow::DateFormats() {
  date_format_ = new QComboBox(this);
  date_format_->setObjectName(Name(DateFormat::kKey));
  // Day 0 of the program's dates is 28 December 1800.
  const Date example =
      static_cast<Date>(QDate(1959, 10, 31).toJulianDay() - QDate(1800, 12, 28).toJulianDay());
  // Each item shows the sample text and carries the picture code as its data, which accept stores.
  for (const DateFormatChoice& choice : kDateFormatChoices) {
    date_format_->addItem(Text(choice.shown), Text(choice.code));
    QString tip;
    if (choice.code == "d17") {
      tip = QStringLiteral("Your locale's short date form, for example ");
    } else if (choice.code == "d18") {
      tip = QStringLiteral("Your locale's long date form, for example ");
    }
    if (!tip.isEmpty()) {
      // Only the two locale-dependent choices get a tip, made by formatting the fixed example date
      // with the window's date_locale.
      const int code = choice.code == "d17" ? 17 : 18;
      tip += QString::fromStdString(FormatDatePicture(example, code, seams_.date_locale));
      date_format_->setItemData(date_format_->count() - 1, tip, Qt::ToolTipRole);
    }
  }
  // A code the list does not offer (edited into the table) selects nothing
  // and stays as it is unless the user picks one.
  date_format_->setCurrentIndex(date_format_->findData(Text(date_format_when_opened_)));
  // The tip of the shown choice also on the closed list.
  auto tip_of_current = [this] {
    // A choice without a tip, or no selection, yields an empty string and clears the tooltip.
    date_format_->setToolTip(date_format_->currentData(Qt::ToolTipRole).toString());
  };
  tip_of_current();
  connect(date_format_, &QComboBox::currentIndexChanged, this, tip_of_current);
  return date_format_;
}

QWidget* SetupWindow::HistoryPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Removed Completed Tasks After:"), page));
  row->addWidget(
      LiveNumber<HistoryExpires>(0, kMaxHistoryDays, "History expires in how many days"));
  row->addWidget(new QLabel(QStringLiteral("Days"), page));
  row->addStretch(1);
  layout->addLayout(row);
  AddFlag<RemoveUncompleted>(layout, "Also Remove Uncompleted Tasks");
  layout->addStretch(1);
  return page;
}

QWidget* SetupWindow::ScriptingPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* form = new QFormLayout;
  // Edited here and taken over on OK only.
  scripting_delay_ = Spin(page, Name(ScriptingDelay::kKey), ScriptingDelay::kMin,
                          ScriptingDelay::kMax, seams_.settings.Get<ScriptingDelay>(), nullptr);
  // Values outside 1 to 10 are pulled into range by setRange, so a held 20 shows, and is saved on
  // OK, as 10.
  burst_size_ = Spin(page, Name(BurstSize::kKey), BurstSize::kMin, BurstSize::kMax,
                     seams_.settings.Get<BurstSize>(), nullptr);
  form->addRow(QStringLiteral("Send Interval (1/100ths of a second):"), scripting_delay_);
  form->addRow(QStringLiteral("Maximum Number of Characters per Send Group:"), burst_size_);
  layout->addLayout(form);
  layout->addStretch(1);
  return page;
}

QWidget* SetupWindow::HousekeepingPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  for (const HousekeepingText& text : kHousekeepingCommands) {
    auto* button = new QPushButton(Text(text.button), page);
    button->setObjectName(ButtonName(text.command));
    // Not auto-default, so Enter goes to OK rather than to a housekeeping button.
    button->setAutoDefault(false);
    // Copied so the lambda holds the command by value.
    const HousekeepingCommand command = text.command;
    connect(button, &QPushButton::clicked, this,
            [this, command] { RunHousekeeping(command, seams_.housekeeping, seams_.dialogs); });
    layout->addWidget(button);
  }
  layout->addStretch(1);
  return page;
}

void SetupWindow::Changed() {
  // Listeners get the whole settings object, not just the changed key.
  if (seams_.changed) seams_.changed(seams_.settings);
}

void SetupWindow::SavePlace() {
  if (seams_.save_place) seams_.save_place(*this, kPlacementName);
}

void SetupWindow::accept() {
  // done_ makes a second accept or reject do nothing, so settings are saved or reloaded at most
  // once.
  if (done_) return;
  done_ = true;
  Settings& settings = seams_.settings;
  // The scripting boxes and the date list are not live; their values reach settings only here.
  settings.Set<ScriptingDelay>(scripting_delay_->value());
  settings.Set<BurstSize>(static_cast<std::uint8_t>(burst_size_->value()));
  // Index -1 means the held code is not in the list; it is then left as it is.
  if (date_format_->currentIndex() >= 0) {
    settings.Set<DateFormat>(date_format_->currentData().toString().toStdString());
  }
  // Failures are shown by the store as they happen; the window closes
  // either way, as the values stay live until the next start.
  (void)SaveSettings(seams_.config, date_format_when_opened_, &settings);
  // Reported after saving, so listeners see the values taken over on OK.
  Changed();
  // Saved before QDialog::accept closes, and so deletes, the dialog.
  SavePlace();
  QDialog::accept();
}

void SetupWindow::reject() {
  if (done_) return;
  done_ = true;
  // Replaces every live edit made by the flags and number boxes with the stored values; Changed
  // then lets listeners drop those edits.
  LoadSettings(seams_.config, seams_.login_name, &seams_.settings);
  Changed();
  SavePlace();
  QDialog::reject();
}

}  // namespace vtsk
