#pragma once
// The main window "Zelvo": the scene area with the view, the bottom panel with the listing,
// the commentary and the control panel, and the menus. It builds the controls and hands
// each responsibility to a controller of its own (the files, the run and its look, the
// picture, the navigation, the commentary, the history, the law's controls), whose hooks it
// answers; every user error ends only the handler in which it happens and is shown in an
// error box.

#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine_settings.h"
#include "model/atomic_file_write.h"
#include "model/scene.h"
#include "ui/commentary_memo.h"
#include "ui/engine_settings_controls.h"
#include "ui/frame_pacer.h"
#include "ui/history_controller.h"
#include "ui/main_controls.h"
#include "ui/main_menu.h"
#include "ui/parameter_fields.h"
#include "ui/run_buttons.h"
#include "ui/run_controller.h"
#include "ui/scene_area_picture.h"
#include "ui/scene_file_commands.h"
#include "ui/view_navigator.h"
#include "view/navigation.h"
#include "view/view_state.h"

class AboutBox;
class HelpWindow;
class ListingModel;
class QCheckBox;
class QTimer;
class SceneView;
class UserDialogs;
class UserError;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // The start file lives in startFolder (created when missing). The window keeps references
  // to scene, view and dialogs, which must outlive it.
  // writeFaults: tests make the window's file writes fail at a chosen step.
  MainWindow(Scene& scene, ViewState& view, UserDialogs& dialogs, const QString& startFolder,
             QWidget* parent = nullptr, WriteFaults writeFaults = {});
  ~MainWindow() override;  // the controllers first, then the controls (its children)

  // The taon editor behind New.
  void SetTaonEditor(TaonEditorHook editor) { sceneFiles_->SetTaonEditor(std::move(editor)); }
  // The clock that paces a run's frames (the machine's steady clock unless set).
  void SetFrameClock(FrameClock clock);
  // Opens a scene file as Open does with the name chosen in its dialog (the program started
  // with a file, as from a file manager); a failure is shown in an error box.
  void OpenScene(const QString& fileName);

  // The picture of the scene area as last drawn.
  const QImage& Picture() const;
  // Start.zel2 in the start folder: the name of the scene last opened or saved.
  const QString& StartFilePath() const { return sceneFiles_->StartFilePath(); }
  // The angle, zoom and pan steps of the navigation, as the amplitude sets them.
  const NavigationSteps& Steps() const { return navigator_.Steps(); }
  bool SpinOn() const { return navigator_.SpinOn(); }           // View > ShowSpin
  bool ShowNumbers() const { return picture_.ShowNumbers(); }   // View > Show Numbers
  bool ShowTime() const { return showTime_; }                   // the step number while running
  bool CommentChanged() const { return commentary_.Edited(); }  // the memo edited, not saved
  bool ListVelocities() const;                                  // the listing shows u(x)...
  // A run goes on: Go reads "Stop".
  bool Running() const;
  // The settings of the law and the time step as the controls now show them.
  EngineSettings ReadEngineSettings() const;
  // The locale's decimal separator, used for every number shown or typed.
  static char DecimalSeparator();
  // Runs a handler; a user error ends it and is shown in an error box.
  void Handle(const std::function<void()>& handler);
  // The scene's history since it was opened, loaded or made.
  SceneHistory& History() { return history_->History(); }

 signals:
  // One pass of a run was done and drawn (on screen when its frame was due).
  void PassShown();
  // A run ended: by Stop, a fault or the window closing.
  void RunEnded();

 protected:
  // The window closes once an edited commentary is saved or dropped; a run ends with it.
  void closeEvent(QCloseEvent* event) override;
  // The client area resized, a field or the memo left, a double click on the step number or
  // the listing.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Building the window.
  // The binder of the law's controls, the picture, the navigator, the commentary, the run,
  // the history and the file commands.
  void MakeControllers(const QString& startFolder, const WriteFaults& writeFaults);
  HistoryHooks MakeHistoryHooks();      // what the history asks of the window
  SceneFileHooks MakeSceneFileHooks();  // what the file commands ask of the window
  RunHooks MakeRunHooks();              // what a run asks of the window, pass by pass
  void ConnectControls();               // the control panel, the timer and the scene area
  void ConnectMenu();                   // the menus' commands
  void InstallFieldFilters();           // number keys in the fields, manager keys everywhere, focus
  void SetKeyboardOrder();              // Tab follows the window as it reads
  void FormCreate();  // startup: view defaults, the remembered scene or the spiral, fields

  // Run control.
  void GoClick();            // Go: start a run; Stop: end it after the pass in progress
  void StopRun();            // the look of a stopped run at once; the run ends after its pass
  void RecordAndDrawPass();  // after each pass: the history, the picture, the listing's values
  void PutFrameOnScreen();   // a frame is due: what the passes drew since the last one

  // Fields.
  void ShowParameters();                       // the fields show dt and the parameters of the scene
  void ParameterFieldExit(std::size_t field);  // a field left: read dt or a parameter typed
  void SwitchStepNumberShown();  // double click on the step number: show it while running

  // Layout and paint.
  void LayOut();      // the scene area over the bottom panel, which keeps its height
  void FormResize();  // the window resized: lay out the bottom panel, centre, redraw
  void FormPaint();   // a repaint asked for by the platform: draw afresh from the state

  // Help and about.
  void ShowHelp(const QString& page);  // Help > English, Russian, Poland Help (F1 ...)
  void ShowAbout();                    // Help > About

  // Errors.
  void ReportError(const std::exception& error);  // in an error box, at once
  // Shows the error box once the event that caused it (a focus change) is complete.
  void ReportErrorLater(const std::exception& error);

  Scene& scene_;
  ViewState& view_;
  UserDialogs& dialogs_;

  SceneView* sceneView_ = nullptr;
  QCheckBox* blockade_ = nullptr;
  BottomPanel bottom_;
  ControlPanel panel_;
  ParameterFieldSet parameterFields_;  // EditDT and the ten parameters of panel_
  EngineSettingsControls settingsControls_;
  CommentaryMemo commentary_;
  MainMenu menu_;
  ListingModel* listing_ = nullptr;
  QTimer* timer_ = nullptr;
  HelpWindow* help_ = nullptr;
  AboutBox* about_ = nullptr;
  RunButtons runButtons_;

  SceneAreaPicture picture_;
  ViewNavigator navigator_;
  bool showTime_ = false;

  // A run draws the picture and copies the listing's values after every pass, and
  // puts them on screen when a frame is due and once more when it ends.
  struct UnshownPasses {
    bool picture = false;
    bool listing = false;
    std::optional<std::int32_t> stepNumber;  // for LTime, while ShowTime is on
  };
  RunController* run_ = nullptr;
  UnshownPasses unshown_;
  std::unique_ptr<HistoryController> history_;
  std::unique_ptr<SceneFileCommands> sceneFiles_;
};
