/*
 * Builds the ten parameter edits with their labels, and wraps them with the time-step field in
 * ParameterFieldSet, whose index i matches the i-th pointer of TaonState::StoredScalars. Values go
 * to the fields through Show and come back through Edited, which converts every touched field
 * before any is stored. Store then writes them and clears the fields' modified flags, so they
 * count as unedited again.
 */
#include "ui/parameter_fields.h"

#include <QLabel>
#include <QLineEdit>

#include "model/taon_state.h"
#include "ui/control_helpers.h"
#include "ui/main_controls.h"
#include "ui/number_field.h"

std::array<QLineEdit*, 10> BuildParameterFields(QWidget* parent, const ParameterGrid& grid) {
  static const char* names[10] = {"EditA1", "EditB1", "EditC1", "EditD1", "EditF1",
                                  "EditA2", "EditB2", "EditC2", "EditD2", "EditF2"};
  static const char* labelNames[10] = {"LabelA1", "LabelB1", "LabelC1", "LabelD1", "LabelF1",
                                       "LabelA2", "LabelB2", "LabelC2", "LabelD2", "LabelF2"};
  static const char* captions[10] = {"A1", "B1", "C1", "D1", "F1", "A2", "B2", "C2", "D2", "F2"};
  static const char* designTexts[5] = {"1", "1", "2", "3", "4"};
  std::array<QLineEdit*, 10> fields{};
  // Index i is laid out as group i / 5 (the column) and row i % 5: for i = 7 (EditC2) that is
  // group 1, row 2, so its label sits at labelTop + 48 and its design text is "2".
  for (int i = 0; i < 10; ++i) {
    const int group = i / 5;
    const int row = i % 5;
    const QString caption = QString::fromLatin1(captions[i]);
    const int labelY = grid.labelTop + 24 * row;
    if (grid.labelWidth > 0)
      MakeLabel(parent, labelNames[i], caption, grid.labelX[group], labelY, grid.labelWidth,
                grid.labelHeight);
    else
      MakeCaption(parent, labelNames[i], caption, grid.labelX[group], labelY);
    QLineEdit* edit =
        MakeNumberField(parent, names[i], QString::fromLatin1(designTexts[row]), grid.fieldX[group],
                        grid.fieldTop + 24 * row, grid.fieldWidth, grid.fieldHeight);
    SetBaseColor(edit, group == 0 ? window_colors::Lime : window_colors::Yellow);
    fields[static_cast<std::size_t>(i)] = edit;
  }
  return fields;
}

ParameterFieldSet::ParameterFieldSet(QLineEdit* dt, const std::array<QLineEdit*, 10>& parameters) {
  fields_[0] = dt;
  // fields_[0] is the time step, so parameter i lands at i + 1, in the order of StoredScalars.
  for (std::size_t i = 0; i < parameters.size(); ++i) fields_[i + 1] = parameters[i];
}

std::size_t ParameterFieldSet::IndexOf(const QObject* field) const {
  for (std::size_t i = 0; i < Count; ++i)
    if (fields_[i] == field) return i;
  // Count doubles as the not-found result; check for it before passing the index to Field or
  // Edited, which do not check their index.
  return Count;
}

void ParameterFieldSet::Show(const TaonState& taons) const {
  const auto values = taons.StoredScalars();
  for (std::size_t i = 0; i < Count; ++i) ShowNumber(fields_[i], *values[i]);
}

std::optional<long double> ParameterFieldSet::Edited(std::size_t i) const {
  return EditedNumber(fields_[i]);
}

ParameterFieldSet::Values ParameterFieldSet::Edited() const {
  Values values;
  for (std::size_t i = 0; i < Count; ++i) values[i] = Edited(i);
  return values;
}

void ParameterFieldSet::Apply(const Values& values, TaonState& taons) {
  const auto targets = taons.StoredScalars();
  for (std::size_t i = 0; i < Count; ++i)
    if (values[i]) *targets[i] = *values[i];
}

void ParameterFieldSet::MarkShown(const Values& values) const {
  for (std::size_t i = 0; i < Count; ++i)
    if (values[i]) fields_[i]->setModified(false);
}

void ParameterFieldSet::Store(const Values& values, TaonState& taons) const {
  Apply(values, taons);
  MarkShown(values);
}
