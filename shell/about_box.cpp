/*
 * Shows the About dialog: a banner picture above a plain-text description and an OK button,
 * deleted when it closes. The dialog filters the picture label's own events, so a left click on
 * the banner runs the callback given to the constructor instead of reaching the label.
 */
#include "shell/about_box.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "shell/frame_art.h"

namespace vtsk {

AboutBox::AboutBox(const QString& caption, const QString& data_folder,
                   std::function<void()> picture_clicked, QWidget* parent)
    : QDialog(parent), picture_clicked_(std::move(picture_clicked)) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About Vantaskel"));
  // The box deletes itself on close, so it is created with new and nobody keeps an owning pointer.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("AboutPicture"));
  picture->setPixmap(BannerPicture(48));
  // The dialog sees the label's events first; eventFilter turns a left click on it into a call of
  // picture_clicked_.
  picture->installEventFilter(this);
  picture_ = picture;
  // The hand cursor appears only when a click actually does something.
  if (picture_clicked_) picture->setCursor(Qt::PointingHandCursor);
  layout->addWidget(picture, 0, Qt::AlignHCenter);
  auto* text = new QLabel(this);
  text->setObjectName(QStringLiteral("AboutText"));
  // Plain text keeps a caption or data folder that contains markup characters from being read as
  // rich text.
  text->setTextFormat(Qt::PlainText);
  text->setAlignment(Qt::AlignHCenter);
  text->setText(caption + QStringLiteral(
                              "\n\nA scheduler, reminder and automation program for the "
                              "Linux desktop.\nIt runs programs and shows reminders when "
                              "they fall due, and drives other windows with scripts.\n\n"
                              "Data folder: ") +
                data_folder);
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
  // Only the release of the left button over the picture counts, and only when a callback was
  // given; that event is then consumed, and every other event goes on to QDialog.
  if (watched == picture_ && picture_clicked_ && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    picture_clicked_();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vtsk
