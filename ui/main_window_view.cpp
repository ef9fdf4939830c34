// The scene area: layout, paint and resize, and the drawing of the view.

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>

#include "ui/main_window.h"
#include "ui/scene_view.h"
#include "view/scene_drawing.h"

// The bottom panel keeps its height along the bottom edge; the scene area takes the rest.
void MainWindow::LayOut() {
  const QSize client = centralWidget()->size();
  const int panTop = qMax(0, client.height() - PanHeight);
  sceneView_->setGeometry(0, 0, client.width(), panTop);
  bottom_.Pan->setGeometry(0, panTop, client.width(), PanHeight);
}

void MainWindow::FormResize() {
  RecomputeCenter();
  const int left = panel_.Panel1->x();  // the control panel does not move
  bottom_.FName->resize(left - 2, bottom_.FName->height());
  bottom_.Comment->resize(left - 2, bottom_.PageControl->height() - 29);
  bottom_.PageControl->resize(left - 5, bottom_.PageControl->height());
  bottom_.DaonsTable->resize(left - 7, bottom_.DaonsTable->height());
  const int columnWidth = (left - 35) / 6;
  bottom_.DaonsTable->horizontalHeader()->setDefaultSectionSize(columnWidth);
  bottom_.DaonsTable->verticalHeader()->setFixedWidth(columnWidth);
  RedrawView();
}

// A repaint the platform asked for draws everything afresh from the state.
void MainWindow::FormPaint() {
  RecomputeCenter();
  if (scene_.ImageMode) {
    RenderPicture();
    return;
  }
  sceneFiles_->TakeRememberedName();
  RenderPicture();
  FillListing();
}

void MainWindow::RecomputeCenter() {
  SetCenter(view_, sceneView_->width(), sceneView_->height());
}

void MainWindow::RenderPicture() {
  if (sceneView_->FitPicture()) markTrail_.Forget();
  QImage& picture = sceneView_->Picture();
  const EngineSettings settings = ReadEngineSettings();
  DrawOptions options;
  options.ShowNumbers = showNumbers_;
  options.Taoscope = settings.Scope == Scope::Taoscope;
  options.Group2Size = Group2Size(settings.Split);
  if (scene_.ImageMode) {
    markTrail_.Forget();
    QPainter painter(&picture);
    DrawImage(painter, picture.rect(), scene_, view_, options);
  } else {
    DrawScene(picture, picture.rect(), scene_, scene_, view_, options, markTrail_);
  }
}

void MainWindow::RedrawView() {
  RenderPicture();
  sceneView_->ShowPicture();
}

void MainWindow::RedrawSpinningImage() {
  if (navigator_.SpinOn()) RedrawView();
}

void MainWindow::SwitchPointNumbers() {
  showNumbers_ = menu_.ShowNumbersOfPoints->isChecked();
  RedrawView();
}
