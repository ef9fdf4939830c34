/*
 * Draws the frames of a movie into one picture that is reused for every frame. Without trails,
 * each Draw redraws the whole scene. With trails, AfterPass extends every taon's path on a second
 * picture after each pass. Draw then copies that picture over the frame and adds only the marks
 * and numbers. The trail picture and the path lines are made only when trails are asked for.
 */
#include "render/movie_frames.h"

#include "video/movie_format.h"
#include "view/projection.h"
#include "view/scene_drawing.h"

namespace {

constexpr int ScreenDotsPerMeter = 3780;  // 96 dpi, as kes2 render

QImage BlackPicture(int width, int height) {
  // The picture is rounded to even sides, but area_ keeps p's size, so the extra line is only ever
  // filled black.
  QImage picture(EvenSide(width), EvenSide(height), QImage::Format_RGB32);
  picture.setDotsPerMeterX(ScreenDotsPerMeter);
  picture.setDotsPerMeterY(ScreenDotsPerMeter);
  picture.fill(Qt::black);
  return picture;
}

}  // namespace

MovieFrames::MovieFrames(const PictureSettings& p, bool trails, const Scene& start)
    : area_(0, 0, p.width, p.height),
      view_(PictureView(p)),
      options_(PictureOptions(p)),
      frame_(BlackPicture(p.width, p.height)) {
  if (!trails) return;
  trails_ = BlackPicture(p.width, p.height);
  // Projecting the start scene into this copy gives the paths their first points.
  DrawingBuffers projected = start;  // the start's projection is the paths' alone
  paths_.emplace(start, projected, view_, options_);
}

void MovieFrames::AfterPass(Scene& scene) {
  if (!trails_) return;
  QPainter painter(&*trails_);
  painter.setClipRect(area_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  paths_->AddPoint(painter, scene, scene);
}

const QImage& MovieFrames::Draw(Scene& scene) {
  QPainter painter(&frame_);
  // Nothing reaches the added black line, as nothing reaches beyond a rendered picture.
  painter.setClipRect(area_);
  if (!trails_) {
    DrawScene(painter, area_, scene, scene, view_, options_);
    return frame_;
  }
  // The trail picture covers the whole frame, so the previous frame is replaced and needs no
  // clearing.
  painter.drawImage(0, 0, *trails_);
  ProjectScene(scene, scene, view_);
  DrawMarksAndNumbers(painter, area_, scene, scene, options_);
  return frame_;
}
