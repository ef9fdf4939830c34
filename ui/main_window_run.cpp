// Go/Stop and what a run shows, and the button that zeroes all velocities.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "ui/lamp_shape.h"
#include "ui/listing_model.h"
#include "ui/main_window.h"
#include "ui/scene_view.h"

namespace {

void SetCaptionColor(QToolButton* button, const QColor& color) {
  QPalette palette = button->palette();
  palette.setColor(QPalette::ButtonText, color);
  button->setPalette(palette);
}

}  // namespace

void MainWindow::GoClick() {
  if (run_->Running()) {
    StopRun();
    return;
  }
  ShowRunLook(true);
  history_->CloseForRun();
  run_->Go(screen());
}

RunHooks MainWindow::MakeRunHooks() {
  RunHooks hooks;
  hooks.SettingsForPass = [this] { return history_->RecordSettingsForPass(); };
  hooks.PassDone = [this] { RecordAndDrawPass(); };
  hooks.ShowFrame = [this] { PutFrameOnScreen(); };
  hooks.Ended = [this] {
    ShowRunLook(false);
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
  RenderPicture();
  unshown_.picture = true;
  if (panel_.ShowList->isChecked()) {
    listing_->TakeValues();
    unshown_.listing = true;
  }
  emit PassShown();
}

void MainWindow::PutFrameOnScreen() {
  if (unshown_.stepNumber) panel_.LTime->setText(QString::number(*unshown_.stepNumber));
  if (unshown_.picture) sceneView_->ShowPicture();
  if (unshown_.listing) ShowVisibleListingRows();
  unshown_ = {};
}

// The look changes at once; the run ends after the pass in progress.
void MainWindow::StopRun() {
  ShowRunLook(false);
  run_->Stop();
}

void MainWindow::ShowRunLook(bool running) {
  panel_.Go->setIcon(running ? stopIcon_ : goIcon_);
  panel_.Go->setText(running ? QStringLiteral("&Stop") : QStringLiteral("&Go"));
  panel_.ShapeRed->SetFill(running ? window_colors::Red : window_colors::Maroon);
  panel_.ShapeLime->SetFill(running ? window_colors::Green : window_colors::Lime);
  // Mode switches wait until the run has stopped; their shortcuts too.
  menu_.Images->setEnabled(!running);
  menu_.Daons1->setEnabled(!running);
  menu_.Spiral1->setEnabled(!running);
  panel_.Null00->setEnabled(!running);
  if (running) {
    panel_.Null00->setText(QStringLiteral("0"));
    SetCaptionColor(panel_.Null00, window_colors::Maroon);
  }
}

void MainWindow::ShowVelocitiesZeroed() {
  panel_.Null00->setText(QStringLiteral("Yes Null"));
  SetCaptionColor(panel_.Null00, window_colors::Maroon);
}

// A scene shown while a run goes on (Open, New) keeps the zero-velocity button disabled
// as the running look has it: the button does nothing then, and the Stop press enables it.
void MainWindow::EnableRunButtons(bool enabled) {
  panel_.Go->setEnabled(enabled);
  panel_.Null00->setEnabled(enabled && !run_->Running());
}
