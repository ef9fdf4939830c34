#include "offscreen_drawing.h"

#include <QGuiApplication>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "float80_convert.h"
#include "scene_access.h"
#include "scene_box.h"

namespace {

int CheckedSide(int side, const char* what, int maxSide) {
  if (side < 1 || side > maxSide)
    throw py::value_error(std::string(what) + " takes a whole number from 1 to " +
                          std::to_string(maxSide) + ", not " + std::to_string(side));
  return side;
}

}  // namespace

void EnsureGuiApplication() {
  if (QCoreApplication::instance() != nullptr) {
    // An application the caller made (PyQt, a notebook's event loop): text needs a GUI one.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
      throw std::runtime_error(
          "drawing needs a QGuiApplication, and this process already has a plain "
          "QCoreApplication");
    return;
  }
  // The off-screen platform always, whatever QT_QPA_PLATFORM names: a platform that cannot
  // start (no display, a misspelt name) would abort the whole interpreter. Chosen by the
  // -platform argument, which wins over the variable, so that the caller's environment (and
  // that of every process it starts) stays as it was.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    // The platform's notes about its runtime folder say nothing to a Python user.
    if (type != QtDebugMsg && type != QtInfoMsg && !text.startsWith("QStandardPaths:"))
      std::fprintf(stderr, "kestower2: %s\n", qPrintable(text));
  });
  static int argc = 3;
  static char name[] = "kestower2";
  static char platformOption[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[] = {name, platformOption, platform, nullptr};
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

TrajectoryFrames::TrajectoryFrames(py::handle trajectory, const char* what, const Scene& scene) {
  const std::string name(what);
  const std::string expected = name + " takes a Trajectory from record()";
  frames = TrajectoryFrameArray::ensure(py::getattr(trajectory, "frames", py::none()));
  const py::object taonList = py::getattr(trajectory, "taons", py::none());
  if (taonList.is_none())
    for (int k = 1; k <= Scene::TaonCount; ++k) taons.push_back(k);
  else
    for (const py::handle k : taonList) taons.push_back(TaonFrom(k));
  if (!frames || frames.ndim() != 3 || frames.shape(1) != py::ssize_t(taons.size()) ||
      frames.shape(2) != 6)
    throw py::value_error(expected + " (frames of shape (n, taons, 6))");
  const py::object present = py::getattr(trajectory, "present", py::none());
  const auto presence = py::array_t<std::uint8_t, py::array::forcecast>::ensure(present);
  if (!presence || presence.size() != Scene::TaonCount)
    throw py::value_error(expected + " (present of 60 slots)");
  for (int k = 1; k <= Scene::TaonCount; ++k)
    if ((presence.data()[k - 1] != 0) != scene.Present(k))
      throw py::value_error(name + " was recorded from a scene with other taons present (taon " +
                            std::to_string(k) + " differs): its paths would not be this scene's");
}

void SetFramePositions(Scene& scene, const TrajectoryFrames& trajectory, std::size_t f) {
  const long double* row = trajectory.Frame(f);
  for (const int k : trajectory.taons) {
    WriteTaonPosition(scene, k, row);
    AlignCopies(scene, scene, k);
    row += 6;
  }
}
