/*
 * Builds the main window's controls and menu, then creates the controllers that do the work and
 * wires their hooks back to the window as lambdas that capture this. The construction order
 * matters: the controls exist before the controllers that are handed them, the controllers exist
 * before the signals that call them are connected, and FormCreate loads the start scene before the
 * redraw timer starts. Handlers run through Handle, which catches a std::exception and shows it in
 * an error box. eventFilter watches the client area, the fields, the memo, the step-number label
 * and the listing for resizes, focus changes and double clicks.
 */
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include "figures/build_figure.h"
#include "model/user_error.h"
#include "ui/about_box.h"
#include "ui/error_text.h"
#include "ui/handled_connection.h"
#include "ui/help_window.h"
#include "ui/listing_model.h"
#include "ui/number_field.h"
#include "ui/number_key_filter.h"
#include "ui/program_icon.h"
#include "ui/scene_view.h"
#include "ui/tab_order.h"
#include "ui/user_dialogs.h"
#include "ui/window_fonts.h"

namespace {

constexpr int TimerInterval = 300;  // ms; the timer only redraws, and only while spinning

}  // namespace

// The menu is built before runButtons_ because RunButtons takes both panel_ and menu_.
// parameterFields_ is built from panel_.EditDT and panel_.Parameters, so those widgets must
// already exist.
MainWindow::MainWindow(Scene& scene, ViewState& view, UserDialogs& dialogs,
                       const QString& startFolder, QWidget* parent, WriteFaults writeFaults)
    : QMainWindow(parent), scene_(scene), view_(view), dialogs_(dialogs) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("Zelvo"));
  setWindowIcon(ProgramIcon());
  setFont(SansFont(8));

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  setCentralWidget(client);
  sceneView_ = new SceneView(client);
  sceneView_->setObjectName(QStringLiteral("SceneArea"));
  blockade_ = BuildBlockade(sceneView_);
  bottom_ = BuildBottomPanel(client);
  panel_ = BuildControlPanel(bottom_.Pan);
  parameterFields_ = ParameterFieldSet(panel_.EditDT, panel_.Parameters);
  menu_ = BuildMainMenu(this);
  runButtons_ = RunButtons(panel_, menu_);
  // The listing holds the scene by reference and takes the static DecimalSeparator as a function,
  // so the numbers it shows follow the locale.
  listing_ = new ListingModel(scene_, &MainWindow::DecimalSeparator, this);
  bottom_.DaonsTable->setModel(listing_);
  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("Timer"));
  timer_->setInterval(TimerInterval);
  help_ = new HelpWindow(this);
  about_ = new AboutBox(this);

  // MakeControllers must come before ConnectMenu, which copies sceneFiles_.get() into its lambdas
  // when they are connected. If the order were reversed, those lambdas would hold a null pointer.
  MakeControllers(startFolder, writeFaults);
  ConnectControls();
  ConnectMenu();
  InstallFieldFilters();
  SetKeyboardOrder();
  // The window filters the client area's events so that a resize reaches eventFilter, which calls
  // LayOut and FormResize.
  client->installEventFilter(this);

  // The client area gets the design size. The window is then made taller by the menu bar's height
  // so that the client area keeps that size. With no primary screen the window is not moved.
  client->resize(DesignClientWidth, DesignPanTop + PanHeight);
  LayOut();
  resize(DesignClientWidth, DesignPanTop + PanHeight + menuBar()->sizeHint().height());
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  // FormCreate runs after every signal is connected. The timer starts last, so its first tick
  // finds the start scene in place.
  FormCreate();
  timer_->start();
}

MainWindow::~MainWindow() = default;

void MainWindow::OpenScene(const QString& fileName) {
  // Capturing fileName by reference is sound because Handle runs the lambda at once, before
  // OpenScene returns.
  Handle([this, &fileName] { sceneFiles_->OpenScene(fileName); });
}

// The view defaults and the spiral image mode are set first. Loading the remembered scene may then
// replace the scene.
void MainWindow::FormCreate() {
  picture_.RecomputeCenter();
  view_.ViewScale = StartViewScale;
  view_.TurnTeta = view_.TurnPsi = view_.TurnPhi = 0;
  scene_.ImageMode = true;
  scene_.ImageKind = ImageKind::Spiral;
  BuildTurnMatrix(view_);

  // A file that cannot be read ends the loading of the scene, not the settings below,
  // which do not depend on it.
  bool sceneLoaded = false;
  try {
    sceneLoaded = sceneFiles_->OpenRememberedScene();
  } catch (const std::exception& error) {
    // The error box is queued because the window is still being built here. It appears once the
    // event loop runs.
    ReportErrorLater(error);
  }

  navigator_.ResetSteps();
  listing_->FillListing();
  // A scene read from its file keeps its own time step; the spiral and the square start with
  // the square's. The field shows the step in force.
  if (!sceneLoaded) scene_.dt = SquareSceneTimeStep;
  ShowParameters();
  // The history starts last, after the scene, its time step and the fields are in place.
  history_->Start();
}

