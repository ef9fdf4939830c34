// Startup, the File menu, the "0" button and the start file.

#include "ui/scene_file_commands.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <filesystem>

#include "figures/build_figure.h"
#include "model/io_error.h"
#include "model/path_facts.h"
#include "model/scene_file.h"
#include "model/start_file.h"
#include "model/user_error.h"
#include "ui/commentary_memo.h"
#include "ui/history_controller.h"
#include "ui/user_dialogs.h"

namespace {

const QString StartFileName = QStringLiteral("Start.zel2");
const std::string SpiralName = "ThetraSpiral";
const QString SquareSceneCaption = QStringLiteral("The easy square");

std::string ToFileName(const QString& name) {
  return name.toStdString();
}
QString FromFileName(const std::string& name) {
  return QString::fromStdString(name);
}

}  // namespace

SceneFileCommands::SceneFileCommands(Scene& scene, UserDialogs& dialogs, QWidget* window,
                                     QLineEdit* nameField, CommentaryMemo& commentary,
                                     HistoryController& history, SceneFileHooks hooks,
                                     const QString& startFolder, WriteFaults writeFaults)
    : scene_(scene),
      dialogs_(dialogs),
      window_(window),
      nameField_(nameField),
      commentary_(commentary),
      history_(history),
      hooks_(std::move(hooks)),
      startFilePath_(QDir(startFolder).filePath(StartFileName)),
      writeFaults_(std::move(writeFaults)) {}

// Startup: the spiral stands in for a scene that is not remembered. Only a missing start
// file is created; one that exists but cannot be read is kept, and its error shown.
bool SceneFileCommands::OpenRememberedScene() {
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

void SceneFileCommands::ShowSpiralAtStartup() {
  BuildSpiralImage(scene_);
  scene_.CurrentFileName = SpiralName;
}

bool SceneFileCommands::LoadRememberedScene(const RememberedSceneLoad& load) {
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
void SceneFileCommands::ReadRememberedSceneFile() {
  scene_.CurrentFileName = scene_.LastFileName;
  ShowName(FromFileName(scene_.CurrentFileName));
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

void SceneFileCommands::ShowSquareInstead() {
  BuildSquareScene(scene_, scene_);
  ShowName(SquareSceneCaption);
  scene_.CurrentFileName.clear();
  scene_.LastFileName.clear();
}

void SceneFileCommands::OpenChosenScene() {
  if (!commentary_.MayLeave()) return;
  history_.TakeOwnPass();
  const std::optional<QString> chosen = dialogs_.ChooseSceneToOpen(window_);
  if (!chosen) return;
  OpenSceneFile(*chosen);
}

void SceneFileCommands::OpenScene(const QString& fileName) {
  if (!commentary_.MayLeave()) return;
  history_.TakeOwnPass();
  OpenSceneFile(fileName);
}

void SceneFileCommands::OpenSceneFile(const QString& fileName) {
  if (OpenedRunArchive(fileName)) return;
  EnterSceneMode();
  scene_.CurrentFileName = ToFileName(fileName);
  ShowName(fileName);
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
  history_.Start();
  ShowScene();
  commentary_.Load(scene_.CurrentFileName);
  // Remembered last: a start file that cannot be written must not keep the scene from
  // opening, or the name shown would belong to a file whose scene is not the one in memory
  // (and Save would overwrite that file with the other scene).
  WriteStartFile();
}

void SceneFileCommands::SaveScene() {
  if (scene_.ImageMode) return;
  history_.TakeOwnPass();
  // With no name to write to, Save asks for one.
  if (scene_.CurrentFileName.empty()) {
    SaveSceneAs();
    return;
  }
  WriteSceneFile(scene_, scene_, scene_.CurrentFileName, writeFaults_);
}

void SceneFileCommands::SaveSceneUnderNewName() {
  if (scene_.ImageMode) return;
  history_.TakeOwnPass();
  SaveSceneAs();
}

void SceneFileCommands::SaveSceneAs() {
  const std::optional<QString> chosen = dialogs_.ChooseSceneToSave(window_);
  if (!chosen) return;
  scene_.CurrentFileName = ToFileName(*chosen);
  ShowName(*chosen);
  WriteSceneFile(scene_, scene_, scene_.CurrentFileName, writeFaults_);
  WriteStartFile();
}

void SceneFileCommands::WriteStartFile() {
  RememberCurrentScene(scene_, ToFileName(startFilePath_), writeFaults_);
}

void SceneFileCommands::MakeNewScene() {
  if (!taonEditor_ || !commentary_.MayLeave()) return;
  history_.TakeOwnPass();
  if (!taonEditor_(hooks_.ReadSettings().Scope)) return;
  EnterSceneMode();
  ShowName(FromFileName(scene_.CurrentFileName));
  ResetStepNumber();
  history_.Start();
  ShowScene();
}

void SceneFileCommands::ZeroVelocitiesAndSave() {
  if (scene_.ImageMode || hooks_.Running()) return;
  history_.TakeOwnPass();
  for (int i = 1; i <= Scene::TaonCount; ++i) {
    scene_.Ux[i] = scene_.Uy[i] = scene_.Uz[i] = 0;
    scene_.Uxn[i] = scene_.Uyn[i] = scene_.Uzn[i] = 0;
  }
  hooks_.ShowVelocitiesZeroed();
  hooks_.FillListing();
  SaveSceneAs();
}

// A repaint of a scene takes the remembered name; so do the commands that would otherwise
// leave a name in force that Save must not write to (a file that could not be read, a
// caption), at once rather than at the next repaint the platform happens to ask for.
void SceneFileCommands::TakeRememberedName() {
  if (!scene_.ImageMode) scene_.CurrentFileName = scene_.LastFileName;
}

// A new scene counts from 0.
void SceneFileCommands::ResetStepNumber() {
  scene_.StepNumber = 0;
  hooks_.ShowStepNumber();
}

void SceneFileCommands::ShowScene() {
  hooks_.Redraw();
  hooks_.FillListing();
  hooks_.ShowParameters();
}

void SceneFileCommands::ShowName(const QString& text) {
  nameField_->setText(text);
}
