// Go/Stop and what a run shows.

#include <QCheckBox>
#include <QLabel>

#include "ui/listing_model.h"
#include "ui/main_window.h"
#include "ui/scene_view.h"

void MainWindow::GoClick() {
  if (run_->Running()) {
    StopRun();
    return;
  }
  runButtons_.ShowRunning(true);
  history_->CloseForRun();
  run_->Go(screen());
}

RunHooks MainWindow::MakeRunHooks() {
  RunHooks hooks;
  hooks.SettingsForPass = [this] { return history_->RecordSettingsForPass(); };
  hooks.PassDone = [this] { RecordAndDrawPass(); };
  hooks.ShowFrame = [this] { PutFrameOnScreen(); };
  hooks.Ended = [this] {
    runButtons_.ShowRunning(false);
    history_->RefreshAfterRun();
    emit RunEnded();
  };
  // The fault ends the run as a Stop press would; the next Go continues from the
  // next-step values as they are. The screen shows the last complete pass.
  hooks.Failed = [this](const std::exception& error) { ReportError(error); };
  return hooks;
}

// The picture is drawn and the listing's values are taken after every pass, so that both
// are always those of the last pass; the screen shows them at most once per refresh.
void MainWindow::RecordAndDrawPass() {
  history_->AfterPass();
  if (showTime_) unshown_.stepNumber = scene_.StepNumber;
  picture_.Render();
  unshown_.picture = true;
  if (panel_.ShowList->isChecked()) {
    listing_->TakeValues();
    unshown_.listing = true;
  }
  emit PassShown();
}

void MainWindow::PutFrameOnScreen() {
  if (unshown_.stepNumber) panel_.LTime->setText(QString::number(*unshown_.stepNumber));
  if (unshown_.picture) picture_.Show();
  if (unshown_.listing) listing_->ShowRowsInSight(bottom_.DaonsTable);
  unshown_ = {};
}

// The look changes at once; the run ends after the pass in progress.
void MainWindow::StopRun() {
  runButtons_.ShowRunning(false);
  run_->Stop();
}
