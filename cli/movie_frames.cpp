/*
 * Draws the frames of a movie off screen. The constructor fixes the view's centre for the scene
 * area and, with trails, a black trail picture plus every taon's starting screen position.
 * AfterPass must run after each pass so that a line from the last position to the new one joins
 * the trail. Draw copies the trail picture onto the frame and draws the marks over it.
 */
#include "cli/movie_frames.h"

#include "video/movie_format.h"
#include "view/projection.h"

namespace {

constexpr int ScreenDotsPerMeter = 3780;  // 96 dpi, as kes2 render

QImage BlackPicture(int width, int height) {
  // EvenSide may widen the picture past the scene area; the clip to area_ keeps that extra line
  // black.
  QImage picture(EvenSide(width), EvenSide(height), QImage::Format_RGB32);
  picture.setDotsPerMeterX(ScreenDotsPerMeter);
  picture.setDotsPerMeterY(ScreenDotsPerMeter);
  picture.fill(Qt::black);
  return picture;
}

}  // namespace

MovieFrames::MovieFrames(int width, int height, const ViewState& view, const DrawOptions& options,
                         bool trails, const Scene& start)
    : area_(0, 0, width, height),
      view_(view),
      options_(options),
      frame_(BlackPicture(width, height)) {
  SetCenter(view_, width, height);
  if (!trails) return;
  trails_ = BlackPicture(width, height);
  // The start scene is projected into a copy, so the trail's first segment begins at the taons'
  // initial screen positions.
  DrawingBuffers projected = start;
  ProjectScene(start, projected, view_);
  lastX_ = projected.ScrX;
  lastY_ = projected.ScrY;
}

void MovieFrames::AfterPass(Scene& scene) {
  if (!trails_) return;
  QPainter painter(&*trails_);
  painter.setClipRect(area_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // Projection writes the screen positions into the scene itself, and these feed both the new line
  // and the next pass's starting point.
  ProjectScene(scene, scene, view_);
  for (int i = 1; i <= Scene::TaonCount; ++i) {
    if (!scene.Present(i)) continue;
    painter.setPen(QPen(MarkColour(i, options_), 0));
    painter.drawLine(lastX_[i], lastY_[i], scene.ScrX[i], scene.ScrY[i]);
  }
  lastX_ = scene.ScrX;
  lastY_ = scene.ScrY;
}

const QImage& MovieFrames::Draw(Scene& scene) {
  QPainter painter(&frame_);
  // Nothing reaches the added black line, as nothing reaches beyond a rendered picture.
  painter.setClipRect(area_);
  if (!trails_) {
    DrawScene(painter, area_, scene, scene, view_, options_);
    return frame_;
  }
  // Each frame begins from a full copy of the trail picture, so the marks drawn before never
  // linger on a later frame.
  painter.drawImage(0, 0, *trails_);
  ProjectScene(scene, scene, view_);
  DrawMarksAndNumbers(painter, area_, scene, scene, options_);
  return frame_;
}
