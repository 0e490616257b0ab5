#pragma once

#include <QString>
#include <optional>
#include <string>

#include "platform/date_time.h"
#include "shell/form/form_context.h"

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace vtsk {

// Small helpers the task windows share.

// Dialog units to pixels from the widget's font: x = average character
// width / 4, y = height / 8.
int DialogUnitsX(const QWidget& widget, int units);
int DialogUnitsY(const QWidget& widget, int units);

// Keeps an entry to `characters` characters (not UTF-16 units: the store
// cuts by characters, and a limit in units would split emoji).
void LimitCharacters(QLineEdit* edit, int characters);
// An entry wide enough for `characters` average characters.
void WidthForCharacters(QWidget* widget, int characters);

QString Q(const std::string& text);
std::string S(const QString& text);

// Dates in the user's date format; blank text is no date. A text that is no
// date gives nothing and `*error` the reason.
QString ShowDate(Date date, const FormContext& context);
std::optional<Date> ReadDate(const QString& text, const FormContext& context, std::string* error);

// Times as the editor shows and reads them (AM/PM or 24-hour).
QString ShowTime(Time time, const FormContext& context);
std::optional<Time> ReadTime(const QString& text, const FormContext& context, std::string* error);

}  // namespace vtsk
