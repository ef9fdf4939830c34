// The taon editor's buttons: Yes, OK, Save As and the distance calculators.

#include <QCheckBox>
#include <QLineEdit>

#include "model/number_text.h"
#include "model/scene_file.h"
#include "model/start_file.h"
#include "ui/editor_table.h"
#include "ui/number_field.h"
#include "ui/table_distance.h"
#include "ui/taon_editor.h"
#include "ui/user_dialogs.h"

namespace {

// The numbers of the fields edited since they were filled, all converted before any is
// stored: the first that does not convert raises its error.
template <std::size_t N>
std::array<std::optional<long double>, N> EditedNumbers(const std::array<QLineEdit*, N>& fields) {
  std::array<std::optional<long double>, N> values;
  for (std::size_t i = 0; i < N; ++i) values[i] = EditedNumber(fields[i]);
  return values;
}

// Stores each converted number; its field then counts as showing the state again.
template <std::size_t N>
void StoreEdited(const std::array<QLineEdit*, N>& fields,
                 const std::array<long double*, N>& targets,
                 const std::array<std::optional<long double>, N>& values) {
  for (std::size_t i = 0; i < N; ++i) {
    if (!values[i]) continue;
    *targets[i] = *values[i];
    fields[i]->setModified(false);
  }
}

}  // namespace

void TaonEditorDialog::SubmitClick() {
  const int n = shownTaon_;
  const auto values = EditedNumbers(controls_.TaonFields);
  StoreEdited(
      controls_.TaonFields,
      {&scene_.X[n], &scene_.Y[n], &scene_.Z[n], &scene_.Ux[n], &scene_.Uy[n], &scene_.Uz[n]},
      values);
  // A presence byte kept from a file stays as it was while the box says the same.
  const bool ticked = controls_.DaoTrue->isChecked();
  if (ticked != scene_.Present(n)) scene_.Exists[n] = ticked ? 1 : 0;
  FillEditorTable();
}

void TaonEditorDialog::OKBtnClick() {
  const ParameterFieldSet::Values values = parameterFields_.Edited();
  const std::optional<QString> chosen = dialogs_.ChooseSceneToSave(this);
  if (!chosen) return;
  const std::string fileName = chosen->toStdString();
  StoreParametersAndSave(values, fileName);
  scene_.CurrentFileName = fileName;
  AlignPresentTaons();
  // The scene is saved: the editor closes with OK even if the start file cannot be written.
  accept();
  RememberCurrentScene(scene_, startFile_, writeFaults_);
}

void TaonEditorDialog::SaveasClick() {
  const ParameterFieldSet::Values values = parameterFields_.Edited();
  const std::optional<QString> chosen = dialogs_.ChooseSceneToSave(this);
  if (!chosen) return;
  controls_.EditFileName->setText(*chosen);
  StoreParametersAndSave(values, chosen->toStdString());
}

void TaonEditorDialog::StoreParametersAndSave(const ParameterFieldSet::Values& values,
                                              const std::string& fileName) {
  const auto targets = scene_.StoredScalars();
  std::array<long double, ParameterFieldSet::Count> before{};
  for (std::size_t i = 0; i < targets.size(); ++i) before[i] = *targets[i];
  ParameterFieldSet::Apply(values, scene_);
  try {
    WriteSceneFile(scene_, scene_, fileName, writeFaults_);
  } catch (...) {
    for (std::size_t i = 0; i < targets.size(); ++i) *targets[i] = before[i];
    throw;
  }
  parameterFields_.MarkShown(values);
}

void TaonEditorDialog::AlignPresentTaons() {
  for (int k = 1; k <= Scene::TaonCount; ++k)
    if (scene_.Present(k)) AlignCopies(scene_, scene_, k);
}

void TaonEditorDialog::CalculateClick(int n) {
  const DistanceCalculator& c = controls_.Calculators[static_cast<std::size_t>(n - 1)];
  const EditorTable* table = controls_.DaonsTable;
  const long double distance = TableDistance(
      c.First->text().toStdString(), c.Second->text().toStdString(),
      [table](int row, int column) { return table->CellText(row, column).toStdString(); },
      LocaleDecimalSeparator());
  ShowNumber(c.Result, distance);
}

void TaonEditorDialog::ResetClick(int n) {
  const DistanceCalculator& c = controls_.Calculators[static_cast<std::size_t>(n - 1)];
  for (QLineEdit* field : {c.First, c.Second, c.Result}) field->setText(QStringLiteral("0"));
}
