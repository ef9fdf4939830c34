#include "ui/history_controller.h"

#include "run_archive/history_archive.h"
#include "ui/history_window.h"

HistoryController::HistoryController(Scene& scene, HistoryHooks hooks, QWidget* parent)
    : scene_(scene), hooks_(std::move(hooks)), parent_(parent) {}

void HistoryController::Start() {
  history_.Start(scene_, scene_, hooks_.ReadSettings());
  browsedFrom_.reset();
  RefreshIfShown();
}

void HistoryController::TakeOn(RunArchive& archive) {
  RestoreHistory(archive, history_);
  browsedFrom_.reset();
  ShowWindow();
  window_->Refresh();
}

EngineSettings HistoryController::RecordSettingsForPass() {
  const EngineSettings settings = hooks_.ReadSettings();
  history_.BeforePass(scene_, scene_, settings);
  return settings;
}

void HistoryController::AfterPass() {
  history_.AfterPass(scene_, scene_);
}

void HistoryController::ShowWindow() {
  if (!window_) {
    HistoryWindowHooks hooks;
    hooks.Browsable = [this] { return Browsable(); };
    hooks.Show = [this](std::int64_t position) {
      hooks_.Handle([this, position] { ShowPosition(position); });
    };
    hooks.GoBack = [this](std::int64_t position) {
      hooks_.Handle([this, position] { GoBack(position); });
    };
    hooks.Leave = [this] { hooks_.Handle([this] { Leave(); }); };
    hooks.SaveRun = [this] { hooks_.Handle([this] { hooks_.SaveRun(); }); };
    window_ = new HistoryWindow(history_, std::move(hooks), parent_);
  }
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void HistoryController::CloseForRun() {
  if (window_) window_->close();
}

void HistoryController::RefreshAfterRun() {
  RefreshIfShown();
}

void HistoryController::RefreshIfShown() {
  if (window_ && window_->isVisible()) window_->Refresh();
}

bool HistoryController::Browsable() const {
  return !hooks_.Running() && !scene_.ImageMode;
}

void HistoryController::ShowPosition(std::int64_t position) {
  if (!Browsable()) return;
  if (!browsedFrom_) browsedFrom_ = TakePassState(scene_, scene_);
  PutPassState(history_.At(position).state, scene_, scene_);
  hooks_.ShowScene();
}

// The pass becomes the scene's, with its step number and the settings it ran with.
void HistoryController::GoBack(std::int64_t position) {
  if (!Browsable()) return;
  const SceneHistory::Moment& moment = history_.At(position);
  PutPassState(moment.state, scene_, scene_);
  PutScalars(moment.settings, scene_);
  hooks_.PutSettings(moment.settings.engine);
  history_.GoBack(position);
  browsedFrom_.reset();
  hooks_.ShowParameters();
  hooks_.ShowScene();
}

void HistoryController::Leave() {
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
  hooks_.ShowScene();
}

// The history window only shows other passes: a command that reads or writes the scene
// (the file commands, "0", New, "Taons", "Spiral") acts on the scene's own pass, which the
// history window shows again. Taking another pass is "Go back here" alone, so a file never
// holds a pass with settings it did not run with.
void HistoryController::TakeOwnPass() {
  if (!browsedFrom_) return;
  Leave();
  RefreshIfShown();
}
