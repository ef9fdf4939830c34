// kes2 movie FILE --steps N [--every K] --out MOVIE.mp4|MOVIE.webm [--fps F] [--trails]
// [view options of render] [law options of run]: a run as a movie, one frame at step 0,
// after every K-th pass and at the last step, drawn as kes2 render draws the scene.

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

#include "arguments/law_options.h"
#include "cli/archive_input.h"
#include "cli/archive_replay.h"
#include "cli/careful_output.h"
#include "cli/command_input.h"
#include "cli/commands.h"
#include "cli/fault_report.h"
#include "cli/interrupt.h"
#include "cli/no_clobber.h"
#include "cli/progress_bar.h"
#include "cli/view_options.h"
#include "engine/pass_runner.h"
#include "model/quoted_name.h"
#include "render/frame_schedule.h"
#include "render/movie_frames.h"
#include "render/offscreen_application.h"
#include "render/picture_limits.h"
#include "video/movie_encoder.h"

namespace {

// Whether the output is a file (or will be one), not standard output, a pipe or a device.
bool IsRegularFileName(const std::string& path) {
  if (path == "-") return false;
  struct stat st {};
  return ::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode);
}
// StepNumber is a 32-bit count.
constexpr std::int64_t MaxCount = std::numeric_limits<std::int32_t>::max();

struct MovieRequest {
  std::string input, output;
  MovieFormat format = MovieFormat::Mp4H264;
  std::int64_t steps = 0;
  std::int64_t every = 1;
  int framesPerSecond = DefaultFramesPerSecond;
  bool trails = false;
  bool stream = false;  // standard output or a pipe: a movie playable as it arrives
  std::optional<long double> dt;
  ProgressShown progress = ProgressShown::Auto;
  PictureSettings picture;  // the scene area's size, the view, the law and the colours
  bool archive = false;     // the input is a run archive: its passes are replayed
};

MovieRequest TakeMovieRequest(CliArgs& args) {
  MovieRequest r;
  r.archive = NamesRunArchive(args);
  r.input = args.TakeRequiredPositional("FILE");
  r.steps = args.TakeCount("--steps", -1, 0, MaxCount);
  if (r.steps < 0 && !r.archive) args.NoteMissing("--steps");
  if (r.archive) RefuseRunOptionsForArchive(args);
  r.every = args.TakeCount("--every", 1, 1, MaxCount);
  r.output = args.TakeRequiredValue("--out");
  r.framesPerSecond =
      static_cast<int>(args.TakeCount("--fps", DefaultFramesPerSecond, 1, MaxFramesPerSecond));
  r.trails = args.TakeFlag("--trails");
  TakeViewOptions(args, MaxMovieSide, r.picture);
  r.dt = args.TakeNumber("--dt");
  r.progress = TakeProgressChoice(args, {r.output});
  RefuseExistingOutputs(args, {r.output});
  r.picture.settings = TakeEngineSettings(args);
  args.ExpectNothingLeft();
  r.stream = !IsRegularFileName(r.output);
  const std::optional<std::string> chosen = args.TakeValue("--format");
  const std::optional<MovieFormat> named = MovieFormatForName(r.output);
  if (chosen) {
    r.format = args.TakeChoice("--format", {"mp4", "webm"}, "") == "mp4" ? MovieFormat::Mp4H264
                                                                         : MovieFormat::WebmVp9;
    if (named && *named != r.format)
      throw UsageError("--format " + *chosen + " does not go with the name " +
                       QuotedName(r.output));
  } else if (named) {
    r.format = *named;
  } else if (r.stream) {
    throw UsageError("--out " + OutputName(r.output) +
                     " has no suffix to tell the format: add --format webm or --format mp4");
  } else {
    throw UsageError("--out names a .mp4 (H.264) or .webm (VP9) movie (or add --format)");
  }
  return r;
}

std::string NoMemoryText(const MovieRequest& r) {
  return "not enough memory for a " + std::to_string(r.picture.width) + " x " +
         std::to_string(r.picture.height) + " movie";
}

