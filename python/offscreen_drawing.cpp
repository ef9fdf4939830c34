#include "offscreen_drawing.h"

#include <QGuiApplication>
#include <cstdio>
#include <string>

#include "float80_convert.h"
#include "scene_access.h"

namespace {

int CheckedSide(int side, const char* what, int maxSide) {
  if (side < 1 || side > maxSide)
    throw py::value_error(std::string(what) + " takes a whole number from 1 to " +
                          std::to_string(maxSide) + ", not " + std::to_string(side));
  return side;
}

}  // namespace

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

PictureSettings PictureSettingsFrom(int width, int height, py::handle teta, py::handle psi,
                                    py::handle phi, py::handle scale, py::handle panX,
                                    py::handle panY, bool numbers, py::handle settings,
                                    int maxSide) {
  PictureSettings p;
  p.width = CheckedSide(width, "width", maxSide);
  p.height = CheckedSide(height, "height", maxSide);
  p.teta = LongDoubleFrom(teta, "teta");
  p.psi = LongDoubleFrom(psi, "psi");
  p.phi = LongDoubleFrom(phi, "phi");
  p.scale = LongDoubleFrom(scale, "scale");
  p.panX = LongDoubleFrom(panX, "pan_x");
  p.panY = LongDoubleFrom(panY, "pan_y");
  p.options.ShowNumbers = numbers;
  p.settings = SettingsOrDefault(py::reinterpret_borrow<py::object>(settings));
  return p;
}

TrajectoryFrameArray TrajectoryFrames(py::handle trajectory, const char* what) {
  const py::object frames = py::getattr(trajectory, "frames", py::none());
  auto array = TrajectoryFrameArray::ensure(frames);
  if (!array || array.ndim() != 3 || array.shape(1) != Scene::TaonCount || array.shape(2) != 6)
    throw py::value_error(std::string(what) + " takes a Trajectory (frames of shape (n, 60, 6))");
  return array;
}

void SetFramePositions(Scene& scene, const long double* frame) {
  for (int k = 1; k <= Scene::TaonCount; ++k) {
    WriteTaonPosition(scene, k, frame + 6 * (k - 1));
    AlignCopies(scene, scene, k);
  }
}
