#pragma once
// The scene's files in the window: the remembered scene at startup and with "Taons" (F5),
// File > Open (a scene file or a run archive), Save, Save As and New, the built-in spiral,
// the "0" button that zeroes every velocity and saves, the history's "Save run…", and the
// start file that remembers the scene's name. What the window shows of it goes through
// hooks.

#include <QString>
#include <functional>
#include <string>

#include "engine/engine_settings.h"
#include "model/atomic_file_write.h"
#include "model/scene.h"

class CommentaryMemo;
class HistoryController;
class QLineEdit;
class QWidget;
class UserDialogs;

// Runs the taon editor modally on the scene; true when it closed with OK. scope is the
// window's choice of Gravoscope or Taoscope, which names the taons in the editor. Until
// an editor is set, New does nothing.
using TaonEditorHook = std::function<bool(Scope scope)>;

// What the file commands need of the main window.
struct SceneFileHooks {
  std::function<bool()> Running;                           // a run goes on
  std::function<EngineSettings()> ReadSettings;            // the law's controls as they are
  std::function<void(const EngineSettings&)> PutSettings;  // the controls show these
  std::function<void(bool)> EnableRunButtons;  // a scene is shown (true) or an image (false)
  // The step number shows the scene's; one of the old scene held back for a frame is dropped.
  std::function<void()> ShowStepNumber;
  std::function<void()> Redraw;                // the view drawn afresh
  std::function<void()> FillListing;           // the listing shows the scene's values
  std::function<void()> ShowParameters;        // the fields show the scene's values
  std::function<void()> ShowVelocitiesZeroed;  // the "0" button says it saved zeroes
};

class SceneFileCommands {
 public:
  // The start file is Start.zel2 in startFolder. The dialogs are shown over window, the
  // scene's name in nameField; writeFaults: tests make the file writes fail at a chosen step.
  SceneFileCommands(Scene& scene, UserDialogs& dialogs, QWidget* window, QLineEdit* nameField,
                    CommentaryMemo& commentary, HistoryController& history, SceneFileHooks hooks,
                    const QString& startFolder, WriteFaults writeFaults);

  const QString& StartFilePath() const { return startFilePath_; }
  void SetTaonEditor(TaonEditorHook editor) { taonEditor_ = std::move(editor); }

  // Startup: the scene the start file names, or the spiral in its place; true when a scene
  // file was read.
  bool OpenRememberedScene();
  void OpenChosenScene();                   // File > Open (F3): load a scene file and remember it
  void OpenScene(const QString& fileName);  // as Open, with the name chosen
  void SaveScene();                         // File > Save (Ctrl+S): write the scene to its file
  void SaveSceneUnderNewName();             // File > Save As: write the scene under a chosen name
  // Save As for a scene without a name (the commentary's own save asks for one too).
  void SaveSceneAs();
  void MakeNewScene();           // File > New (F2): the taon editor, then show the scene it made
  void ShowSpiralImage();        // View > Show Images > Spiral: show the built-in spiral
  void ReloadRememberedScene();  // View > Show Images > Taons (F5): reload the remembered scene
  void ZeroVelocitiesAndSave();  // "0": zero every velocity and save the scene under a chosen name
  void SaveRun();                // History > "Save run…": the history into a run archive
  // While a scene is shown, Save writes to the file named in the start file.
  void TakeRememberedName();

 private:
  // Where startup and "Taons" differ in loading the scene the start file names.
  struct RememberedSceneLoad {
    // The start file cannot be read (its error number): startup shows the spiral, "Taons"
    // says so and leaves the scene as it is.
    std::function<void(int err)> unreadableStartFile;
    // The start file names no scene: the spiral at startup, the square for "Taons".
    std::function<void()> noSceneNamed;
    // Startup shows the commentary beside the scene; "Taons" leaves the memo as it is.
    bool loadCommentary = false;
  };
  // Reads the start file and loads the scene it names; true when a scene file was read. A
  // scene file that cannot be read gives the square with no name, and its error.
  bool LoadRememberedScene(const RememberedSceneLoad& load);
  void ReadRememberedSceneFile();
  void ShowSpiralAtStartup();  // the built-in image, under its name
  void ShowSquareInstead();    // the square scene, with no file for Save to write
  void OpenSceneFile(const QString& fileName);
  // Opens fileName as a run archive when its content is one; false when it is not.
  bool OpenedRunArchive(const QString& fileName);
  void WriteStartFile();
  void EnterSceneMode();
  void ResetStepNumber();
  void ShowScene();  // the view, the listing and the fields
  void ShowName(const QString& text);

  Scene& scene_;
  UserDialogs& dialogs_;
  QWidget* window_;
  QLineEdit* nameField_;
  CommentaryMemo& commentary_;
  HistoryController& history_;
  SceneFileHooks hooks_;
  QString startFilePath_;
  WriteFaults writeFaults_;
  TaonEditorHook taonEditor_;
};
