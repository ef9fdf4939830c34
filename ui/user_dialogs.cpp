#include "ui/user_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

const QString SceneFilter = QStringLiteral("Taons files (*.kes2)");
const QString SceneSuffix = QStringLiteral("kes2");

std::optional<QString> RunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(QFileDialog::AnyFile);  // the open dialog takes a name that does not exist
  dialog.setNameFilter(SceneFilter);
  dialog.setDefaultSuffix(SceneSuffix);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

}  // namespace

std::optional<QString> QtUserDialogs::ChooseSceneToOpen(QWidget* parent) {
  return RunFileDialog(parent, QFileDialog::AcceptOpen);
}

std::optional<QString> QtUserDialogs::ChooseSceneToSave(QWidget* parent) {
  return RunFileDialog(parent, QFileDialog::AcceptSave);
}

void QtUserDialogs::ShowError(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, ApplicationTitle, text, QMessageBox::Ok);
}

void QtUserDialogs::ShowInformation(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, ApplicationTitle, text, QMessageBox::Ok);
}

bool QtUserDialogs::AskYesNo(QWidget* parent, const QString& question) {
  return QMessageBox::question(parent, ApplicationTitle, question,
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

UserDialogs::Answer QtUserDialogs::AskYesNoCancel(QWidget* parent, const QString& question) {
  const QMessageBox::StandardButton answer = QMessageBox::question(
      parent, ApplicationTitle, question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer == QMessageBox::Yes) return Answer::Yes;
  if (answer == QMessageBox::No) return Answer::No;
  return Answer::Cancel;
}
