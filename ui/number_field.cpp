#include "ui/number_field.h"

#include <QLineEdit>
#include <QLocale>

#include "model/number_text.h"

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
