/*
 * Builds the advanced start-options dialog for a "Start Program" item. The option code decoded
 * from DDEApplicationName sets the initial state of the wait check box and the two radio groups,
 * and TimeElapsed sets the time-out spin box. Each radio button's group id is the integer value of
 * its priority or show mode, so the checked id casts straight back to the enum. Only the Ok
 * handler builds a changed copy of the item and passes it on; closing any other way writes
 * nothing.
 */
#include "script/ui/start_program_advanced.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "script/script_model.h"
#include "script/text_fields.h"

namespace vtsk {
namespace {

// Upper bound of the time-out spin box. A stored TimeElapsed outside 0..999999 is clamped for
// display: -5 shows as 0, and 1234567 shows as 999999.
constexpr int kTimeOutMax = 999999;   // six digits

// Converts UTF-8 bytes using the view's explicit length, so the view need not end in a NUL.
QString Name(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QDialog* ScriptingStartProgramAdvanced(const Scripting& item, QWidget* parent,
                                       std::function<void(const Scripting&)> on_ok) {
  auto* dialog = new QDialog(parent);
  dialog->setObjectName(QStringLiteral("ScriptingStartProgramAdvanced"));
  dialog->setWindowTitle(QStringLiteral("Start Program - Advanced"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);

  // The item's option code, stored in DDEApplicationName, gives the wait, priority and show
  // choices checked below.
  const StartOptions options = DecodeOptionCode(item.DDEApplicationName);

  auto* wait = new QCheckBox(QStringLiteral("Wait For Program End"), dialog);
  wait->setObjectName(QStringLiteral("WaitForProgramEnd"));
  wait->setChecked(options.wait);
  auto* time_out_label = new QLabel(QStringLiteral("Time out for wait (seconds):"), dialog);
  auto* time_out = new QSpinBox(dialog);
  time_out->setObjectName(QStringLiteral("TimeOut"));
  time_out->setRange(0, kTimeOutMax);
  time_out->setValue(std::clamp(item.TimeElapsed, 0, kTimeOutMax));
  time_out->setToolTip(QStringLiteral("0 waits until the program ends"));
  time_out_label->setBuddy(time_out);
  // The time-out matters only while waiting. The spin box starts enabled or disabled to match the
  // wait box and then follows each toggle.
  time_out->setEnabled(options.wait);
  QObject::connect(wait, &QCheckBox::toggled, time_out, &QWidget::setEnabled);

  auto* priority_box = new QGroupBox(QStringLiteral("Process Priority"), dialog);
  auto* priorities = new QButtonGroup(dialog);
  auto* priority_layout = new QVBoxLayout(priority_box);
  for (const PriorityChoice& p : PriorityChoices()) {
    auto* button = new QRadioButton(Name(p.name), priority_box);
    button->setObjectName(QStringLiteral("Priority") + Name(p.name));
    button->setChecked(p.priority == options.priority);
    // The button's id is the priority's integer value, which the Ok handler reads back through
    // checkedId().
    priorities->addButton(button, static_cast<int>(p.priority));
    priority_layout->addWidget(button);
  }

  auto* mode_box = new QGroupBox(QStringLiteral("Window Mode"), dialog);
  auto* modes = new QButtonGroup(dialog);
  auto* mode_layout = new QVBoxLayout(mode_box);
  for (const WindowModeChoice& m : WindowModeChoices()) {
    auto* button = new QRadioButton(Name(m.name), mode_box);
    // Mode button names use the numeric show mode, for example "WindowMode3", not the display text
    // that the priority buttons use.
    button->setObjectName(QStringLiteral("WindowMode%1").arg(static_cast<int>(m.show)));
    button->setChecked(m.show == options.show);
    modes->addButton(button, static_cast<int>(m.show));
    mode_layout->addWidget(button);
  }

  auto* ok = new QPushButton(QStringLiteral("&Ok"), dialog);
  ok->setObjectName(QStringLiteral("Ok"));
  ok->setDefault(true);
  // The item and callback are captured by value, so the result starts from the item as it was when
  // the dialog opened.
  QObject::connect(ok, &QPushButton::clicked, dialog,
                   [dialog, item, wait, time_out, priorities, modes, on_ok = std::move(on_ok)] {
                     Scripting changed = item;
                     StartOptions chosen;
                     chosen.wait = wait->isChecked();
                     chosen.priority = static_cast<ProcessPriority>(priorities->checkedId());
                     chosen.show = static_cast<ShowMode>(modes->checkedId());
                     // The code takes the first three characters; the rest
                     // of the field is blank.
                     SetOptionCode(changed, chosen);
                     // The time-out is taken even when waiting is off, because turning off the
                     // wait box only disables the spin box and leaves its value.
                     changed.TimeElapsed = time_out->value();
                     dialog->accept();
                     // on_ok runs after accept() has closed the dialog and receives the copied
                     // item, so the caller gets the new values.
                     if (on_ok) on_ok(changed);
                   });

  auto* time_row = new QHBoxLayout;
  time_row->addWidget(time_out_label);
  time_row->addWidget(time_out);
  auto* groups = new QHBoxLayout;
  groups->addWidget(priority_box);
  groups->addWidget(mode_box);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(wait);
  layout->addLayout(time_row);
  layout->addLayout(groups);
  layout->addLayout(buttons);

  // open() shows the dialog window-modal and returns at once; the result arrives only through
  // on_ok.
  dialog->open();
  return dialog;
}

}  // namespace vtsk
