// kes2 render FILE|--spiral --out PNG [view options] [--trail N]: the scene area as the
// window draws it, into a picture, with no display; with --trail, the paths of a run.

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>

#include "cli/commands.h"
#include "cli/engine_options.h"
#include "cli/progress_bar.h"
#include "cli/progress_note.h"
#include "engine/pass_runner.h"
#include "figures/build_figure.h"
#include "model/atomic_file_write.h"
#include "model/io_error.h"
#include "view/scene_picture.h"

namespace {

constexpr int MaxSide = 16384;

struct RenderRequest {
  std::string input;  // empty with --spiral
  std::string output;
  std::int64_t trailPasses = 0;  // passes run and drawn as paths before the marks
  std::int64_t trailEvery = 1;   // a path point after every this many passes
  std::optional<long double> dt;
  bool quiet = false;
  PictureSettings picture;
};

RenderRequest TakeRenderRequest(CliArgs& args) {
  RenderRequest r;
  PictureSettings& p = r.picture;
  const bool spiral = args.TakeFlag("--spiral");
  if (!spiral) r.input = args.TakeRequiredPositional("FILE (or --spiral)");
  r.output = args.TakeRequiredValue("--out");
  p.width = static_cast<int>(args.TakeCount("--width", p.width, MaxSide));
  p.height = static_cast<int>(args.TakeCount("--height", p.height, MaxSide));
  if (p.width == 0 || p.height == 0) throw UsageError("--width and --height must be at least 1");
  p.teta = args.TakeNumber("--teta").value_or(0);
  p.psi = args.TakeNumber("--psi").value_or(0);
  p.phi = args.TakeNumber("--phi").value_or(0);
  p.scale = args.TakeNumber("--scale").value_or(120);
  p.panX = args.TakeNumber("--pan-x").value_or(0);
  p.panY = args.TakeNumber("--pan-y").value_or(0);
  p.options.ShowNumbers = args.TakeFlag("--numbers");
  r.trailPasses = args.TakeCount("--trail", 0, std::numeric_limits<std::int32_t>::max());
  r.trailEvery = args.TakeCount("--every", 1, std::numeric_limits<std::int32_t>::max());
  if (r.trailEvery == 0) throw UsageError("--every takes a whole number from 1 up");
  r.dt = args.TakeNumber("--dt");
  r.quiet = args.TakeFlag("--quiet");
  p.settings = TakeEngineSettings(args);
  if (spiral && r.trailPasses > 0)
    throw UsageError("--trail draws a scene's paths, not the spiral");
  args.ExpectNothingLeft();
  return r;
}

// Runs the passes and draws each present taon's path through the positions after every
// K-th pass and the last one, then the final marks.
QImage DrawTrails(RenderRequest& r, Scene& scene, RunOutcome& outcome) {
  TrailPicture trail(scene, r.picture);
  ProgressBar progress("kes2 render", r.trailPasses, r.quiet);
  outcome = RunPasses(scene, r.picture.settings, r.trailPasses, [&](const Scene& s) {
    if (s.StepNumber % r.trailEvery == 0 || s.StepNumber == r.trailPasses) trail.AddPoint(scene);
    progress.Update(s.StepNumber);
  });
  if (outcome.fault && outcome.passesDone % r.trailEvery != 0) trail.AddPoint(scene);
  progress.Finish();
  return trail.Finish(scene);
}

QImage Render(RenderRequest& r, Scene& scene, RunOutcome& outcome) {
  // The largest pictures take seconds to lay out and draw.
  ProgressNote note("kes2 render: drawing a " + std::to_string(r.picture.width) + " x " +
                        std::to_string(r.picture.height) + " picture",
                    r.quiet);
  if (scene.ImageMode || r.trailPasses == 0) return DrawPicture(scene, r.picture);
  note.Finish();  // the passes have a progress bar of their own
  return DrawTrails(r, scene, outcome);
}

}  // namespace

int RenderCommand(CliArgs& args) {
  RenderRequest request = TakeRenderRequest(args);
  Scene scene;
  if (request.input.empty()) {
    scene.ImageMode = true;
    scene.ImageKind = 1;
    BuildFigure(scene);
  } else {
    LoadInputScene(scene, request.input);
    if (request.dt) scene.dt = *request.dt;
  }

  // Text needs a GUI application; the off-screen platform needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "kes2";
  char* argv[] = {name, nullptr};
  // The platform's notes about its runtime folder say nothing to a kes2 user.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg && !text.startsWith("QStandardPaths:"))
      std::fprintf(stderr, "kes2: %s\n", qPrintable(text));
  });
  QGuiApplication app(argc, argv);

  RunOutcome outcome;
  const QImage picture = Render(request, scene, outcome);
  if (outcome.fault) {
    PrintError(std::string(outcome.fault->what()) + " at step " +
               std::to_string(outcome.faultStep) + ", taon " +
               std::to_string(outcome.fault->Taon()) + "; the picture shows the paths up to step " +
               std::to_string(outcome.faultStep - 1));
  }
  ProgressNote note("kes2 render: writing " + request.output, request.quiet);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  try {
    WriteFileReplacing(request.output, png.constData(), static_cast<std::size_t>(png.size()));
  } catch (const InOutError& e) {
    note.Finish();
    PrintError("cannot write " + request.output + ": " + e.what());
    return ExitWriteFailed;
  }
  return outcome.fault ? ExitFault : ExitOk;
}
