/*
 * Reads and writes plain text on the CLIPBOARD selection, not PRIMARY, through the application's
 * QClipboard; without a clipboard, reading gives no value and writing fails with kOther.
 */
#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace vtsk {

std::optional<std::string> QtClipboard::Text() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return std::nullopt;
  const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
  // Data with no text format gives nullopt, while an empty text gives an empty string.
  if (data == nullptr || !data->hasText()) return std::nullopt;
  // The Qt string is converted to UTF-8.
  return data->text().toStdString();
}

Status QtClipboard::SetText(const std::string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return Status::Error(ErrorCode::kOther, "no clipboard (no display)");
  clipboard->setText(QString::fromStdString(text), QClipboard::Clipboard);
  return {};
}

}  // namespace vtsk
