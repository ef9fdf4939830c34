#pragma once
// The scene area drawn into a picture of its own, as the window draws it: the scene (or
// the built-in image when drawing.ImageMode is set), or the paths of a run under the final
// marks. kes2 render and the Python module draw through here.

#include <QImage>
#include <QPainter>

#include "engine/engine_settings.h"
#include "model/drawing_buffers.h"
#include "model/taon_state.h"
#include "render/picture_limits.h"
#include "view/scene_drawing.h"
#include "view/view_state.h"

struct PictureSettings {
  int width = DefaultPictureWidth;         // the window's design width. Default: 604.
  int height = DefaultPictureHeight;       // the scene area above the bottom panel. Default: 195.
  long double teta = 0, psi = 0, phi = 0;  // view angles (turn angles of the image)
  long double scale = 120;                 // ViewScale. Default: 120.
  long double panX = 0, panY = 0;          // screen offset, pixels
  EngineSettings settings;                 // the run of a trail; scheme and split of the colours
  DrawOptions options;                     // numbers shown; scheme and split follow settings
};

// The scene, or the image, alone. Writes the projection into drawing (and turns an image's
// points in place, as the window does). A null picture when one of that size cannot be had.
QImage DrawPicture(const TaonState& taons, DrawingBuffers& drawing, const PictureSettings& p);

// The view of a scene's picture (angles, scale, offsets, the centre of its area) and the
// options of its marks (numbers; scheme and split from the settings).
ViewState PictureView(const PictureSettings& p);
DrawOptions PictureOptions(const PictureSettings& p);

// Each present taon's path: from the state it starts with, a line from each taon's last
// screen position to its new one, in its mark's colour, for every point added. Each point
// writes its projection into drawing.
class PathLines {
 public:
  PathLines(const TaonState& start, DrawingBuffers& drawing, const ViewState& view,
            const DrawOptions& options);
  void AddPoint(QPainter& painter, const TaonState& taons, DrawingBuffers& drawing);

 private:
  ViewState view_;
  DrawOptions options_;
  TaonArray<std::int32_t> lastX_, lastY_;
};

// The paths of a run: start with the scene before its first pass, add a point after each
// recorded pass, and finish with the marks and numbers of the final state. Each step
// writes its projection into drawing.
class TrailPicture {
 public:
  TrailPicture(const TaonState& taons, DrawingBuffers& drawing, const PictureSettings& p);
  // A picture left unfinished (a run interrupted) ends its painting quietly.
  ~TrailPicture();
  TrailPicture(const TrailPicture&) = delete;
  TrailPicture& operator=(const TrailPicture&) = delete;

  bool Ready() const { return painter_.isActive(); }  // false when the picture cannot be had
  void AddPoint(const TaonState& taons, DrawingBuffers& drawing) {
    paths_.AddPoint(painter_, taons, drawing);
  }
  QImage Finish(const TaonState& taons, DrawingBuffers& drawing);

 private:
  DrawOptions options_;
  ViewState view_;
  QImage picture_;
  QPainter painter_;
  QRect area_;
  PathLines paths_;
};
