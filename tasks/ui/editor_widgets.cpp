/*
 * Shared helpers for the task editor windows. They convert dialog units to pixels from a widget's
 * font, limit and size line entries, convert between std::string and QString, and show or read
 * dates and times in the formats a FormContext holds. Dates go through the date picture the
 * context names. Times go through the editor's time entry rules.
 */
#include "tasks/ui/editor_widgets.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QWidget>

#include "engine/date_picture.h"
#include "tasks/ui/time_entry.h"

namespace vtsk {

// Example: with an average character width of 8 pixels, 226 units give 226 * 8 / 4 = 452 pixels;
// integer division rounds down.
int DialogUnitsX(const QWidget& widget, int units) {
  return units * widget.fontMetrics().averageCharWidth() / 4;
}

int DialogUnitsY(const QWidget& widget, int units) {
  return units * widget.fontMetrics().height() / 8;
}

// No code point takes more than two UTF-16 units, so twice the limit never refuses text that is
// within it. The handler then counts code points: with a limit of 3, typing "abcd" leaves "abc"
// with the cursor at 3 at most. setText does not emit textEdited, so the handler does not run
// again on its own change.
void LimitCharacters(QLineEdit* edit, int characters) {
  // UTF-16 units are at least the characters; cut by characters after edits.
  edit->setMaxLength(characters * 2);
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, characters](const QString& text) {
    const std::u32string wide = text.toStdU32String();
    if (static_cast<int>(wide.size()) <= characters) return;
    const int cursor = edit->cursorPosition();
    edit->setText(QString::fromStdU32String(wide.substr(0, characters)));
    edit->setCursorPosition(std::min(cursor, static_cast<int>(edit->text().size())));
  });
}

void WidthForCharacters(QWidget* widget, int characters) {
  widget->setMinimumWidth(characters * widget->fontMetrics().averageCharWidth() + 12);
}

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

namespace {
// When the configured picture names no known date code, a fixed default code is used, so showing
// and reading always have a format.
int DateCode(const FormContext& context) {
  return DateCodeOfPicture(context.date_format).value_or(3);
}
}  // namespace

QString ShowDate(Date date, const FormContext& context) {
  return Q(FormatDatePicture(date, DateCode(context), context.date_locale));
}

std::optional<Date> ReadDate(const QString& text, const FormContext& context, std::string* error) {
  // Text that is blank or only whitespace is no date: it reads as 0 and sets no error.
  if (text.trimmed().isEmpty()) return Date{0};
  Date date = 0;
  const Status s = ParseDatePicture(S(text), DateCode(context), context.date_locale, &date);
  if (!s.ok()) {
    *error = s.text();
    return std::nullopt;
  }
  return date;
}

QString ShowTime(Time time, const FormContext& context) {
  return Q(ShowEditorTime(time, context.time_locale));
}

std::optional<Time> ReadTime(const QString& text, const FormContext& context, std::string* error) {
  Time time = 0;
  const Status s = ReadEditorTime(S(text), context.time_locale, &time);
  if (!s.ok()) {
    *error = s.text();
    return std::nullopt;
  }
  return time;
}

}  // namespace vtsk