const QImage& MainWindow::Picture() const {
  return picture_.Picture();
}

bool MainWindow::ListVelocities() const {
  return listing_->ListVelocities();
}

bool MainWindow::Running() const {
  return run_->Running();
}

void MainWindow::SetFrameClock(FrameClock clock) {
  run_->SetFrameClock(std::move(clock));
}

char MainWindow::DecimalSeparator() {
  return LocaleDecimalSeparator();
}

// settingsControls_ is assigned before picture_, whose lambda reads the settings. commentary_ and
// history_ come before sceneFiles_, which takes commentary_ and dereferences history_. Hooks that
// name run_ or sceneFiles_ before those exist work only because they are called later, not during
// construction.
void MainWindow::MakeControllers(const QString& startFolder, const WriteFaults& writeFaults) {
  settingsControls_ = EngineSettingsControls(panel_, bottom_, blockade_);
  picture_ = SceneAreaPicture(sceneView_, scene_, view_, [this] { return ReadEngineSettings(); });
  navigator_ = ViewNavigator(view_, scene_, [this] { picture_.Redraw(); });
  CommentaryHooks commentaryHooks;
  commentaryHooks.SaveSceneAs = [this] { sceneFiles_->SaveSceneAs(); };
  commentaryHooks.Handle = [this](const std::function<void()>& handler) { Handle(handler); };
  commentary_ = CommentaryMemo(bottom_.Comment, scene_, dialogs_, this, std::move(commentaryHooks),
                               writeFaults);
  // run_ is a QObject child of the window, so Qt deletes it with the window's children. history_
  // and sceneFiles_ are owned through unique_ptr.
  run_ = new RunController(scene_, MakeRunHooks(), this);
  history_ = std::make_unique<HistoryController>(scene_, MakeHistoryHooks(), this);
  sceneFiles_ = std::make_unique<SceneFileCommands>(scene_, dialogs_, this, bottom_.FName,
                                                    commentary_, *history_, MakeSceneFileHooks(),
                                                    startFolder, writeFaults);
}

EngineSettings MainWindow::ReadEngineSettings() const {
  return settingsControls_.Read();
}

HistoryHooks MainWindow::MakeHistoryHooks() {
  HistoryHooks hooks;
  hooks.Running = [this] { return run_->Running(); };
  hooks.ReadSettings = [this] { return ReadEngineSettings(); };
  hooks.PutSettings = [this](const EngineSettings& settings) { settingsControls_.Put(settings); };
  hooks.ShowParameters = [this] { ShowParameters(); };
  // The step number is written only while showTime_ is on. The picture and the listing are
  // refreshed in every case.
  hooks.ShowScene = [this] {
    if (showTime_) panel_.LTime->setText(QString::number(scene_.StepNumber));
    picture_.Redraw();
    listing_->FillListing();
  };
  hooks.SaveRun = [this] { sceneFiles_->SaveRun(); };
  hooks.Handle = [this](const std::function<void()>& handler) { Handle(handler); };
  return hooks;
}

SceneFileHooks MainWindow::MakeSceneFileHooks() {
  SceneFileHooks hooks;
  hooks.Running = [this] { return run_->Running(); };
  hooks.ReadSettings = [this] { return ReadEngineSettings(); };
  hooks.PutSettings = [this](const EngineSettings& settings) { settingsControls_.Put(settings); };
  // The buttons are told whether a run is going on as well as whether they are enabled.
  hooks.EnableRunButtons = [this](bool enabled) { runButtons_.Enable(enabled, run_->Running()); };
  // A step number of the old scene that the run holds back for its next frame is dropped,
  // or a fault in the next pass would show it.
  hooks.ShowStepNumber = [this] {
    panel_.LTime->setText(QString::number(scene_.StepNumber));
    unshown_.stepNumber.reset();
  };
  hooks.Redraw = [this] { picture_.Redraw(); };
  hooks.FillListing = [this] { listing_->FillListing(); };
  hooks.ShowParameters = [this] { ShowParameters(); };
  hooks.ShowVelocitiesZeroed = [this] { runButtons_.ShowVelocitiesZeroed(); };
  return hooks;
}

