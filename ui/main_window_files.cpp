// Startup, the File menu and the start file.

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "figures/build_figure.h"
#include "model/io_error.h"
#include "model/path_facts.h"
#include "model/scene_file.h"
#include "model/start_file.h"
#include "ui/main_window.h"
#include "ui/user_dialogs.h"

namespace {

const std::string SpiralName = "ThetraSpiral";
const QString SquareSceneCaption = QStringLiteral("The easy square");

std::string ToFileName(const QString& name) {
  return name.toStdString();
}
QString FromFileName(const std::string& name) {
  return QString::fromStdString(name);
}

}  // namespace

void MainWindow::FormCreate() {
  RecomputeCenter();
  view_.ViewScale = StartViewScale;
  view_.TurnTeta = view_.TurnPsi = view_.TurnPhi = 0;
  scene_.ImageMode = true;
  scene_.ImageKind = ImageKind::Spiral;
  BuildTurnMatrix(view_);

  // A file that cannot be read ends the loading of the scene, not the settings below,
  // which do not depend on it.
  bool sceneLoaded = false;
  try {
    sceneLoaded = OpenRememberedScene();
  } catch (const std::exception& error) {
    ReportErrorLater(error);
  }

  navigator_.ResetSteps();
  FillListing();
  // A scene read from its file keeps its own time step; the spiral and the square start with
  // the square's. The field shows the step in force.
  if (!sceneLoaded) scene_.dt = SquareSceneTimeStep;
  ShowParameters();
  history_->Start();
}

// Startup: the spiral stands in for a scene that is not remembered. Only a missing start
// file is created; one that exists but cannot be read is kept, and its error shown.
bool MainWindow::OpenRememberedScene() {
  RememberedSceneLoad load;
  load.unreadableStartFile = [this](int err) {
    ShowSpiralAtStartup();
    const std::string startFile = ToFileName(startFilePath_);
    std::error_code ignored;
    if (std::filesystem::exists(startFile, ignored)) throw InOutError(err);
    QDir().mkpath(QFileInfo(startFilePath_).absolutePath());
    ::WriteStartFile(startFile, "", writeFaults_);
  };
  load.noSceneNamed = [this] { ShowSpiralAtStartup(); };
  load.loadCommentary = true;
  return LoadRememberedScene(load);
}

void MainWindow::ShowSpiralAtStartup() {
  BuildSpiralImage(scene_);
  scene_.CurrentFileName = SpiralName;
}

bool MainWindow::LoadRememberedScene(const RememberedSceneLoad& load) {
  std::string name;
  if (const int err = ReadStartFile(ToFileName(startFilePath_), name)) {
    load.unreadableStartFile(err);
    return false;
  }
  scene_.LastFileName = name;
  if (name.empty()) {
    load.noSceneNamed();
    return false;
  }
  EnterSceneMode();
  ReadRememberedSceneFile();
  if (load.loadCommentary) commentary_.Load(scene_.CurrentFileName);
  return true;
}

// Loads the scene named in the start file (LastFileName, not empty). A file that cannot be read is
// never written over: the square scene takes its place with no name, so that Save asks for one, and
// the window says why.
void MainWindow::ReadRememberedSceneFile() {
  scene_.CurrentFileName = scene_.LastFileName;
  SetFName(FromFileName(scene_.CurrentFileName));
  int err = 0;
  try {
    err = ReadSceneFile(scene_, scene_.CurrentFileName);
  } catch (const UserError&) {
    ShowSquareInstead();
    throw;
  }
  if (err != 0) {
    const std::string name = scene_.CurrentFileName;
    ShowSquareInstead();
    if (err == IoFileNotFound || !IsFolder(FolderOf(name)))
      throw UserError("The remembered scene " + name + " is gone");
    throw InOutError(err);
  }
  UnpackSceneRecord(scene_);
}

void MainWindow::ShowSquareInstead() {
  BuildSquareScene(scene_, scene_);
  SetFName(SquareSceneCaption);
  scene_.CurrentFileName.clear();
  scene_.LastFileName.clear();
}

void MainWindow::OpenChosenScene() {
  if (!commentary_.MayLeave()) return;
  history_->TakeOwnPass();
  const std::optional<QString> chosen = dialogs_.ChooseSceneToOpen(this);
  if (!chosen) return;
  OpenSceneFile(*chosen);
}

void MainWindow::OpenScene(const QString& fileName) {
  Handle([this, &fileName] {
    if (!commentary_.MayLeave()) return;
    history_->TakeOwnPass();
    OpenSceneFile(fileName);
  });
}

void MainWindow::OpenSceneFile(const QString& fileName) {
  if (OpenedRunArchive(fileName)) return;
  EnterSceneMode();
  scene_.CurrentFileName = ToFileName(fileName);
  SetFName(fileName);
  // A file that cannot be read never becomes the one Save writes: the scene in memory goes
  // where it came from.
  try {
    if (const int err = ReadSceneFile(scene_, scene_.CurrentFileName)) throw InOutError(err);
  } catch (...) {
    TakeRememberedName();
    throw;
  }
  UnpackSceneRecord(scene_);
  ResetStepNumber();
  history_->Start();
  RedrawView();
  FillListing();
  ShowParameters();
  commentary_.Load(scene_.CurrentFileName);
  // Remembered last: a start file that cannot be written must not keep the scene from
  // opening, or the name shown would belong to a file whose scene is not the one in memory
  // (and Save would overwrite that file with the other scene).
  WriteStartFile();
}

void MainWindow::SaveScene() {
  if (scene_.ImageMode) return;
  history_->TakeOwnPass();
  // With no name to write to, Save asks for one.
  if (scene_.CurrentFileName.empty()) {
    SaveSceneAs();
    return;
  }
  WriteSceneFile(scene_, scene_, scene_.CurrentFileName, writeFaults_);
}

void MainWindow::SaveSceneUnderNewName() {
  if (scene_.ImageMode) return;
  history_->TakeOwnPass();
  SaveSceneAs();
}

void MainWindow::SaveSceneAs() {
  const std::optional<QString> chosen = dialogs_.ChooseSceneToSave(this);
  if (!chosen) return;
  scene_.CurrentFileName = ToFileName(*chosen);
  SetFName(*chosen);
  WriteSceneFile(scene_, scene_, scene_.CurrentFileName, writeFaults_);
  WriteStartFile();
}

void MainWindow::WriteStartFile() {
  RememberCurrentScene(scene_, ToFileName(startFilePath_), writeFaults_);
}

void MainWindow::MakeNewScene() {
  if (!taonEditor_ || !commentary_.MayLeave()) return;
  history_->TakeOwnPass();
  if (!taonEditor_(ReadEngineSettings().Scope)) return;
  EnterSceneMode();
  SetFName(FromFileName(scene_.CurrentFileName));
  ResetStepNumber();
  history_->Start();
  RedrawView();
  FillListing();
  ShowParameters();
}
