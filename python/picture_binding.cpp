// Scene.render: the scene area drawn as kes2 render draws it, as PNG bytes and pixels,
// without a display.

#include <QBuffer>
#include <cstring>
#include <optional>

#include "bindings.h"
#include "errors.h"
#include "offscreen_drawing.h"
#include "render/picture_limits.h"
#include "scene_access.h"
#include "scene_box.h"
#include "signal_check.h"

namespace {

// Without the interpreter lock; Ctrl-C is looked for between the trail's frames.
QImage DrawTrail(Scene& scene, const PictureSettings& p, const TrajectoryFrames& trail,
                 SignalCheck& signals) {
  // The trail overwrites the scene's positions frame by frame, so the scene is saved here and
  // restored before Finish, which then draws the marks at the scene's own state.
  const Scene final = scene;
  // Frame 0 starts the picture; with an empty trail the picture starts from the scene's own
  // positions and no point is added.
  if (trail.Count() > 0) SetFramePositions(scene, trail, 0);
  TrailPicture picture(scene, scene, p);
  // Poll runs before each frame is set, so Ctrl-C stops the drawing between two frames; the scene
  // is then left at a trail frame, but it is only Render's local copy.
  for (std::size_t f = 1; f < trail.Count(); ++f) {
    signals.Poll();
    SetFramePositions(scene, trail, f);
    picture.AddPoint(scene, scene);
  }
  scene = final;
  return picture.Finish(scene, scene);
}

// Encodes into an in-memory buffer; a failed save throws rather than handing back empty bytes.
QByteArray PngOf(const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw std::runtime_error("the picture could not be encoded");
  return png;
}

py::object PictureOf(const QImage& image, const QByteArray& png) {
  // RGB888 has three bytes per pixel, but scan lines may carry padding, so each row's first 3 *
  // width bytes are copied separately into row y of the (height, width, 3) array.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  py::array_t<std::uint8_t> pixels({rgb.height(), rgb.width(), 3});
  for (int y = 0; y < rgb.height(); ++y)
    std::memcpy(pixels.mutable_data(y, 0, 0), rgb.constScanLine(y), 3 * std::size_t(rgb.width()));
  return ValueClass("Picture")(py::bytes(png.constData(), png.size()), pixels);
}

py::object Render(SceneBox& box, int width, int height, py::object teta, py::object psi,
                  py::object phi, py::object scale, py::object panX, py::object panY, bool numbers,
                  py::object settings, py::object trailArg) {
  // Arguments are converted while the lock is held and before the scene is taken, so bad arguments
  // raise without the box being claimed.
  const PictureSettings p = PictureSettingsFrom(width, height, teta, psi, phi, scale, panX, panY,
                                                numbers, settings, MaxPictureSide);
  EnsureGuiApplication();
  Scene scene;
  {
    // The box is claimed only for the copy; the drawing works on the local copy, so the box is
    // free again while the picture is made.
    SceneInUse use(box);
    scene = box.scene;  // the drawing writes the projection arrays: the user's scene stays
  }
  // Aligning the copies makes the picture follow positions the user wrote through the arrays.
  AlignAllCopies(scene, scene);
  std::optional<TrajectoryFrames> trail;
  // The trail is read from Python objects, so it is read here, before the lock is released.
  if (!trailArg.is_none()) trail.emplace(trailArg, "trail", scene);
  SignalCheck signals;
  QImage image;
  QByteArray png;
  try {
    py::gil_scoped_release unlocked;  // other threads go on while this one draws
    image = trail ? DrawTrail(scene, p, *trail, signals) : DrawPicture(scene, scene, p);
    png = PngOf(image);
  } catch (const Interrupted&) {
    throw py::error_already_set();
  }
  // The pixel array and the Picture are Python objects, so they are made after the lock is back.
  return PictureOf(image, png);
}

}  // namespace

void BindPictures(py::class_<SceneBox>& scene) {
  scene.def("render", &Render, py::kw_only(), py::arg("width") = DefaultPictureWidth,
            py::arg("height") = DefaultPictureHeight, py::arg("teta") = 0, py::arg("psi") = 0,
            py::arg("phi") = 0, py::arg("scale") = 120, py::arg("pan_x") = 0, py::arg("pan_y") = 0,
            py::arg("numbers") = false, py::arg("settings") = py::none(),
            py::arg("trail") = py::none(),
            R"(Draws the scene area as kes2 render draws it and returns a Picture (PNG bytes and
an RGB pixel array), without a display. The options are those of kes2 render: view
angles teta, psi, phi, scale, pan_x, pan_y (pixels), numbers ("Show Numbers of Points");
settings gives the colours' scheme and split. trail, a Trajectory from record(), draws
each taon's path through its frames under the scene's marks, as kes2 render --trail
does with the same passes and every.)");
}
