#include "ui/number_field.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>

#include "model/number_text.h"
#include "ui/control_helpers.h"

namespace {

// A field leaving the focus deselects but keeps its cursor, and so its scroll: the cursor
// goes to the start. A field given the focus by the keyboard selects all with the cursor
// at the end: the field handles that first, then the same selection runs from the end
// back to the start.
class StartInSight : public QObject {
 public:
  explicit StartInSight(QLineEdit* field) : QObject(field) { field->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::FocusOut) return false;
    // A menu or a context menu opened over the field leaves it as it is.
    if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) return false;
    // A field being destroyed is no longer a QLineEdit when it loses the focus.
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field == nullptr) return false;
    if (type == QEvent::FocusOut) {
      field->setCursorPosition(0);
      return false;
    }
    field->event(event);
    const int length = static_cast<int>(field->text().size());
    if (length > 0 && field->selectedText().size() == length) field->setSelection(length, -length);
    return true;
  }
};

}  // namespace

char LocaleDecimalSeparator() {
  const QString point = QLocale().decimalPoint();
  if (point.size() == 1 && point[0].unicode() < 0x80) return static_cast<char>(point[0].unicode());
  return '.';
}

void ShowNumber(QLineEdit* field, long double value) {
  field->setText(QString::fromStdString(FormatFloat(value, LocaleDecimalSeparator())));
  field->setCursorPosition(0);
}

std::optional<long double> EditedNumber(const QLineEdit* field) {
  if (!field->isModified()) return std::nullopt;
  return ParseFloat(field->text().toStdString(), LocaleDecimalSeparator());
}

void KeepStartInSight(QLineEdit* field) {
  new StartInSight(field);
}

QLineEdit* MakeNumberField(QWidget* parent, const char* name, const QString& text, int x, int y,
                           int width, int height) {
  QLineEdit* field = MakeEdit(parent, name, text, x, y, width, height);
  KeepStartInSight(field);
  return field;
}
