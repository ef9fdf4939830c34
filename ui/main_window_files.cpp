// Startup, the File menu, the start file and the commentary.

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <filesystem>

#include "figures/build_figure.h"
#include "model/commentary_file.h"
#include "model/io_error.h"
#include "model/path_facts.h"
#include "model/scene_file.h"
#include "model/start_file.h"
#include "ui/main_window.h"
#include "ui/user_dialogs.h"

namespace {

const std::string SpiralName = "ThetraSpiral";
const QString SquareSceneCaption = QStringLiteral("The easy square");
constexpr long double StartTimeStep = 0.001L;

std::string ToFileName(const QString& name) {
  return name.toStdString();
}
QString FromFileName(const std::string& name) {
  return QString::fromStdString(name);
}

// The memo's text exactly as it holds it. toPlainText would turn a no-break space into
// a space, damaging a commentary that holds one.
QString MemoText(const QPlainTextEdit* memo) {
  QString text = memo->document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return text;
}

// The memo's text as lines: each line break ends one line and starts the next, so that
// lines shown as MemoText come back as the same lines.
std::vector<std::string> MemoLines(const QString& text) {
  std::vector<std::string> lines;
  if (text.isEmpty()) return lines;
  for (const QString& part : text.split(QLatin1Char('\n'))) lines.push_back(part.toStdString());
  return lines;
}

QString MemoText(const std::vector<std::string>& lines) {
  QStringList parts;
  for (const std::string& line : lines) parts << QString::fromStdString(line);
  return parts.join(QLatin1Char('\n'));
}

// Whether the file already holds this text, in whatever line ends and encoding.
bool CommentaryHolds(const std::string& fileName, const QString& text) {
  CommentaryText held;
  try {
    if (ReadCommentary(fileName, held) != 0) return false;
  } catch (const InOutError&) {
    return false;  // the write that follows reports the problem
  }
  return MemoText(held.lines) == text;
}

}  // namespace

void MainWindow::FormCreate() {
  RecomputeCenter();
  view_.ViewScale = StartViewScale;
  view_.TurnTeta = view_.TurnPsi = view_.TurnPhi = 0;
  scene_.ImageMode = true;
  scene_.ImageKind = 1;
  BuildTurnMatrix(view_);

  // A file that cannot be read ends the loading of the scene, not the settings below,
  // which do not depend on it.
  bool sceneLoaded = false;
  try {
    sceneLoaded = OpenRememberedScene();
  } catch (const std::exception& error) {
    ReportErrorLater(error);
  }

  steps_ = NavigationSteps{};
  FillListing();
  // A scene read from its file keeps its own time step, and the field shows the step in force.
  if (!sceneLoaded) scene_.dt = StartTimeStep;
  ShowParameters();
  history_->Start();
}

// Reads the start file and loads the scene it names. True when a scene file was read.
bool MainWindow::OpenRememberedScene() {
  const std::string startFile = ToFileName(startFilePath_);
  std::string name;
  if (const int err = ReadStartFile(startFile, name)) {
    BuildFigure(scene_, scene_);
    scene_.CurrentFileName = SpiralName;
    // Only a missing start file is created; one that exists but cannot be read is kept.
    std::error_code ignored;
    if (std::filesystem::exists(startFile, ignored)) throw InOutError(err);
    QDir().mkpath(QFileInfo(startFilePath_).absolutePath());
    ::WriteStartFile(startFile, "", writeFaults_);
    return false;
  }
  scene_.LastFileName = name;
  if (name.empty()) {
    BuildFigure(scene_, scene_);
    scene_.CurrentFileName = SpiralName;
    return false;
  }
  scene_.ImageMode = false;
  panel_.Go->setEnabled(true);
  LoadRememberedScene();
  LoadCommentary(scene_.CurrentFileName);
  return true;
}

// Loads the scene named in the start file (LastFileName, not empty). A file that cannot be read is
// never written over: the square scene takes its place with no name, so that Save asks for one, and
// the window says why.
void MainWindow::LoadRememberedScene() {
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
  BuildFigure(scene_, scene_);
  SetFName(SquareSceneCaption);
  scene_.CurrentFileName.clear();
  scene_.LastFileName.clear();
}