// Each signal except the memo's textChanged is connected through ConnectHandled. The scene view's
// callbacks are plain functions, so they are wrapped in Handle explicitly.
void MainWindow::ConnectControls() {
  auto on = [this](auto* sender, auto signal, auto work) {
    ConnectHandled(this, sender, signal, work);
  };
  on(panel_.Go, &QPushButton::clicked, &MainWindow::GoClick);
  on(panel_.Null00, &QToolButton::clicked, [this] { sceneFiles_->ZeroVelocitiesAndSave(); });
  on(panel_.DaoStop, &QToolButton::clicked, [this] { navigator_.StopSpin(); });
  on(panel_.DaoForvard, &QToolButton::clicked, [this] { navigator_.ZoomIn(); });
  on(panel_.DaoBack, &QToolButton::clicked, [this] { navigator_.ZoomOut(); });
  const std::pair<QToolButton*, TurnButton> turns[] = {
      {panel_.DaoTeta, TurnButton::DaoTeta}, {panel_.DaoTeta1, TurnButton::DaoTeta1},
      {panel_.DaoPsi, TurnButton::DaoPsi},   {panel_.DaoPsi1, TurnButton::DaoPsi1},
      {panel_.DaoPhi, TurnButton::DaoPhi},   {panel_.DaoPhi1, TurnButton::DaoPhi1}};
  // turn is captured by an init-capture because C++17 lambdas cannot capture a structured binding.
  for (auto [button, turn] : turns)
    on(button, &QToolButton::clicked, [this, turn = turn] { navigator_.Turn(turn); });
  on(panel_.TrackBar, &QSlider::valueChanged,
     [this] { navigator_.SetAmplitude(panel_.TrackBar->value()); });
  connect(bottom_.Comment, &QPlainTextEdit::textChanged, this, [this] { commentary_.Changed(); });
  // The timer fires every 300 ms. The navigator decides whether a tick redraws anything.
  on(timer_, &QTimer::timeout, [this] { navigator_.RedrawWhileSpinning(); });
  sceneView_->RepaintRequested = [this] { Handle([this] { FormPaint(); }); };
  sceneView_->MousePressed = [this](QMouseEvent* e) {
    Handle([this, e] { navigator_.MouseDown(e); });
  };
  sceneView_->MouseReleased = [this](QMouseEvent* e) {
    Handle([this, e] { navigator_.MouseUp(e); });
  };
}

void MainWindow::ConnectMenu() {
  auto on = [this](QAction* action, auto work) {
    ConnectHandled(this, action, &QAction::triggered, work);
  };
  SceneFileCommands* files = sceneFiles_.get();
  on(menu_.New1, [files] { files->MakeNewScene(); });
  on(menu_.Open1, [files] { files->OpenChosenScene(); });
  on(menu_.Save1, [files] { files->SaveScene(); });
  on(menu_.Saveas1, [files] { files->SaveSceneUnderNewName(); });
  // Exit goes through close, so closeEvent can still refuse to close the window while the
  // commentary is edited.
  connect(menu_.Exit1, &QAction::triggered, this, &QWidget::close);
  on(menu_.Daons1, [files] { files->ReloadRememberedScene(); });
  on(menu_.Spiral1, [files] { files->ShowSpiralImage(); });
  // QAction emits triggered after its checked state has toggled, so isChecked reads the new state.
  on(menu_.ShowSpin, [this] { navigator_.SetSpin(menu_.ShowSpin->isChecked()); });
  on(menu_.ShowNumbersOfPoints,
     [this] { picture_.SetShowNumbers(menu_.ShowNumbersOfPoints->isChecked()); });
  on(menu_.MoveToCenter, [this] { navigator_.MoveToCenter(); });
  on(menu_.History1, [this] { history_->ShowWindow(); });
  const std::pair<QAction*, PanDirection> moves[] = {{menu_.Left1, PanDirection::Left},
                                                     {menu_.Right1, PanDirection::Right},
                                                     {menu_.Up1, PanDirection::Up},
                                                     {menu_.Down1, PanDirection::Down}};
  // direction is captured by an init-capture for the same reason as turn above.
  for (auto [action, direction] : moves)
    on(action, [this, direction = direction] { navigator_.Move(direction); });
  connect(menu_.Help1, &QAction::triggered, this, [this] { ShowHelp(QStringLiteral("HelpUK")); });
  connect(menu_.RusHelp, &QAction::triggered, this,
          [this] { ShowHelp(QStringLiteral("HlpKesRu")); });
  connect(menu_.PolHelp, &QAction::triggered, this,
          [this] { ShowHelp(QStringLiteral("HlpKesPl")); });
  on(menu_.About1, &MainWindow::ShowAbout);
}

