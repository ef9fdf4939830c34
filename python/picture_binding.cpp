// Scene.render: the scene area drawn as kes2 render draws it, as PNG bytes and pixels,
// without a display.

#include <QBuffer>
#include <cstring>

#include "bindings.h"
#include "errors.h"
#include "offscreen_drawing.h"
#include "scene_access.h"
#include "scene_box.h"

namespace {

constexpr int MaxSide = 16384;

QImage DrawTrail(Scene& scene, const PictureSettings& p, py::object trail) {
  const TrajectoryFrameArray frames = TrajectoryFrames(trail, "trail");
  const Scene final = scene;
  if (frames.shape(0) > 0) SetFramePositions(scene, frames.data(0, 0, 0));
  TrailPicture picture(scene, scene, p);
  for (py::ssize_t f = 1; f < frames.shape(0); ++f) {
    SetFramePositions(scene, frames.data(f, 0, 0));
    picture.AddPoint(scene, scene);
  }
  scene = final;
  return picture.Finish(scene, scene);
}

py::object PictureOf(const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw std::runtime_error("the picture could not be encoded");
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  py::array_t<std::uint8_t> pixels({rgb.height(), rgb.width(), 3});
  for (int y = 0; y < rgb.height(); ++y)
    std::memcpy(pixels.mutable_data(y, 0, 0), rgb.constScanLine(y), 3 * std::size_t(rgb.width()));
  return ValueClass("Picture")(py::bytes(png.constData(), png.size()), pixels);
}

py::object Render(SceneBox& box, int width, int height, py::object teta, py::object psi,
                  py::object phi, py::object scale, py::object panX, py::object panY, bool numbers,
                  py::object settings, py::object trail) {
  const PictureSettings p = PictureSettingsFrom(width, height, teta, psi, phi, scale, panX, panY,
                                                numbers, settings, MaxSide);
  EnsureGuiApplication();
  Scene scene;
  {
    SceneInUse use(box);
    scene = box.scene;  // the drawing writes the projection arrays: the user's scene stays
  }
  AlignAllCopies(scene, scene);
  return PictureOf(trail.is_none() ? DrawPicture(scene, scene, p) : DrawTrail(scene, p, trail));
}

}  // namespace

void BindPictures(py::class_<SceneBox>& scene) {
  scene.def("render", &Render, py::kw_only(), py::arg("width") = 604, py::arg("height") = 195,
            py::arg("teta") = 0, py::arg("psi") = 0, py::arg("phi") = 0, py::arg("scale") = 120,
            py::arg("pan_x") = 0, py::arg("pan_y") = 0, py::arg("numbers") = false,
            py::arg("settings") = py::none(), py::arg("trail") = py::none(),
            R"(Draws the scene area as kes2 render draws it and returns a Picture (PNG bytes and
an RGB pixel array), without a display. The options are those of kes2 render: view
angles teta, psi, phi, scale, pan_x, pan_y (pixels), numbers ("Show Numbers of Points");
settings gives the colours' scheme and split. trail, a Trajectory from record(), draws
each taon's path through its frames under the scene's marks, as kes2 render --trail
does with the same passes and every.)");
}
