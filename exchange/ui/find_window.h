#pragma once

#include <QDialog>

#include "exchange/text_find.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace vtsk {

// "Searching Text...": what to find, whole word, case and direction. Opened
// with open() (window-modal to the viewer, no nested loop); "Find" accepts,
// "Cancel" rejects. Deletes itself when closed.
class FindWindow final : public QDialog {
 public:
  FindWindow(const FindOptions& start, QWidget* parent);
  // The settings as the user left them ("Find What:" cut to its 20 characters).
  FindOptions Options() const;

 private:
  QLineEdit* what_;
  QCheckBox* whole_word_;
  QCheckBox* match_case_;
  QRadioButton* up_;
  QRadioButton* down_;
};

}  // namespace vtsk
