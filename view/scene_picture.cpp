#include "view/scene_picture.h"

#include "view/projection.h"

namespace {

constexpr int ScreenDotsPerMeter = 3780;  // 96 dpi, so that 8-point numbers look as on screen

QImage BlackPicture(const PictureSettings& p) {
  QImage picture(p.width, p.height, QImage::Format_RGB32);
  picture.setDotsPerMeterX(ScreenDotsPerMeter);
  picture.setDotsPerMeterY(ScreenDotsPerMeter);
  picture.fill(Qt::black);
  return picture;
}

// Scale, offsets and centre; the angles are the caller's, as view or as turn angles.
ViewState ViewOf(const PictureSettings& p) {
  ViewState view;
  view.ViewScale = p.scale;
  view.PanX = p.panX;
  view.PanY = p.panY;
  SetCenter(view, p.width, p.height);
  return view;
}

}  // namespace

ViewState PictureView(const PictureSettings& p) {
  ViewState view = ViewOf(p);
  view.ViewTeta = p.teta;
  view.ViewPsi = p.psi;
  view.ViewPhi = p.phi;
  return view;
}

DrawOptions PictureOptions(const PictureSettings& p) {
  DrawOptions options = p.options;
  options.Taoscope = p.settings.Scope == Scope::Taoscope;
  options.Group2Size = p.settings.Group2Size;
  return options;
}

QImage DrawPicture(Scene& scene, const PictureSettings& p) {
  QImage picture = BlackPicture(p);
  if (picture.isNull()) return picture;
  QPainter painter;
  if (!painter.begin(&picture)) return QImage();
  const QRect area(0, 0, p.width, p.height);
  if (scene.ImageMode) {
    // The image turns in place by the turn angles, as one drawing after those turns.
    ViewState view = ViewOf(p);
    view.TurnTeta = p.teta;
    view.TurnPsi = p.psi;
    view.TurnPhi = p.phi;
    DrawImage(painter, area, scene, view, PictureOptions(p));
  } else {
    ViewState view = PictureView(p);
    DrawScene(painter, area, scene, view, PictureOptions(p));
  }
  painter.end();
  return picture;
}

PathLines::PathLines(Scene& start, const ViewState& view, const DrawOptions& options)
    : view_(view), options_(options) {
  ProjectScene(start, view_);
  lastX_ = start.ScrX;
  lastY_ = start.ScrY;
}

void PathLines::AddPoint(QPainter& painter, Scene& scene) {
  ProjectScene(scene, view_);
  for (int i = 1; i <= Scene::TaonCount; ++i) {
    if (!scene.Present(i)) continue;
    painter.setPen(QPen(MarkColour(i, options_), 0));
    painter.drawLine(lastX_[i], lastY_[i], scene.ScrX[i], scene.ScrY[i]);
  }
  lastX_ = scene.ScrX;
  lastY_ = scene.ScrY;
}

TrailPicture::TrailPicture(Scene& scene, const PictureSettings& p)
    : options_(PictureOptions(p)),
      view_(PictureView(p)),
      picture_(BlackPicture(p)),
      area_(0, 0, p.width, p.height),
      paths_(scene, view_, options_) {
  if (picture_.isNull() || !painter_.begin(&picture_)) return;
  ClearSceneArea(painter_, area_);
  painter_.save();
  painter_.setClipRect(area_);
  painter_.setRenderHint(QPainter::Antialiasing, false);
}

QImage TrailPicture::Finish(Scene& scene) {
  painter_.restore();
  ProjectScene(scene, view_);
  DrawMarksAndNumbers(painter_, area_, scene, options_);
  painter_.end();
  return picture_;
}
