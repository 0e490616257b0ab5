#pragma once

#include <set>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QWidget>

namespace vtsk::test_support {

// The inputs of `window` (buttons, check boxes, entries, spins, lists, texts)
// that tests and people could not find by name: unnamed ones, and every
// name used twice. Parts that Qt builds inside a control are not inputs.
inline std::vector<std::string> BadlyNamedInputs(const QWidget& window) {
  std::vector<std::string> bad;
  std::set<QString> seen;
  for (QWidget* w : window.findChildren<QWidget*>()) {
    const bool input = qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                       qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) ||
                       qobject_cast<QPlainTextEdit*>(w);
    QWidget* parent = w->parentWidget();
    const bool inside_control = qobject_cast<QAbstractSpinBox*>(parent) ||
                                qobject_cast<QComboBox*>(parent) || qobject_cast<QTabBar*>(parent);
    if (!input || inside_control) continue;
    const QString name = w->objectName();
    if (name.isEmpty()) {
      bad.push_back("unnamed " + std::string(w->metaObject()->className()));
    } else if (!seen.insert(name).second) {
      bad.push_back("twice " + name.toStdString());
    }
  }
  return bad;
}

}  // namespace vtsk::test_support