void MainWindow::SetKeyboardOrder() {
  // As the window reads: the scene area; the bottom panel's left part (the page control's
  // tabs and the scheme buttons on their row, the listing with its colour split or the
  // commentary, the scene name); then the control panel in its two columns: formula,
  // time step, the velocity button, the pad row by row and Go on the left; the parameters
  // group by group, the listing switch and the amplitude on the right.
  const BottomPanel& b = bottom_;
  const ControlPanel& c = panel_;
  std::vector<QWidget*> order = {blockade_, b.PageControl->tabBar(), b.Gravoscope, b.Taoscope};
  order.insert(order.end(), {b.DaonsTable, b.Ak, b.Bk, b.Ck, b.Comment, b.FName});
  order.insert(order.end(), {c.CheckBox1, c.CheckBox2, c.CheckBox3, c.Exponential, c.PolyExpon,
                             c.PolyExpSum, c.EditDT, c.Cool, c.Null00});
  order.insert(order.end(), {c.DaoBack, c.DaoTeta, c.DaoPsi, c.DaoPhi, c.DaoStop, c.DaoPhi1,
                             c.DaoForvard, c.DaoTeta1, c.DaoPsi1, c.Go});
  // The parameter fields follow in the order of panel_.Parameters.
  order.insert(order.end(), c.Parameters.begin(), c.Parameters.end());
  order.insert(order.end(), {c.ShowList, c.TrackBar});
  SetTabOrder(order);
}

// The parameter fields get the number-key filter plus the window's own filter, which catches
// focus-out. findChildren returns every QLineEdit under the window, the parameter fields among
// them, and each gets the manager keys. The memo and the listing get the manager keys explicitly.
void MainWindow::InstallFieldFilters() {
  auto* numberKeys = new NumberKeyFilter(this);
  auto* managerKeys = new ManagerKeysFilter(this);
  for (std::size_t i = 0; i < ParameterFieldSet::Count; ++i) {
    parameterFields_.Field(i)->installEventFilter(numberKeys);
    parameterFields_.Field(i)->installEventFilter(this);
  }
  for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->installEventFilter(managerKeys);
  bottom_.Comment->installEventFilter(managerKeys);
  bottom_.DaonsTable->installEventFilter(managerKeys);
  bottom_.Comment->installEventFilter(this);
  panel_.LTime->installEventFilter(this);
  // The filter goes on the table's viewport because a QAbstractScrollArea delivers mouse events,
  // and so double clicks, to its viewport.
  bottom_.DaonsTable->viewport()->installEventFilter(this);
}

// The event is always passed on to QMainWindow::eventFilter, so this filter consumes nothing.
// LayOut runs outside Handle, while FormResize runs inside it.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::Resize && watched == centralWidget()) {
    LayOut();
    Handle([this] { FormResize(); });
  } else if (type == QEvent::FocusOut) {
    // Only a move of the focus to another control counts as leaving a field, not a menu
    // or another window taking the focus for a while.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
      if (watched == bottom_.Comment) commentary_.Left();
      // IndexOf returns a value at or above Count for an object that is not a parameter field.
      // EditDT gives 0.
      const std::size_t field = parameterFields_.IndexOf(watched);
      if (field < ParameterFieldSet::Count) ParameterFieldExit(field);
    }
  } else if (type == QEvent::MouseButtonDblClick) {
    if (watched == panel_.LTime) SwitchStepNumberShown();
    if (watched == bottom_.DaonsTable->viewport()) listing_->SwitchListedValues();
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the window open when the commentary is neither saved nor dropped.
  if (!commentary_.MayLeave()) {
    event->ignore();
    return;
  }
  // A run ends at the end of its pass; the program ends with its window.
  if (run_->Running()) StopRun();
  help_->close();
  about_->close();
  event->accept();
}

// Only a std::exception is caught and shown. An exception of any other type leaves this call
// uncaught.
void MainWindow::Handle(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ReportError(error);
  }
}

void MainWindow::ReportError(const std::exception& error) {
  dialogs_.ShowError(this, ErrorBoxText(error));
}

// The text is built now because the error object does not outlive this call. The lambda keeps a
// copy, and the zero-delay timer shows the box once the current event is complete.
void MainWindow::ReportErrorLater(const std::exception& error) {
  const QString text = ErrorBoxText(error);
  QTimer::singleShot(0, this, [this, text] { dialogs_.ShowError(this, text); });
}

void MainWindow::ShowHelp(const QString& page) {
  help_->ShowPage(page);
}

void MainWindow::ShowAbout() {
  about_->exec();
}