// The encoder, made before any pass runs: a movie that cannot be made costs no run time.
std::unique_ptr<MovieEncoder> StartEncoder(const MovieRequest& r) {
  try {
    return std::make_unique<MovieEncoder>(MovieShape{r.format, EvenSide(r.picture.width),
                                                     EvenSide(r.picture.height), r.framesPerSecond,
                                                     r.stream});
  } catch (const MovieMemoryError&) {
    throw NoMemoryError(NoMemoryText(r) + "; nothing was run");
  } catch (const MovieError& e) {
    throw OutputError("cannot make the movie: " + std::string(e.what()) + "; nothing was run");
  }
}

void AddFrame(MovieEncoder& encoder, MovieFrames& frames, Scene& scene) {
  const QImage& frame = frames.Draw(scene);
  encoder.AddFrame(frame.constBits(), static_cast<int>(frame.bytesPerLine()));
}

// Runs the passes and encodes the frames; the last frame is that of the last complete pass.
RunOutcome Film(const MovieRequest& r, Scene& scene, MovieEncoder& encoder, RunArchive* archive) {
  MovieFrames frames(r.picture, r.trails, scene);
  if (!frames.Ready()) throw NoMemoryError(NoMemoryText(r) + "; nothing was run");
  AddFrame(encoder, frames, scene);
  ProgressBar progress("kes2 movie", r.steps, r.progress);
  const auto passes = [&](const PassObserver& afterPass) {
    return archive ? ReplayArchive(*archive, scene, r.steps, afterPass)
                   : RunPasses(scene, r.picture.settings, r.steps, afterPass);
  };
  const RunOutcome outcome = passes([&](const Scene&) {
    frames.AfterPass(scene);
    if (IsFrameStep(scene.StepNumber, r.every) || scene.StepNumber == r.steps)
      AddFrame(encoder, frames, scene);
    progress.Update(scene.StepNumber);
    StopIfInterrupted(" at step " + std::to_string(scene.StepNumber) + "; nothing was written");
  });
  progress.Finish();
  if (outcome.fault && outcome.passesDone % r.every != 0) AddFrame(encoder, frames, scene);
  return outcome;
}

}  // namespace

int MovieCommand(CliArgs& args) {
  MovieRequest r = TakeMovieRequest(args);
  SameFileCheck files;
  files.AddInput(r.input);
  files.AddOutput("--out", r.output);
  const auto app = StartOffscreenApplication("kes2");
  CarefulOutput output(r.output);
  const std::unique_ptr<MovieEncoder> encoder = StartEncoder(r);

  Scene scene;
  std::optional<RunArchive> archive;
  if (r.archive) {
    archive.emplace(OpenInputArchive(r.input));
    r.steps = ArchivePass(*archive, r.input, r.steps < 0 ? std::nullopt : std::optional(r.steps));
    PutArchivePass(*archive, 0, scene);
  } else {
    LoadInputScene(scene, r.input);
  }
  if (r.dt) scene.dt = *r.dt;

  RunOutcome outcome;
  try {
    outcome = Film(r, scene, *encoder, archive ? &*archive : nullptr);
  } catch (const MovieMemoryError&) {
    throw NoMemoryError(NoMemoryText(r) + "; nothing was written");
  }
  StopIfInterrupted("; nothing was written");
  bool written = false;
  try {
    const std::vector<std::uint8_t>& bytes = encoder->Finish();
    output.Write(bytes.data(), bytes.size());
    written = CommitOutputs({&output});
  } catch (const MovieMemoryError&) {
    if (outcome.fault) PrintRunFault(outcome, "");
    throw NoMemoryError(NoMemoryText(r) + "; nothing was written");
  } catch (const MovieError& e) {
    PrintError("cannot make " + output.Name() + ": " + e.what());
  } catch (const OutputError& e) {
    PrintError(e.what());
  }
  if (outcome.fault) PrintRunFault(outcome, written ? "the movie ends at step" : "");
  if (!written) return ExitWriteFailed;
  return outcome.fault ? ExitFault : ExitOk;
}
