#pragma once
// The taon editor EditDlg: a modal dialog in which the user edits the scene in memory slot
// by slot (position, velocity, presence), the time step and the ten parameters, saves the
// scene under a new name, and measures distances between the rows of its table.
//
// The dialog lives as long as the program, so its field texts, its table's current row
// and its view (positions or velocities) persist between openings. It reloads every field
// from the state whenever it is shown or uncovered after being minimised; text typed and
// not yet stored is then replaced.
//
// Buttons store only what converts: each converts all of its edited fields first and, on
// the first that does not convert, shows the error and stores nothing. A field that was
// not edited since it was filled keeps the exact 80-bit value it shows.

#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/engine_settings.h"
#include "model/atomic_file_write.h"
#include "model/scene.h"
#include "ui/parameter_fields.h"
#include "ui/taon_editor_controls.h"

class ListingModel;
class UserDialogs;

class TaonEditorDialog : public QDialog {
  Q_OBJECT

 public:
  // startFilePath: the start file that OK rewrites. scene and dialogs must outlive the
  // editor. writeFaults: tests make its file writes fail at a chosen step.
  TaonEditorDialog(Scene& scene, UserDialogs& dialogs, const QString& startFilePath,
                   QWidget* parent = nullptr, WriteFaults writeFaults = {});
  ~TaonEditorDialog() override;

  // Shows the editor modally. True when it closed with OK, which happens only once the
  // scene was saved and its present taons made ready to run. scope names the taons of
  // the table's corner ("Gravons" or "Taons").
  bool Run(Scope scope);

  bool EditorShowsVelocities() const;
  // Runs a handler; a user error ends it and is shown in an error box over the editor
  // (over its owner once OK has closed it).
  void Handle(const std::function<void()>& handler);

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ReloadFromState();
  void LoadSelectedTaon();
  void FillEditorTable();
  void DaonsTableClick();
  void SwitchListedValues();
  void SubmitClick();
  void OKBtnClick();
  void SaveasClick();
  void CalculateClick(int n);
  void ResetClick(int n);

  // Stores the edited parameters and writes the scene file; a write that fails leaves
  // the parameters as they were.
  void StoreParametersAndSave(const ParameterFieldSet::Values& values, const std::string& fileName);
  void AlignPresentTaons();
  // Makes Enter press the button that belongs to the field with the focus.
  void ChooseDefaultButton(QWidget* focus);

  void ConnectControls();

  Scene& scene_;
  UserDialogs& dialogs_;
  std::string startFile_;
  WriteFaults writeFaults_;
  Scope scope_ = Scope::Gravoscope;
  ListingModel* table_ = nullptr;
  EditorControls controls_;
  ParameterFieldSet parameterFields_;  // EditDT and the ten parameters of controls_
  int shownTaon_ = 1;                  // the slot whose values the taon fields show (NumberOfTaon)
};
