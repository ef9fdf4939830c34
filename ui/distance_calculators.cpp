/*
 * Lays out four identical distance calculators down the dialog. Each has two captions, three
 * number fields, Calculate and Reset buttons and a line of asterisks, placed at the heights of its
 * row in Rows. Object names carry the calculator's number, 1 to 4, so each widget can be looked up
 * by name. The builder returns the widgets and connects no signals.
 */
#include "ui/distance_calculators.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "ui/control_helpers.h"
#include "ui/main_controls.h"
#include "ui/number_field.h"

namespace {

const QString Asterisks = QStringLiteral("**********************************");

// Tops of calculator n's heading row, fields, buttons and the line of asterisks below it.
struct CalculatorRows {
  int heading, fields, buttons, asterisks;
};
// Indexed by calculator number minus one. The first three calculators sit 80 px apart. The fourth
// has its fields 15 below its heading and its buttons 28 below its fields, so its rows differ from
// the others.
constexpr CalculatorRows Rows[CalculatorCount] = {
    {72, 88, 112, 136}, {152, 168, 192, 216}, {232, 248, 272, 296}, {312, 327, 355, 383}};

QLabel* Caption(QWidget* parent, const std::string& name, const QString& text, int x, int y) {
  return MakeCaption(parent, name.c_str(), text, x, y);
}

// Bold, as the heading above the calculators and the lines of asterisks between them.
QLabel* BoldCaption(QWidget* parent, const std::string& name, const QString& text, int x, int y) {
  // Starts from the parent's font, so the caption keeps its family and size and only turns bold.
  QFont bold = parent->font();
  bold.setBold(true);
  return MakeCaption(parent, name.c_str(), text, x, y, &bold);
}

QLabel* AsteriskLine(QWidget* parent, const std::string& name, int y) {
  QLabel* line = BoldCaption(parent, name, Asterisks, 8, y);
  SetTextColor(line, window_colors::Blue);
  return line;
}

DistanceCalculator BuildCalculator(QWidget* dialog, int n) {
  // For n = 3 the rows are: heading 232, fields 248, buttons 272, asterisks 296. The names are
  // EditCal3First, EditCal3Second, EditResult3, Calculate3, Reset3 and AsteriskLine3.
  const CalculatorRows& at = Rows[n - 1];
  const std::string number = std::to_string(n);
  const QString qnumber = QString::number(n);
  Caption(dialog, "CalculationLabel" + number, QStringLiteral("Calculation of distance ") + qnumber,
          8, at.heading);
  Caption(dialog, "ResultLabel" + number, QStringLiteral("Result ") + qnumber, 136, at.heading);
  DistanceCalculator c;
  c.First = MakeNumberField(dialog, ("EditCal" + number + "First").c_str(), QStringLiteral("0"), 8,
                            at.fields, 25, 21);
  c.Second = MakeNumberField(dialog, ("EditCal" + number + "Second").c_str(), QStringLiteral("0"),
                             40, at.fields, 25, 21);
  c.Result = MakeNumberField(dialog, ("EditResult" + number).c_str(), QStringLiteral("0"), 72,
                             at.fields, 105, 21);
  // Caption, field and button texts all end in the calculator's number, for example "Calculate 3".
  c.Calculate = new QPushButton(QStringLiteral("Calculate ") + qnumber, dialog);
  Place(c.Calculate, ("Calculate" + number).c_str(), 8, at.buttons, 57, 25);
  c.Reset = new QPushButton(QStringLiteral("Reset ") + qnumber, dialog);
  Place(c.Reset, ("Reset" + number).c_str(), 72, at.buttons, 105, 25);
  AsteriskLine(dialog, "AsteriskLine" + number, at.asterisks);
  return c;
}

}  // namespace

std::array<DistanceCalculator, CalculatorCount> BuildDistanceCalculators(QWidget* dialog) {
  // The heading at y = 40 and its asterisk line at 56 come above calculator 1's heading at 72.
  BoldCaption(dialog, "SerialNumberLabel", QStringLiteral("Serial number of grav. or taons"), 0,
              40);
  AsteriskLine(dialog, "AsteriskLine0", 56);
  std::array<DistanceCalculator, CalculatorCount> calculators;
  // Counting from 1 matches the numbers in the names and the n - 1 indexing of Rows, and stores
  // calculator n in slot n - 1.
  for (int n = 1; n <= CalculatorCount; ++n)
    calculators[static_cast<std::size_t>(n - 1)] = BuildCalculator(dialog, n);
  return calculators;
}
