#include "shell/form/form_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/form/form_declaration.h"
#include "shell/form/window_position.h"

namespace vtsk {
namespace {

// Keeps a text input to `limit` characters (code points): QLineEdit's own
// limit counts UTF-16 units and would cut a text of emoji in half.
void LimitCharacters(QLineEdit* edit, int limit) {
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, limit](const QString& text) {
    const QList<uint> points = text.toUcs4();
    if (points.size() <= limit) return;
    const int cursor = edit->cursorPosition();
    edit->setText(QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), limit));
    edit->setCursorPosition(std::min(cursor, static_cast<int>(edit->text().size())));
  });
}

int AverageCharWidth(const QWidget& widget) {
  return widget.fontMetrics().averageCharWidth();
}

}  // namespace

FormWindow::FormWindow(std::unique_ptr<FormLogic> logic, FormContext& context, QWidget* parent)
    : QDialog(parent), logic_(std::move(logic)), context_(context) {
  // Not WA_DeleteOnClose: a close that arrives inside a box's event loop
  // must not delete the window under the step that showed the box, and Qt
  // may run that deletion before the step returns. End() deletes it once no
  // step is running.
  setObjectName(QString::fromStdString(logic_->Procedure()));
  Build();
}

FormWindow::~FormWindow() = default;

void FormWindow::Build() {
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  const auto inputs = logic_->Inputs();
  for (const InputDescription& input : inputs) {
    QWidget* widget = nullptr;
    const QString label = QString::fromStdString(input.label);
    if (input.kind == static_cast<int>(InputKind::kCheck)) {
      auto* check = new QCheckBox(label, this);
      widget = check;
      form->addRow(QString(), check);
    } else {
      auto* edit = new QLineEdit(this);
      if (input.width > 0) {
        LimitCharacters(edit, input.width);
        edit->setMinimumWidth(std::min(input.width, 60) * AverageCharWidth(*edit) + 12);
      }
      widget = edit;
      auto* caption = new QLabel(label, this);
      caption->setBuddy(edit);
      form->addRow(caption, edit);
    }
    widget->setObjectName(QString::fromStdString(input.name));
    widget->installEventFilter(this);
    inputs_.push_back(widget);
  }
  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(QString::fromStdString(logic_->OkText()), QDialogButtonBox::AcceptRole);
  cancel_ = buttons->addButton(QString::fromStdString(logic_->CancelText()),
                               QDialogButtonBox::RejectRole);
  ok_->setObjectName("OK");
  cancel_->setObjectName("Cancel");
  ok_->setDefault(true);
  layout->addWidget(buttons);
  connect(ok_, &QPushButton::clicked, this, &FormWindow::OnOk);
  connect(cancel_, &QPushButton::clicked, this, &FormWindow::OnCancel);
  if (!logic_->Resizable()) layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool FormWindow::Start(Request request, std::int64_t pointer) {
  busy_ = true;
  const QPointer<FormWindow> self(this);
  const bool shown = logic_->Open(request, pointer);
  if (!self) return false;
  busy_ = false;
  if (!shown || close_pending_) {
    End();
    return false;
  }
  setWindowTitle(QString::fromStdString(logic_->Caption()));
  ShowTexts();
  const bool read_only = logic_->ReadOnly();
  for (QWidget* input : inputs_) {
    if (auto* edit = qobject_cast<QLineEdit*>(input)) edit->setReadOnly(read_only);
    if (auto* check = qobject_cast<QCheckBox*>(input)) check->setEnabled(!read_only);
  }
  RestorePosition(*this, context_.position_file, logic_->Procedure(), logic_->Resizable());
  setWindowModality(parentWidget() != nullptr ? Qt::WindowModal : Qt::NonModal);
  open();
  if (!inputs_.empty()) inputs_.front()->setFocus();
  return true;
}

void FormWindow::ShowTexts() {
  const std::vector<std::string> texts = logic_->Texts();
  for (std::size_t i = 0; i < inputs_.size() && i < texts.size(); ++i) {
    if (auto* edit = qobject_cast<QLineEdit*>(inputs_[i])) {
      edit->setText(QString::fromStdString(texts[i]));
    } else if (auto* check = qobject_cast<QCheckBox*>(inputs_[i])) {
      check->setChecked(texts[i] == "1");
    }
  }
}

std::vector<std::string> FormWindow::ReadTexts() const {
  std::vector<std::string> texts;
  for (QWidget* input : inputs_) {
    if (auto* edit = qobject_cast<QLineEdit*>(input)) {
      texts.push_back(edit->text().toStdString());
    } else if (auto* check = qobject_cast<QCheckBox*>(input)) {
      texts.push_back(check->isChecked() ? "1" : "0");
    } else {
      texts.emplace_back();
    }
  }
  return texts;
}

void FormWindow::Apply(const FormStep& step) {
  if (step.kind == FormStep::kClose) {
    End();
    return;
  }
  if (step.reload) ShowTexts();
  if (step.focus >= 0 && step.focus < static_cast<int>(inputs_.size())) {
    QWidget* input = inputs_[step.focus];
    input->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(input)) {
      if (step.select) edit->selectAll();
    }
  }
}

// Each step may show boxes, and a box runs a nested event loop in which the
// user may close this window or its list. Neither is deleted while busy_ is
// set (see closeEvent and BrowseWindow::DeleteWhenIdle); a close asked for
// meanwhile is carried out when the step returns.
void FormWindow::OnOk() {
  if (busy_ || ended_) return;
  busy_ = true;
  const QPointer<FormWindow> self(this);
  const FormStep step = logic_->Ok(ReadTexts());
  if (!self) return;
  busy_ = false;
  Apply(step);
  if (close_pending_) End();
}

void FormWindow::OnCancel() {
  if (busy_ || ended_) return;
  busy_ = true;
  const QPointer<FormWindow> self(this);
  const FormStep step = logic_->Cancel(ReadTexts());
  if (!self) return;
  busy_ = false;
  Apply(step);
  if (close_pending_) End();
}

void FormWindow::Finish() {
  ended_ = true;
  if (isVisible()) SavePosition(*this, context_.position_file, logic_->Procedure());
  emit formFinished(logic_->GetResponse(), logic_->Pointer());
}

void FormWindow::End() {
  if (ended_) return;
  if (isVisible()) {
    close();   // closeEvent finishes
  } else {
    Finish();
    deleteLater();
  }
}

void FormWindow::closeEvent(QCloseEvent* event) {
  if (ended_) {
    QDialog::closeEvent(event);
    if (event->isAccepted()) deleteLater();
    return;
  }
  // A close while a step's box is open (the list closing from inside that
  // box's loop) is carried out when the step returns.
  if (busy_) {
    close_pending_ = true;
    event->ignore();
    return;
  }
  // The close box, or the list closing: the form ends as Cancel would,
  // without asking (the user may be closing everything).
  Finish();
  QDialog::closeEvent(event);
  deleteLater();
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    OnCancel();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    OnOk();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Apostrophe && (key->modifiers() & Qt::ControlModifier)) {
      for (std::size_t i = 0; i < inputs_.size(); ++i) {
        if (inputs_[i] != watched) continue;
        if (auto text = logic_->Recall(static_cast<int>(i))) {
          if (auto* edit = qobject_cast<QLineEdit*>(inputs_[i]))
            edit->setText(QString::fromStdString(*text));
          if (auto* check = qobject_cast<QCheckBox*>(inputs_[i])) check->setChecked(*text == "1");
        }
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vtsk
