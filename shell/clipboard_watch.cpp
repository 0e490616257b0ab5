/*
 * Keeps the clipboard saver's current text in step with the system clipboard, read on every change
 * signal and once at construction.
 */
#include "shell/clipboard_watch.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace vtsk {

ClipboardWatch::ClipboardWatch(ClipboardSaver& saver, QObject* parent)
    : QObject(parent), saver_(saver) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  connect(clipboard, &QClipboard::dataChanged, this, &ClipboardWatch::Read);
  Read();   // what is there at start is recorded by the first check
}

void ClipboardWatch::Read() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
  ClipboardText current;
  if (data != nullptr) {
    const QString hint = QStringLiteral("x-kde-passwordManagerHint");
    // Secret only when the hint format is present and its data, trimmed, is exactly "secret"; with
    // no data or no text, a default ClipboardText still replaces the saver's current one.
    current.secret = data->hasFormat(hint) && data->data(hint).trimmed() == "secret";
    if (data->hasText()) current.text = data->text().toStdString();
  }
  saver_.SetCurrent(std::move(current));
}

}  // namespace vtsk
