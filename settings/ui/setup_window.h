#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <QDialog>

#include "engine/date_picture.h"
#include "platform/dialogs.h"
#include "settings/config_store.h"
#include "settings/housekeeping.h"
#include "settings/load_settings.h"
#include "settings/settings.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QSpinBox;
class QVBoxLayout;

namespace vtsk {

// What the settings window works with. All references outlive the window.
struct SetupSeams {
  ConfigStore& config;  // its Dialogs show the save errors and "Information"
  Settings& settings;   // the live settings, edited in place
  LoginNameSource login_name;
  HousekeepingTargets housekeeping;
  Dialogs& dialogs;  // the housekeeping questions and results
  // Called whenever the live settings changed (a control, OK, Cancel), so
  // that the engine and the script runner use the new values at once.
  std::function<void(const Settings&)> changed;
  // Where the window keeps its place, under kPlacementName: restored before
  // it is first shown, saved when it closes. Empty: nowhere.
  std::function<void(QWidget&, std::string_view)> restore_place;
  std::function<void(const QWidget&, std::string_view)> save_place;
  // The locale whose date forms "Windows Default" and "Windows Default 2" name.
  DateLocale date_locale = LoadDateLocale("");
};

// "Vantaskel Setup (Preferences)": the preferences on five pages ("Start
// Up", "General", "History", "Scripting", "Housekeeping"), "Scheduler
// active" below them, "&OK" and "Cancel". Its controls edit the live
// settings as they change, except the two scripting values and the date
// format, which take effect on OK. OK stores everything (SaveSettings);
// Cancel reads everything back from the store (LoadSettings). The
// housekeeping buttons act at once, whatever OK or Cancel do later.
//
// Open it with open() or show(), never exec(): it must not hold up the
// scheduler. It deletes itself when closed.
class SetupWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr std::string_view kPlacementName = "Setup";

  explicit SetupWindow(SetupSeams seams, QWidget* parent = nullptr);

  void accept() override;
  void reject() override;

 private:
  QWidget* StartUpPage();
  QWidget* GeneralPage();
  QWidget* HistoryPage();
  QWidget* ScriptingPage();
  QWidget* HousekeepingPage();

  template <typename K>
  QCheckBox* AddFlag(QVBoxLayout* layout, const char* caption, const char* tip = nullptr);
  template <typename K>
  QSpinBox* LiveNumber(int min, int max, const char* tip);
  QComboBox* DateFormats();
  void Changed();
  void SavePlace();

  SetupSeams seams_;
  std::string date_format_when_opened_;
  QSpinBox* scripting_delay_ = nullptr;
  QSpinBox* burst_size_ = nullptr;
  QComboBox* date_format_ = nullptr;
  bool done_ = false;
};

}  // namespace vtsk
