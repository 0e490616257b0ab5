#pragma once

#include "tasks/ui/editor_page.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vtsk {

// "&Advanced": the alarm sound and the run options.
class AdvancedPage : public EditorPage {
  Q_OBJECT
 public:
  AdvancedPage(Schedule& task, EditorContext& context, QWidget* parent = nullptr);
  void Show() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplyAlarm();
  // "Alarm" or the file accepted: an empty file takes LastWAVFile, a set one
  // is remembered as LastWAVFile.
  void FillSoundFile();
  void BrowseSound();
  void Play();

  QCheckBox* alarm_;
  QLabel* file_label_;
  QLineEdit* file_;
  QPushButton* browse_;
  QPushButton* play_;
  std::vector<std::pair<QCheckBox*, bool Schedule::*>> flags_;
};

}  // namespace vtsk
