/*
 * Shows the real Qt file dialogs and message boxes behind UserDialogs. All three file choices go
 * through one helper that differs only in accept mode, filters and default suffix. Every message
 * box carries ApplicationTitle.
 */
#include "ui/user_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

const QString SceneFilter = QStringLiteral("Taons files (*.kes2)");
const QString SceneSuffix = QStringLiteral("kes2");
const QString RunFilter = QStringLiteral("Run archives (*.kesrun)");
const QString RunSuffix = QStringLiteral("kesrun");

// Gives nullopt when the dialog is cancelled or nothing is selected, and otherwise the first
// selected file. The default suffix is added to a name typed without one, so "scene" becomes
// "scene.kes2". With overwrite confirmation turned off, an existing file is replaced silently.
std::optional<QString> RunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode,
                                     const QStringList& filters, const QString& suffix) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(QFileDialog::AnyFile);  // the open dialog takes a name that does not exist
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(suffix);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

}  // namespace

// Open takes a run archive too, told by its content.
std::optional<QString> QtUserDialogs::ChooseSceneToOpen(QWidget* parent) {
  // The scene filter is listed first, so it is the one selected when the dialog opens.
  return RunFileDialog(parent, QFileDialog::AcceptOpen, {SceneFilter, RunFilter}, SceneSuffix);
}

std::optional<QString> QtUserDialogs::ChooseSceneToSave(QWidget* parent) {
  return RunFileDialog(parent, QFileDialog::AcceptSave, {SceneFilter}, SceneSuffix);
}

std::optional<QString> QtUserDialogs::ChooseRunToSave(QWidget* parent) {
  return RunFileDialog(parent, QFileDialog::AcceptSave, {RunFilter}, RunSuffix);
}

void QtUserDialogs::ShowError(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, ApplicationTitle, text, QMessageBox::Ok);
}

void QtUserDialogs::ShowInformation(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, ApplicationTitle, text, QMessageBox::Ok);
}

// Any result other than Yes gives false.
bool QtUserDialogs::AskYesNo(QWidget* parent, const QString& question) {
  return QMessageBox::question(parent, ApplicationTitle, question,
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Every result other than Yes or No falls through to Cancel.
UserDialogs::Answer QtUserDialogs::AskYesNoCancel(QWidget* parent, const QString& question) {
  const QMessageBox::StandardButton answer = QMessageBox::question(
      parent, ApplicationTitle, question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer == QMessageBox::Yes) return Answer::Yes;
  if (answer == QMessageBox::No) return Answer::No;
  return Answer::Cancel;
}
