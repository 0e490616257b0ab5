#pragma once

#include <QObject>

#include "personal/clipboard_saver.h"

namespace vtsk {

// Feeds the clipboard saver from the clipboard's change signal: the text is
// read once per change (never polled from the tick, where a hung owner
// would hold up the scheduler), and a text that a password manager marks
// as secret (x-kde-passwordManagerHint) is passed on as secret.
class ClipboardWatch final : public QObject {
  Q_OBJECT

 public:
  explicit ClipboardWatch(ClipboardSaver& saver, QObject* parent = nullptr);

 private:
  void Read();

  ClipboardSaver& saver_;
};

}  // namespace vtsk
