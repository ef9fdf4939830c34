#pragma once
// The frames of kes2 movie: the scene area drawn as kes2 render draws it, on a picture of
// even size (the added line stays black); with trails, each taon's path since the first
// frame lies under the marks, as render --trail draws it.

#include <QImage>
#include <QPainter>
#include <optional>

#include "model/scene.h"
#include "render/scene_picture.h"

class MovieFrames {
 public:
  // p gives the scene area's size, the view, and the marks' numbers, scheme and split.
  MovieFrames(const PictureSettings& p, bool trails, const Scene& start);

  // False when the pictures could not be had for want of memory.
  bool Ready() const { return !frame_.isNull() && (!trails_ || !trails_->isNull()); }
  // After every pass: extends the paths (with trails).
  void AfterPass(Scene& scene);
  // The frame of the scene as it stands.
  const QImage& Draw(Scene& scene);

 private:
  QRect area_;
  ViewState view_;
  DrawOptions options_;
  QImage frame_;
  std::optional<QImage> trails_;
  std::optional<PathLines> paths_;
};
