/*
 * Builds every control of the taon editor at fixed pixel positions into one EditorControls record,
 * then sets the tab order. BuildEditorControls calls the builders in a fixed sequence: parameters,
 * the taon's fields and buttons, the table, the file-name row, and then the distance calculators.
 * SetEditorTabOrder reads every pointer the builders stored, so it has to run after all of them.
 * Each builder receives the dialog as parent. Nothing here connects signals.
 */
#include "ui/taon_editor_controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <vector>

#include "ui/control_helpers.h"
#include "ui/editor_table.h"
#include "ui/main_controls.h"
#include "ui/number_field.h"
#include "ui/parameter_fields.h"
#include "ui/tab_order.h"
#include "ui/window_fonts.h"

namespace {

// Passes no font, so the caption's look is left to MakeCaption.
QLabel* Caption(QWidget* parent, const char* name, const QString& text, int x, int y) {
  return MakeCaption(parent, name, text, x, y);
}

// Passes the font by address, then sets the label's text colour separately.
QLabel* Caption(QWidget* parent, const char* name, const QString& text, int x, int y,
                const QFont& font, const QColor& color) {
  QLabel* label = MakeCaption(parent, name, text, x, y, &font);
  SetTextColor(label, color);
  return label;
}

// The dt field's design text uses a comma as its decimal separator. The parameter fields come back
// from BuildParameterFields in the order that the tab order later follows.
void BuildParameters(QWidget* dialog, EditorControls& c) {
  Caption(dialog, "DifferentialLabel", QStringLiteral("Differential of time"), 0, 0);
  Caption(dialog, "DtLabel", QStringLiteral("dt="), 0, 21, SansPixelFont(13, false), Qt::black);
  c.EditDT = MakeNumberField(dialog, "EditDT", QStringLiteral("0,01"), 16, 16, 65, 21);

  Caption(dialog, "ParametersLabel", QStringLiteral("Parametrs"), 200, 0);
  c.Parameters =
      BuildParameterFields(dialog, ParameterGrid{{184, 288}, {200, 304}, 24, 16, 81, 21});
}

// The order of fields[] becomes the order of TaonFields. SubmitClick pairs that order with X, Y,
// Z, Ux, Uy and Uz, so reordering the table changes which value each field stores.
void BuildTaonFields(QWidget* dialog, EditorControls& c) {
  Caption(dialog, "TaonLabel", QStringLiteral("Gravon or Taon"), 240, 152, SansPixelFont(13, false),
          window_colors::Navy);
  c.NumberOfTaon = Caption(dialog, "NumberOfTaon", QStringLiteral("1"), 336, 149,
                           SansPixelFont(16, true), Qt::black);
  c.NumberOfTaon->setMinimumWidth(24);  // room for two digits

  struct Field {
    const char* name;
    const char* labelName;
    const char* caption;
    int labelX, y;
  };
  static const Field fields[6] = {
      {"EditX", "LabelX", "X =", 224, 192},   {"EditY", "LabelY", "Y =", 224, 216},
      {"EditZ", "LabelZ", "Z =", 224, 240},   {"EditV", "LabelV", "u(x)=", 216, 288},
      {"EditU", "LabelU", "u(y)=", 216, 312}, {"EditW", "LabelW", "u(z)=", 216, 336}};
  Caption(dialog, "CoordinatesLabel", QStringLiteral("Coordinats"), 240, 176);
  Caption(dialog, "VelocityLabel", QStringLiteral("VeloCity"), 240, 272);
  for (std::size_t i = 0; i < 6; ++i) {
    const Field& f = fields[i];
    // Each caption sits 8 pixels below its field's top. For example, EditX at y 192 gets its
    // caption at y 200.
    Caption(dialog, f.labelName, QString::fromLatin1(f.caption), f.labelX, f.y + 8);
    c.TaonFields[i] = MakeNumberField(dialog, f.name, QStringLiteral("0"), 240, f.y, 121, 21);
  }

  c.DaoTrue = new QCheckBox(QStringLiteral("There is Gravon or Taon"), dialog);
  Place(c.DaoTrue, "DaoTrue", 224, 368, 137, 17);
  // The substitute font runs a little wider than the design's; the caption stays whole.
  c.DaoTrue->resize(std::max(137, c.DaoTrue->sizeHint().width()), 17);
  c.Submit = new QPushButton(QStringLiteral("&Yes"), dialog);
  Place(c.Submit, "Submit", 224, 387, 65, 25);
  // The ampersand in "&Yes" makes Alt+Y its shortcut, and the style adds its standard Yes icon.
  c.Submit->setIcon(dialog->style()->standardIcon(QStyle::SP_DialogYesButton));
  c.Saveas = new QPushButton(QStringLiteral("&Save As"), dialog);
  Place(c.Saveas, "Saveas", 296, 387, 67, 25);
}

void BuildFileAndButtons(QWidget* dialog, EditorControls& c) {
  Caption(dialog, "FileNameLabel", QStringLiteral("FileName"), 16, 400, SansPixelFont(13, false),
          window_colors::Navy);
  // The design text "EditFileName" stays in the field until the editor puts a chosen file name
  // there.
  c.EditFileName =
      MakeEdit(dialog, "EditFileName", QStringLiteral("EditFileName"), 8, 419, 593, 24);
  c.EditFileName->setFont(SansPixelFont(13, true));
  SetTextColor(c.EditFileName, window_colors::Blue);
  c.OKBtn = new QPushButton(QStringLiteral("OK"), dialog);
  Place(c.OKBtn, "OKBtn", 623, 418, 75, 26);
  c.CancelBtn = new QPushButton(QStringLiteral("Cancel"), dialog);
  Place(c.CancelBtn, "CancelBtn", 703, 418, 75, 26);
}

// As the dialog reads, column by column: dt and the four calculators below it; the
// parameters group by group, the taon's fields and buttons; the table; then the bottom
// row with the file name, OK and Cancel.
void SetEditorTabOrder(const EditorControls& c) {
  // Each calculator contributes five widgets in a row, so the calculators come right after dt in
  // one block.
  std::vector<QWidget*> order = {c.EditDT};
  for (const DistanceCalculator& calculator : c.Calculators)
    order.insert(order.end(), {calculator.First, calculator.Second, calculator.Result,
                               calculator.Calculate, calculator.Reset});
  order.insert(order.end(), c.Parameters.begin(), c.Parameters.end());
  order.insert(order.end(), c.TaonFields.begin(), c.TaonFields.end());
  order.insert(order.end(),
               {c.DaoTrue, c.Submit, c.Saveas, c.DaonsTable, c.EditFileName, c.OKBtn, c.CancelBtn});
  SetTabOrder(order);
}

}  // namespace

// Creation order does not decide tabbing, because SetEditorTabOrder sets it explicitly at the end.
// The table placed at 386,2 shows the given model.
EditorControls BuildEditorControls(QWidget* dialog, ListingModel* table) {
  EditorControls c;
  BuildParameters(dialog, c);
  BuildTaonFields(dialog, c);
  c.DaonsTable = new EditorTable(table, dialog);
  Place(c.DaonsTable, "DaonsTable", 386, 2, 399, 399);
  BuildFileAndButtons(dialog, c);
  c.Calculators = BuildDistanceCalculators(dialog);
  SetEditorTabOrder(c);
  return c;
}
