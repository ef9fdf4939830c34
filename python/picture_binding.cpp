// Scene.render: the scene area drawn as kes2 render draws it, as PNG bytes and pixels,
// without a display.

#include <QBuffer>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>

#include "bindings.h"
#include "errors.h"
#include "float80_convert.h"
#include "scene_access.h"
#include "scene_box.h"
#include "view/scene_picture.h"

namespace {

constexpr int MaxSide = 16384;

// Text needs a GUI application. When the process has none, one is made on the off-screen
// platform (unless a platform was chosen) and kept for the life of the process.
void EnsureGuiApplication() {
  if (QGuiApplication::instance() != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The platform's notes about its runtime folder say nothing to a Python user.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg && !text.startsWith("QStandardPaths:"))
      std::fprintf(stderr, "kestower2: %s\n", qPrintable(text));
  });
  static int argc = 1;
  static char name[] = "kestower2";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
}

void SetPositions(Scene& scene, const long double* frame) {
  for (int k = 1; k <= Scene::TaonCount; ++k) {
    const long double* row = frame + 6 * (k - 1);
    WriteTaonPosition(scene, k, row);
    AlignCopies(scene, scene, k);
  }
}

QImage DrawTrail(Scene& scene, const PictureSettings& p, py::object trail) {
  const auto frames = py::array_t<long double, py::array::c_style | py::array::forcecast>::ensure(
      trail.attr("frames"));
  if (!frames || frames.ndim() != 3 || frames.shape(1) != Scene::TaonCount || frames.shape(2) != 6)
    throw py::value_error("trail takes a Trajectory (frames of shape (n, 60, 6))");
  const Scene final = scene;
  if (frames.shape(0) > 0) SetPositions(scene, frames.data(0, 0, 0));
  TrailPicture picture(scene, scene, p);
  for (py::ssize_t f = 1; f < frames.shape(0); ++f) {
    SetPositions(scene, frames.data(f, 0, 0));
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

int CheckedSide(int side, const char* what) {
  if (side < 1 || side > MaxSide)
    throw py::value_error(std::string(what) + " takes a whole number from 1 to " +
                          std::to_string(MaxSide) + ", not " + std::to_string(side));
  return side;
}

py::object Render(SceneBox& box, int width, int height, py::object teta, py::object psi,
                  py::object phi, py::object scale, py::object panX, py::object panY, bool numbers,
                  py::object settings, py::object trail) {
  PictureSettings p;
  p.width = CheckedSide(width, "width");
  p.height = CheckedSide(height, "height");
  p.teta = LongDoubleFrom(teta, "teta");
  p.psi = LongDoubleFrom(psi, "psi");
  p.phi = LongDoubleFrom(phi, "phi");
  p.scale = LongDoubleFrom(scale, "scale");
  p.panX = LongDoubleFrom(panX, "pan_x");
  p.panY = LongDoubleFrom(panY, "pan_y");
  p.options.ShowNumbers = numbers;
  p.settings = SettingsOrDefault(settings);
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
