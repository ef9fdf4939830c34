#pragma once
// The main window "Zelvo": the scene area with the view, the bottom panel with the listing,
// the commentary and the control panel, and the menus. Its handlers read the controls,
// call the model, the engine and the view, and redraw; every user error ends only the
// handler in which it happens and is shown in an error box.

#include <QIcon>
#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/engine_settings.h"
#include "history/scene_history.h"
#include "model/scene.h"
#include "model/text_encoding.h"
#include "ui/frame_pacer.h"
#include "ui/main_controls.h"
#include "ui/main_menu.h"
#include "view/navigation.h"
#include "view/scene_drawing.h"
#include "view/view_state.h"

class AboutBox;
class HelpWindow;
class HistoryWindow;
class ListingModel;
class QCheckBox;
class QTimer;
class SceneView;
class UserDialogs;
class UserError;

// Runs the taon editor modally on the scene; true when it closed with OK. scope is the
// window's choice of Gravoscope or Taoscope, which names the taons in the editor. Until
// an editor is set, New does nothing.
using TaonEditorHook = std::function<bool(Scope scope)>;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // The start file lives in startFolder (created when missing). The window keeps references
  // to scene, view and dialogs, which must outlive it.
  MainWindow(Scene& scene, ViewState& view, UserDialogs& dialogs, const QString& startFolder,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  void SetTaonEditor(TaonEditorHook editor) { taonEditor_ = std::move(editor); }
  // Opens a scene file as Open does with the name chosen in its dialog (the program started
  // with a file, as from a file manager); a failure is shown in an error box.
  void OpenScene(const QString& fileName);

  // The picture of the scene area as last drawn.
  const QImage& Picture() const;
  const QString& StartFilePath() const { return startFilePath_; }
  const NavigationSteps& Steps() const { return steps_; }
  bool SpinOn() const { return spinOn_; }
  bool ShowNumbers() const { return showNumbers_; }
  bool ShowTime() const { return showTime_; }
  bool CommentChanged() const { return commentChanged_; }
  bool ListVelocities() const;
  // The settings of the law and the time step as the controls now show them.
  EngineSettings ReadEngineSettings() const;
  // The locale's decimal separator, used for every number shown or typed.
  static char DecimalSeparator();
  // The scene's history since it was opened, loaded or made.
  SceneHistory& History() { return history_; }

 signals:
  // One pass of the run loop was done and shown.
  void PassShown();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Startup and scene files.
  void FormCreate();
  bool OpenRememberedScene();
  void Open1Click();
  void OpenSceneFile(const QString& fileName);
  void Save1Click();
  void Saveas1Click();
  void SaveSceneAs();
  void WriteStartFile();
  void LoadCommentary(const std::string& sceneFileName);
  void CommentChange();
  void CommentExit();
  void SaveCommentary();
  void New1Click();

  // Run control.
  void GoClick();
  void Null00Click();
  void ShowRunningLook();
  void ShowStoppedLook();
  void ShowRunPass();
  void ShowRunFrame();

  // Image commands.
  void Spiral1Click();
  void Daons1Click();
  void EnterSceneMode();
  void EnableRunButtons(bool enabled);

  // Fields and listing.
  void ShowParameters();
  void FillListing();
  void ShowVisibleListingRows();
  void ParameterFieldExit(int field);
  void DaonsTableDblClick();
  void LTimeDblClick();

  // View.
  void LayOut();
  void FormResize();
  void FormPaint();
  void RecomputeCenter();
  void RenderPicture();
  void RedrawView();
  void TurnClick(TurnButton button);
  void DaoStopClick();
  void DaoForvardClick();
  void DaoBackClick();
  void FormMouseDown(QMouseEvent* event);
  void FormMouseUp(QMouseEvent* event);
  void MoveClick(PanDirection direction);
  void MoveToCenterClick();
  void ShowSpinClick();
  void TimerTimer();
  void ShowNumbersOfPointsClick();
  void TrackBarChange(int position);

  // History (main_window_history.cpp).
  void StartHistory();
  EngineSettings ReadSettingsForPass();
  void HistoryClick();
  bool HistoryBrowsable() const;
  void ShowHistoryPosition(std::int64_t position);
  void GoBackInHistory(std::int64_t position);
  void LeaveHistory();
  void ShowHistoryState();
  void PutEngineSettings(const EngineSettings& settings);
  // A run going on, as the history window sees it.
  class HistoryRun {
   public:
    explicit HistoryRun(MainWindow& window);
    ~HistoryRun();

   private:
    MainWindow& window_;
  };

  // Help and about.
  void ShowHelp(const QString& page);
  void About1Click();

  void ConnectControls();
  void ConnectMenu();
  void InstallFieldFilters();
  void SetKeyboardOrder();
  // Runs a handler; a user error ends it and is shown in an error box.
  void Handle(const std::function<void()>& handler);
  void ReportError(const std::exception& error);
  // Shows the error box once the event that caused it (a focus change) is complete.
  void ReportErrorLater(const std::exception& error);
  void SetFName(const QString& text);

  Scene& scene_;
  ViewState& view_;
  UserDialogs& dialogs_;
  QString startFilePath_;
  TaonEditorHook taonEditor_;

  SceneView* sceneView_ = nullptr;
  QCheckBox* blockade_ = nullptr;
  BottomPanel bottom_;
  ControlPanel panel_;
  MainMenu menu_;
  ListingModel* listing_ = nullptr;
  QTimer* timer_ = nullptr;
  HelpWindow* help_ = nullptr;
  AboutBox* about_ = nullptr;

  // Made once: every icon made afresh would leave its own pixmaps in the cache.
  QIcon goIcon_, stopIcon_;

  NavigationSteps steps_;
  MousePresses presses_;
  bool spinOn_ = false;
  bool showNumbers_ = false;
  bool showTime_ = false;
  bool commentChanged_ = false;
  TextEncoding commentaryEncoding_ = TextEncoding::Utf8;  // of the commentary last read

  // A running loop draws the picture and copies the listing's values after every pass, and
  // puts them on screen when a frame is due and once more when it ends.
  struct UnshownPasses {
    bool picture = false;
    bool listing = false;
    std::optional<std::int32_t> stepNumber;  // for LTime, while ShowTime is on
  };
  FramePacer framePacer_;
  UnshownPasses unshown_;
  MarkTrail markTrail_;
  SceneHistory history_;
  HistoryWindow* historyWindow_ = nullptr;
  int runsGoing_ = 0;
  std::optional<PassState>
      browsedFrom_;  // the scene before the history window showed another pass  // the marks on the
                     // picture, while it shows a scene drawn without numbers
};
