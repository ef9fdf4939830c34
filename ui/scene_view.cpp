/*
 * Keeps one picture the size of the widget and paints it whole; ShowPicture and paintEvent
 * together tell a paint that shows fresh drawing from one the platform asked for.
 */
#include "ui/scene_view.h"

#include <QMouseEvent>
#include <QPainter>

SceneView::SceneView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  FitPicture();
}

bool SceneView::FitPicture() {
  // The picture is at least 1x1, so a widget that is not yet laid out still has a picture to draw
  // on.
  const QSize size = this->size().expandedTo(QSize(1, 1));
  if (picture_.size() == size) return false;
  picture_ = QImage(size, QImage::Format_RGB32);
  picture_.fill(Qt::black);
  return true;
}

void SceneView::ShowPicture() {
  pictureFresh_ = true;
  update();
}

void SceneView::paintEvent(QPaintEvent*) {
  if (!pictureFresh_ && RepaintRequested) RepaintRequested();
  pictureFresh_ = false;
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
}

void SceneView::mousePressEvent(QMouseEvent* event) {
  if (MousePressed) MousePressed(event);
}

void SceneView::mouseReleaseEvent(QMouseEvent* event) {
  if (MouseReleased) MouseReleased(event);
}
