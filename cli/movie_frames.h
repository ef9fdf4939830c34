#pragma once
// The frames of kes2 movie: the scene area drawn as kes2 render draws it, on a picture of
// even size (the added line stays black); with trails, each taon's path since the first
// frame lies under the marks, as render --trail draws it.

#include <QImage>
#include <QPainter>
#include <optional>

#include "model/scene.h"
#include "view/scene_drawing.h"
#include "view/view_state.h"

class MovieFrames {
 public:
  // width x height is the scene area; the view holds angles, scale and offsets, the options
  // the numbers and the colour scheme.
  MovieFrames(int width, int height, const ViewState& view, const DrawOptions& options, bool trails,
              const Scene& start);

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
  TaonArray<std::int32_t> lastX_, lastY_;
};
