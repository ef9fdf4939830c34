// kes2 movie FILE --steps N [--every K] --out MOVIE.mp4|MOVIE.webm [--fps F] [--trails]
// [view options of render] [law options of run]: a run as a movie, one frame at step 0,
// after every K-th pass and at the last step, drawn as kes2 render draws the scene.

#include <QGuiApplication>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>

#include "cli/commands.h"
#include "cli/engine_options.h"
#include "cli/interrupt.h"
#include "cli/movie_frames.h"
#include "cli/progress_bar.h"
#include "engine/pass_runner.h"
#include "model/atomic_file_write.h"
#include "model/io_error.h"
#include "video/movie_encoder.h"

namespace {

constexpr int DesignWidth = 604;   // the window's design width
constexpr int DesignHeight = 195;  // the scene area above the bottom panel at design size
constexpr int MaxSide = 8192;
constexpr int MaxFramesPerSecond = 240;
constexpr std::int64_t MaxCount = std::numeric_limits<std::int32_t>::max();

struct MovieInterrupted {};

struct MovieRequest {
  std::string input, output;
  MovieFormat format = MovieFormat::Mp4H264;
  std::int64_t steps = 0;
  std::int64_t every = 1;
  int framesPerSecond = 25;
  bool trails = false;
  std::optional<long double> dt;
  bool quiet = false;
  int width = DesignWidth, height = DesignHeight;
  ViewState view;
  EngineSettings settings;
  DrawOptions options;
};

MovieRequest TakeMovieRequest(CliArgs& args) {
  MovieRequest r;
  r.input = args.TakeRequiredPositional("FILE");
  r.steps = args.TakeCount("--steps", -1, MaxCount);
  if (r.steps < 0) args.NoteMissing("--steps");
  r.every = args.TakeCount("--every", 1, MaxCount);
  if (r.every == 0) throw UsageError("--every takes a whole number from 1 up");
  r.output = args.TakeRequiredValue("--out");
  r.framesPerSecond = static_cast<int>(args.TakeCount("--fps", 25, MaxFramesPerSecond));
  if (r.framesPerSecond == 0) throw UsageError("--fps takes a whole number from 1 to 240");
  r.trails = args.TakeFlag("--trails");
  r.width = static_cast<int>(args.TakeCount("--width", DesignWidth, MaxSide));
  r.height = static_cast<int>(args.TakeCount("--height", DesignHeight, MaxSide));
  if (r.width == 0 || r.height == 0) throw UsageError("--width and --height must be at least 1");
  r.view.ViewTeta = args.TakeNumber("--teta").value_or(0);
  r.view.ViewPsi = args.TakeNumber("--psi").value_or(0);
  r.view.ViewPhi = args.TakeNumber("--phi").value_or(0);
  r.view.ViewScale = args.TakeNumber("--scale").value_or(120);
  r.view.PanX = args.TakeNumber("--pan-x").value_or(0);
  r.view.PanY = args.TakeNumber("--pan-y").value_or(0);
  r.options.ShowNumbers = args.TakeFlag("--numbers");
  r.dt = args.TakeNumber("--dt");
  r.quiet = args.TakeFlag("--quiet");
  r.settings = TakeEngineSettings(args);
  args.ExpectNothingLeft();
  const std::optional<MovieFormat> format = MovieFormatForName(r.output);
  if (!format) throw UsageError("--out names a .mp4 (H.264) or .webm (VP9) movie");
  r.format = *format;
  return r;
}

// Text needs a GUI application; the off-screen platform needs no display.
void StartOffscreenApplication(std::optional<QGuiApplication>& app) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "kes2";
  static char* argv[] = {name, nullptr};
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg && !text.startsWith("QStandardPaths:"))
      std::fprintf(stderr, "kes2: %s\n", qPrintable(text));
  });
  app.emplace(argc, argv);
}

void AddFrame(MovieEncoder& encoder, MovieFrames& frames, Scene& scene) {
  const QImage& frame = frames.Draw(scene);
  encoder.AddFrame(frame.constBits(), static_cast<int>(frame.bytesPerLine()));
}

// Runs the passes and encodes the frames; the last frame is that of the last complete pass.
RunOutcome Film(const MovieRequest& r, Scene& scene, MovieEncoder& encoder) {
  MovieFrames frames(r.width, r.height, r.view, r.settings, r.options, r.trails, scene);
  AddFrame(encoder, frames, scene);
  ProgressBar progress("kes2 movie", r.steps, r.quiet);
  const RunOutcome outcome = RunPasses(scene, r.settings, r.steps, [&](const Scene&) {
    frames.AfterPass(scene);
    if (scene.StepNumber % r.every == 0 || scene.StepNumber == r.steps)
      AddFrame(encoder, frames, scene);
    progress.Update(scene.StepNumber);
    if (Interrupted()) throw MovieInterrupted{};
  });
  progress.Finish();
  if (outcome.fault && outcome.passesDone % r.every != 0) AddFrame(encoder, frames, scene);
  return outcome;
}

}  // namespace

int MovieCommand(CliArgs& args) {
  const MovieRequest r = TakeMovieRequest(args);
  Scene scene;
  LoadInputScene(scene, r.input);
  if (r.dt) scene.dt = *r.dt;
  std::optional<QGuiApplication> app;
  StartOffscreenApplication(app);

  CatchInterrupts();
  // Made before any pass runs, so that a movie that cannot be written costs no run time.
  std::optional<ReplacingFile> out;
  std::optional<MovieEncoder> encoder;
  try {
    out.emplace(r.output);
  } catch (const InOutError& e) {
    PrintError("cannot write " + r.output + ": " + e.what() + "; nothing was run");
    return ExitWriteFailed;
  }
  try {
    encoder.emplace(MovieSpec{r.format, EvenSide(r.width), EvenSide(r.height), r.framesPerSecond});
  } catch (const MovieError& e) {
    PrintError("cannot make the movie: " + std::string(e.what()) + "; nothing was run");
    return ExitWriteFailed;
  }

  RunOutcome outcome;
  try {
    outcome = Film(r, scene, *encoder);
  } catch (const MovieInterrupted&) {
    PrintError("interrupted at step " + std::to_string(scene.StepNumber) + "; nothing was written");
    return ExitInterrupted;  // the temporary file goes with `out`
  }
  if (outcome.fault) {
    PrintError(std::string(outcome.fault->what()) + " at step " +
               std::to_string(outcome.faultStep) + ", taon " +
               std::to_string(outcome.fault->Taon()) + "; the movie ends at step " +
               std::to_string(outcome.faultStep - 1));
  }
  try {
    const std::vector<std::uint8_t>& bytes = encoder->Finish();
    out->Write(bytes.data(), bytes.size());
    out->Commit();
  } catch (const MovieError& e) {
    PrintError("cannot make " + r.output + ": " + e.what());
    return ExitWriteFailed;
  } catch (const InOutError& e) {
    PrintError("cannot write " + r.output + ": " + e.what());
    return ExitWriteFailed;
  }
  return outcome.fault ? ExitFault : ExitOk;
}