void MainWindow::Open1Click() {
  if (!MayLeaveCommentary()) return;
  history_->TakeOwnPass();
  const std::optional<QString> chosen = dialogs_.ChooseSceneToOpen(this);
  if (!chosen) return;
  OpenSceneFile(*chosen);
}

void MainWindow::OpenScene(const QString& fileName) {
  Handle([this, &fileName] {
    if (!MayLeaveCommentary()) return;
    history_->TakeOwnPass();
    OpenSceneFile(fileName);
  });
}

void MainWindow::OpenSceneFile(const QString& fileName) {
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
  LoadCommentary(scene_.CurrentFileName);
  // Remembered last: a start file that cannot be written must not keep the scene from
  // opening, or the name shown would belong to a file whose scene is not the one in memory
  // (and Save would overwrite that file with the other scene).
  WriteStartFile();
}

void MainWindow::Save1Click() {
  if (scene_.ImageMode) return;
  history_->TakeOwnPass();
  // With no name to write to, Save asks for one.
  if (scene_.CurrentFileName.empty()) {
    SaveSceneAs();
    return;
  }
  WriteSceneFile(scene_, scene_, scene_.CurrentFileName, writeFaults_);
}

void MainWindow::Saveas1Click() {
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

void MainWindow::LoadCommentary(const std::string& sceneFileName) {
  CommentaryText loaded;
  if (ReadCommentary(CommentaryFileName(sceneFileName), loaded) != 0) return;
  commentaryEncoding_ = loaded.encoding;
  const QString text = MemoText(loaded.lines);
  // Loading the text the memo already shows is no change.
  if (text != MemoText(bottom_.Comment)) bottom_.Comment->setPlainText(text);
}

void MainWindow::CommentChange() {
  commentChanged_ = true;
}

void MainWindow::CommentExit() {
  if (!commentChanged_) return;
  commentChanged_ = false;
  // The question waits until the focus has moved on.
  QTimer::singleShot(0, this, [this] {
    Handle([this] {
      if (!dialogs_.AskYesNo(this, QStringLiteral("The text was changed. Save now?"))) return;
      SaveCommentary();
    });
  });
}

// The commentary goes beside the file Save writes; a scene without one is first saved
// under a name the user chooses, as Save does then. A file that already holds the text is
// left as it is, so that a commentary nobody edited is never rewritten. Text that came
// from a file goes back in that file's encoding. When nothing is written the text is still
// unsaved: the question comes again at the next exit.
void MainWindow::SaveCommentary() {
  try {
    if (!scene_.ImageMode && scene_.CurrentFileName.empty()) SaveSceneAs();
    if (!scene_.ImageMode && scene_.CurrentFileName.empty()) {
      commentChanged_ = true;  // no name chosen
      return;
    }
    const std::string fileName = CommentaryFileName(scene_.CurrentFileName);
    const QString text = MemoText(bottom_.Comment);
    if (CommentaryHolds(fileName, text)) return;
    WriteCommentary(fileName, CommentaryText{MemoLines(text), commentaryEncoding_}, writeFaults_);
  } catch (const UserError&) {
    commentChanged_ = true;
    throw;
  }
}

// An edited commentary is not lost when the program ends or the memo goes to another scene
// (Open, New, "Taons"): the question of leaving the memo comes first, with Cancel to stay.
// False when the command is not to go on: Cancel, or Yes and the commentary could not be
// written (the error box says why). After No the text stays in the memo as an unedited one.
bool MainWindow::MayLeaveCommentary() {
  if (!commentChanged_) return true;
  const std::string fileName = CommentaryFileName(scene_.CurrentFileName);
  if (!scene_.CurrentFileName.empty() && CommentaryHolds(fileName, MemoText(bottom_.Comment)))
    return true;  // nothing to lose
  const UserDialogs::Answer answer =
      dialogs_.AskYesNoCancel(this, QStringLiteral("The text was changed. Save now?"));
  if (answer == UserDialogs::Answer::Cancel) return false;
  commentChanged_ = false;
  if (answer == UserDialogs::Answer::No) return true;
  Handle([this] { SaveCommentary(); });
  return !commentChanged_;
}

void MainWindow::New1Click() {
  if (!taonEditor_ || !MayLeaveCommentary()) return;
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
