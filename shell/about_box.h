#pragma once

#include <QDialog>
#include <functional>

namespace vtsk {

// "About Vantaskel": the program's name, version, purpose and data folder
// under its banner. A click on the banner runs `picture_clicked` when one
// is given (the window-lookup list while "Monitor Windows" is set).
class AboutBox final : public QDialog {
  Q_OBJECT

 public:
  AboutBox(const QString& caption, const QString& data_folder,
           std::function<void()> picture_clicked, QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* picture_ = nullptr;
  std::function<void()> picture_clicked_;
};

}  // namespace vtsk
