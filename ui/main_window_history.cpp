// The history of the scene: recorded pass by pass while a run goes on, browsed and gone
// back in through the window "History".

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include "ui/history_window.h"
#include "ui/main_window.h"

void MainWindow::StartHistory() {
  history_.Start(scene_, scene_, ReadEngineSettings());
  browsedFrom_.reset();
  if (historyWindow_ && historyWindow_->isVisible()) historyWindow_->Refresh();
}

// The settings of the next pass, told to the history with the scene it starts from.
EngineSettings MainWindow::ReadSettingsForPass() {
  const EngineSettings settings = ReadEngineSettings();
  history_.BeforePass(scene_, scene_, settings);
  return settings;
}

// What the history window shows goes back to the scene before a run takes it on.
void MainWindow::CloseHistoryForRun() {
  if (historyWindow_) historyWindow_->close();
}

void MainWindow::RefreshHistoryAfterRun() {
  if (historyWindow_ && historyWindow_->isVisible()) historyWindow_->Refresh();
}

void MainWindow::HistoryClick() {
  if (!historyWindow_) {
    HistoryWindowHooks hooks;
    hooks.Browsable = [this] { return HistoryBrowsable(); };
    hooks.Show = [this](std::int64_t position) {
      Handle([this, position] { ShowHistoryPosition(position); });
    };
    hooks.GoBack = [this](std::int64_t position) {
      Handle([this, position] { GoBackInHistory(position); });
    };
    hooks.Leave = [this] { Handle([this] { LeaveHistory(); }); };
    historyWindow_ = new HistoryWindow(history_, std::move(hooks), this);
  }
  historyWindow_->show();
  historyWindow_->raise();
  historyWindow_->activateWindow();
}

bool MainWindow::HistoryBrowsable() const {
  return !run_->Running() && !scene_.ImageMode;
}

void MainWindow::ShowHistoryPosition(std::int64_t position) {
  if (!HistoryBrowsable()) return;
  if (!browsedFrom_) browsedFrom_ = TakePassState(scene_, scene_);
  PutPassState(history_.At(position).state, scene_, scene_);
  ShowHistoryState();
}

// The pass becomes the scene's, with its step number and the settings it ran with.
void MainWindow::GoBackInHistory(std::int64_t position) {
  if (!HistoryBrowsable()) return;
  const SceneHistory::Moment& moment = history_.At(position);
  PutPassState(moment.state, scene_, scene_);
  PutScalars(moment.settings, scene_);
  PutEngineSettings(moment.settings.engine);
  history_.GoBack(position);
  browsedFrom_.reset();
  ShowParameters();
  ShowHistoryState();
}

void MainWindow::LeaveHistory() {
  if (!browsedFrom_) return;
  PassState before = std::move(*browsedFrom_);
  browsedFrom_.reset();
  if (scene_.ImageMode) {
    // The drawing arrays hold the built-in image now; they stay.
    before.DrawX = scene_.DrawX;
    before.DrawY = scene_.DrawY;
    before.DrawZ = scene_.DrawZ;
    PutPassState(before, scene_, scene_);
    return;
  }
  PutPassState(before, scene_, scene_);
  ShowHistoryState();
}

// The history window only shows other passes: a command that reads or writes the scene
// (the file commands, "0", New, "Taons", "Spiral") acts on the scene's own pass, which the
// history window shows again. Taking another pass is "Go back here" alone, so a file never
// holds a pass with settings it did not run with.
void MainWindow::TakeOwnPass() {
  if (!browsedFrom_) return;
  LeaveHistory();
  if (historyWindow_ && historyWindow_->isVisible()) historyWindow_->Refresh();
}

void MainWindow::ShowHistoryState() {
  if (showTime_) panel_.LTime->setText(QString::number(scene_.StepNumber));
  RedrawView();
  FillListing();
}

void MainWindow::PutEngineSettings(const EngineSettings& settings) {
  QRadioButton* formula = settings.Formula == Formula::PES  ? panel_.PolyExpSum
                          : settings.Formula == Formula::PE ? panel_.PolyExpon
                                                            : panel_.Exponential;
  formula->setChecked(true);
  QRadioButton* split = settings.Group2Size == 15   ? bottom_.Bk
                        : settings.Group2Size == 10 ? bottom_.Ck
                                                    : bottom_.Ak;
  split->setChecked(true);
  (settings.Scope == Scope::Taoscope ? bottom_.Taoscope : bottom_.Gravoscope)->setChecked(true);
  panel_.CheckBox1->setChecked(settings.T1Off);
  panel_.CheckBox2->setChecked(settings.T2Off);
  panel_.CheckBox3->setChecked(settings.T3Off);
  blockade_->setChecked(settings.Blockade);
}
