/*
 * Draws a scene or the built-in image into a new black Format_RGB32 picture of the settings' size.
 * DrawPicture makes one still picture. TrailPicture keeps one painter open on a picture for a
 * whole run: the constructor clears it and projects once, each AddPoint draws every present taon's
 * move since the last projection as a line, and Finish draws the marks and numbers over the trails
 * and ends the painter.
 */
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

DrawOptions OptionsOf(const PictureSettings& p) {
  DrawOptions options = p.options;
  options.Taoscope = p.settings.Scope == Scope::Taoscope;
  options.Group2Size = p.settings.Group2Size;
  return options;
}

ViewState ViewOf(const PictureSettings& p) {
  ViewState view;
  view.ViewScale = p.scale;
  view.PanX = p.panX;
  view.PanY = p.panY;
  SetCenter(view, p.width, p.height);
  return view;
}

void SetViewAngles(ViewState& view, const PictureSettings& p) {
  view.ViewTeta = p.teta;
  view.ViewPsi = p.psi;
  view.ViewPhi = p.phi;
}

}  // namespace

QImage DrawPicture(const TaonState& taons, DrawingBuffers& drawing, const PictureSettings& p) {
  QImage picture = BlackPicture(p);
  // A picture that could not be allocated is null and is returned as it is.
  if (picture.isNull()) return picture;
  ViewState view = ViewOf(p);
  QPainter painter;
  if (!painter.begin(&picture)) return QImage();
  const QRect area(0, 0, p.width, p.height);
  // The image path builds its matrix from the turn angles, so the settings' angles go there; the
  // scene path reads them as view angles.
  if (drawing.ImageMode) {
    // The image turns in place by the turn angles, as one drawing after those turns.
    view.TurnTeta = p.teta;
    view.TurnPsi = p.psi;
    view.TurnPhi = p.phi;
    DrawImage(painter, area, drawing, view, OptionsOf(p));
  } else {
    SetViewAngles(view, p);
    DrawScene(painter, area, taons, drawing, view, OptionsOf(p));
  }
  painter.end();
  return picture;
}

TrailPicture::TrailPicture(const TaonState& taons, DrawingBuffers& drawing,
                           const PictureSettings& p)
    : p_(p),
      options_(OptionsOf(p)),
      view_(ViewOf(p)),
      picture_(BlackPicture(p)),
      area_(0, 0, p.width, p.height) {
  SetViewAngles(view_, p_);
  if (picture_.isNull() || !painter_.begin(&picture_)) return;
  ClearSceneArea(painter_, area_);
  // Undone by the restore in Finish, so the clip and the antialiasing setting hold for every
  // AddPoint.
  painter_.save();
  painter_.setClipRect(area_);
  painter_.setRenderHint(QPainter::Antialiasing, false);
  ProjectScene(taons, drawing, view_);
  lastX_ = drawing.ScrX;
  lastY_ = drawing.ScrY;
}

void TrailPicture::AddPoint(const TaonState& taons, DrawingBuffers& drawing) {
  ProjectScene(taons, drawing, view_);
  for (int i = 1; i <= TaonState::TaonCount; ++i) {
    if (!taons.Present(i)) continue;
    painter_.setPen(QPen(MarkColour(i, options_), 0));
    // A pen of width 0 draws one-pixel lines, leaving a trail in the mark's colour.
    painter_.drawLine(lastX_[i], lastY_[i], drawing.ScrX[i], drawing.ScrY[i]);
  }
  lastX_ = drawing.ScrX;
  lastY_ = drawing.ScrY;
}

QImage TrailPicture::Finish(const TaonState& taons, DrawingBuffers& drawing) {
  painter_.restore();
  ProjectScene(taons, drawing, view_);
  DrawMarksAndNumbers(painter_, area_, taons, drawing, options_);
  painter_.end();
  return picture_;
}
