// Run archives in the window: File > Open takes one (told by its content) and shows it in
// the history window at its last pass; the history window's "Save run…" keeps the history
// in one.

#include <QFile>
#include <QFileInfo>
#include <filesystem>

#include "model/atomic_file_write.h"
#include "model/io_error.h"
#include "model/user_error.h"
#include "run_archive/history_archive.h"
#include "run_archive/run_archive.h"
#include "ui/history_controller.h"
#include "ui/scene_file_commands.h"
#include "ui/user_dialogs.h"

namespace {

// Only a regular file is looked into: reading a named pipe would take its bytes away.
bool IsRunArchiveFile(const QString& fileName) {
  if (!QFileInfo(fileName).isFile()) return false;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return false;  // the scene file's reading says why
  return StartsLikeRunArchive(file.read(sizeof ArchiveSignature).toStdString());
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

// What the user should know of an archive read: a cut end, damage, other math.
QString ArchiveNote(const RunArchive& archive, const QString& fileName) {
  const QString passes = QStringLiteral("passes 0 to %1").arg(archive.Last());
  if (const auto& damage = archive.Damage())
    return QStringLiteral(
               "Record %1 of the run archive %2, at offset %3, is damaged (%4): %5 are "
               "read.")
        .arg(damage->record)
        .arg(fileName)
        .arg(damage->offset)
        .arg(QString::fromStdString(damage->what), passes);
  if (!archive.Closed())
    return QStringLiteral("The run archive %1 was not closed (its run was cut short): %2 are read.")
        .arg(fileName, passes);
  if (!archive.SameMath())
    return QStringLiteral("The run archive %1: %2.")
        .arg(fileName, QString::fromStdString(MathDifferenceNote(archive)));
  return {};
}

}  // namespace

bool SceneFileCommands::OpenedRunArchive(const QString& fileName) {
  if (!IsRunArchiveFile(fileName)) return false;
  std::optional<RunArchive> archive;
  try {
    archive.emplace(RunArchive::Open(fileName.toStdString()));
  } catch (const ArchiveFormatError& error) {
    throw UserError("The run archive " + fileName.toStdString() +
                    " cannot be opened: " + error.what());
  }
  EnterSceneMode();
  scene_.SceneBuffer = archive->Header().start;
  archive->PutAt(archive->Last(), scene_);
  hooks_.PutSettings(SettingsInForce(archive->Changes(), archive->Last()).engine);
  // The caption names the archive, but no scene file is written over it, nor over the file
  // of the scene shown before: Save asks for a name.
  ShowName(fileName);
  scene_.CurrentFileName.clear();
  hooks_.ShowStepNumber();
  history_.TakeOn(*archive);
  ShowScene();
  if (const QString note = ArchiveNote(*archive, fileName); !note.isEmpty())
    dialogs_.ShowInformation(window_, note);
  return true;
}

// The history as a run archive, written whole or not at all, as Save writes a scene. The
// scene's own file is not written over with it.
void SceneFileCommands::SaveRun() {
  const std::optional<QString> chosen = dialogs_.ChooseRunToSave(window_);
  if (!chosen) return;
  const std::string fileName = chosen->toStdString();
  if (!scene_.CurrentFileName.empty() && SameFile(fileName, scene_.CurrentFileName))
    throw UserError("The run is not saved over the scene's own file " + fileName +
                    ": choose another name");
  WriteFileReplacing(fileName, HistoryArchiveBytes(history_.History(), scene_), writeFaults_);
}
