/*
 * Draws still pictures of a scene. DrawPicture draws once onto a black picture of p's size.
 * TrailPicture keeps one painter open across many steps so that PathLines can draw each taon's
 * path piece by piece, and Finish then draws the marks and numbers on top. PictureView and
 * PictureOptions turn a PictureSettings into the view and drawing options that both use, and that
 * the movie frames use too.
 */
#include "render/scene_picture.h"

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
  // The sign rule and split are taken from the run's settings, so the marks follow the law that
  // was actually run.
  options.Taoscope = p.settings.Scope == Scope::Taoscope;
  options.Group2Size = Group2Size(p.settings.Split);
  return options;
}

QImage DrawPicture(const TaonState& taons, DrawingBuffers& drawing, const PictureSettings& p) {
  QImage picture = BlackPicture(p);
  if (picture.isNull()) return picture;
  QPainter painter;
  // A painter that cannot start gives a null picture, the same result as a picture that could not
  // be allocated.
  if (!painter.begin(&picture)) return QImage();
  const QRect area(0, 0, p.width, p.height);
  if (drawing.ImageMode) {
    // The image turns in place by the turn angles, as one drawing after those turns.
    ViewState view = ViewOf(p);
    view.TurnTeta = p.teta;
    view.TurnPsi = p.psi;
    view.TurnPhi = p.phi;
    DrawImage(painter, area, drawing, view, PictureOptions(p));
  } else {
    ViewState view = PictureView(p);
    DrawScene(painter, area, taons, drawing, view, PictureOptions(p));
  }
  painter.end();
  return picture;
}

PathLines::PathLines(const TaonState& start, DrawingBuffers& drawing, const ViewState& view,
                     const DrawOptions& options)
    : view_(view), options_(options) {
  ProjectScene(start, drawing, view_);
  // These hold each taon's last screen point, so the first AddPoint draws from the start position.
  lastX_ = drawing.ScrX;
  lastY_ = drawing.ScrY;
}

void PathLines::AddPoint(QPainter& painter, const TaonState& taons, DrawingBuffers& drawing) {
  ProjectScene(taons, drawing, view_);
  // Taons are numbered from 1. An absent taon gets no line, but its last point is still updated by
  // the copy below.
  for (int i = 1; i <= TaonState::TaonCount; ++i) {
    if (!taons.Present(i)) continue;
    painter.setPen(QPen(MarkColour(i, options_), 0));
    painter.drawLine(lastX_[i], lastY_[i], drawing.ScrX[i], drawing.ScrY[i]);
  }
  lastX_ = drawing.ScrX;
  lastY_ = drawing.ScrY;
}

TrailPicture::TrailPicture(const TaonState& taons, DrawingBuffers& drawing,
                           const PictureSettings& p)
    : options_(PictureOptions(p)),
      view_(PictureView(p)),
      picture_(BlackPicture(p)),
      area_(0, 0, p.width, p.height),
      paths_(taons, drawing, view_, options_) {
  // With a null picture or a failed begin, the painter stays inactive, and the destructor checks
  // for exactly that.
  if (picture_.isNull() || !painter_.begin(&picture_)) return;
  ClearSceneArea(painter_, area_);
  // Saved before the clip and the antialiasing change, so Finish's restore draws the marks with
  // the painter's earlier state.
  painter_.save();
  painter_.setClipRect(area_);
  painter_.setRenderHint(QPainter::Antialiasing, false);
}

TrailPicture::~TrailPicture() {
  // After Finish has ended the painter, it is inactive, so nothing is restored or ended twice.
  if (!painter_.isActive()) return;
  painter_.restore();
  painter_.end();
}

QImage TrailPicture::Finish(const TaonState& taons, DrawingBuffers& drawing) {
  painter_.restore();
  ProjectScene(taons, drawing, view_);
  DrawMarksAndNumbers(painter_, area_, taons, drawing, options_);
  painter_.end();
  return picture_;
}
