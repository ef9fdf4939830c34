// The window's layout, and the scene area's paint and resize.

#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>

#include "ui/listing_model.h"
#include "ui/main_window.h"
#include "ui/scene_view.h"

// The bottom panel keeps its height along the bottom edge; the scene area takes the rest.
void MainWindow::LayOut() {
  const QSize client = centralWidget()->size();
  const int panTop = qMax(0, client.height() - PanHeight);
  sceneView_->setGeometry(0, 0, client.width(), panTop);
  bottom_.Pan->setGeometry(0, panTop, client.width(), PanHeight);
}

void MainWindow::FormResize() {
  picture_.RecomputeCenter();
  const int left = panel_.Panel1->x();  // the control panel does not move
  bottom_.FName->resize(left - 2, bottom_.FName->height());
  bottom_.Comment->resize(left - 2, bottom_.PageControl->height() - 29);
  bottom_.PageControl->resize(left - 5, bottom_.PageControl->height());
  bottom_.DaonsTable->resize(left - 7, bottom_.DaonsTable->height());
  const int columnWidth = (left - 35) / 6;
  bottom_.DaonsTable->horizontalHeader()->setDefaultSectionSize(columnWidth);
  bottom_.DaonsTable->verticalHeader()->setFixedWidth(columnWidth);
  picture_.Redraw();
}

// A repaint the platform asked for draws everything afresh from the state.
void MainWindow::FormPaint() {
  picture_.RecomputeCenter();
  if (scene_.ImageMode) {
    picture_.Render();
    return;
  }
  sceneFiles_->TakeRememberedName();
  picture_.Render();
  listing_->FillListing();
}
