#pragma once

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

#include "exchange/text_find.h"
#include "platform/dialogs.h"

class QListWidget;
class QPushButton;

namespace vtsk {

class ReportPrinter;

// A read-only text file shown line by line in a fixed-pitch list, with
// "&Print", "&Find...", "Find Next" and "&Close": the key list and the
// event log. A non-modal top-level window that deletes itself when closed.
// The end/beginning-of-file questions go through `dialogs`.
class TextViewer final : public QWidget {
 public:
  TextViewer(const QString& title, std::vector<std::string> lines, Dialogs& dialogs,
             ReportPrinter& printer, QWidget* parent = nullptr);

  // Replaces the lines shown (the highlight goes back to none).
  void SetLines(std::vector<std::string> lines);
  const std::vector<std::string>& Lines() const { return lines_; }
  // The highlighted line, if any.
  std::optional<std::size_t> CurrentLine() const;
  const FindOptions& LastFind() const { return find_; }

 private:
  void OpenFind();
  void FindNext();
  void Print();

  std::vector<std::string> lines_;
  Dialogs& dialogs_;
  ReportPrinter& printer_;
  FindOptions find_;
  QListWidget* list_;
};

}  // namespace vtsk
