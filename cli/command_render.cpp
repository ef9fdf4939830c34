// kes2 render FILE|--spiral --out PNG [view options] [--trail N]: the scene area as the
// window draws it, into a picture, with no display; with --trail, the paths of a run.

#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

#include "arguments/law_options.h"
#include "cli/archive_input.h"
#include "cli/careful_output.h"
#include "cli/command_input.h"
#include "cli/commands.h"
#include "cli/fault_report.h"
#include "cli/interrupt.h"
#include "cli/no_clobber.h"
#include "cli/progress_bar.h"
#include "cli/progress_note.h"
#include "cli/stoppable_buffer.h"
#include "cli/view_options.h"
#include "engine/pass_runner.h"
#include "figures/build_figure.h"
#include "model/quoted_name.h"
#include "render/offscreen_application.h"
#include "render/picture_limits.h"
#include "render/scene_picture.h"

namespace {

// The options of one render, gathered and checked before any file is read.
struct RenderRequest {
  std::string input;  // empty with --spiral
  std::string output;
  std::int64_t trailPasses = 0;  // passes run and drawn as paths before the marks
  std::int64_t trailEvery = 1;   // a path point after every this many passes
  std::optional<long double> dt;
  ProgressShown progress = ProgressShown::Auto;
  PictureSettings picture;
  bool archive = false;            // the input is a run archive
  std::optional<std::int64_t> at;  // its pass drawn (the last when absent)
};

// Options that have no meaning for what is drawn are refused, not ignored.
void RefuseOptionsThatDoNotApply(const CliArgs& args, bool spiral) {
  // Options that only matter when passes are run: the run-only law options plus --every and --dt.
  std::vector<std::string> trailOnly = RunOnlyLawOptions();
  trailOnly.insert(trailOnly.end(), {"--every", "--dt"});
  if (spiral) {
    args.RefuseIfGiven("--trail", "draws a scene's paths, not the spiral");
    // The spiral has no taons, so options that select taons are refused with their own reason.
    for (const std::string name : {"--scope", "--split"})
      args.RefuseIfGiven(name, "does not apply to --spiral (the spiral has no taons)");
    for (const auto& name : trailOnly) args.RefuseIfGiven(name, "does not apply to --spiral");
  } else if (!args.Given("--trail")) {
    for (const auto& name : trailOnly) args.RefuseIfGiven(name, "goes with --trail");
  }
}

RenderRequest TakeRenderRequest(CliArgs& args) {
  RenderRequest r;
  const bool spiral = args.TakeFlag("--spiral");
  RefuseOptionsThatDoNotApply(args, spiral);
  // The spiral never reads an input, so it is never treated as an archive.
  r.archive = !spiral && NamesRunArchive(args);
  if (r.archive)
    args.RefuseIfGiven("--trail", "runs a scene anew; a run archive's pass is drawn with --at");
  else
    args.RefuseIfGiven("--at", "takes a pass from a run archive");
  // --at is taken only when given, so r.at stays empty, meaning the archive's last pass.
  if (args.Given("--at"))
    r.at = args.TakeCount("--at", 0, 0, std::numeric_limits<std::int32_t>::max());
  if (!spiral) r.input = args.TakeRequiredPositional("FILE (or --spiral)");
  r.output = args.TakeRequiredValue("--out");
  TakeViewOptions(args, MaxPictureSide, r.picture);
  // The default of 0 means no passes are run and the scene is drawn as loaded.
  r.trailPasses = args.TakeCount("--trail", 0, 0, std::numeric_limits<std::int32_t>::max());
  r.trailEvery = args.TakeCount("--every", 1, 1, std::numeric_limits<std::int32_t>::max());
  r.dt = args.TakeNumber("--dt");
  r.progress = TakeProgressChoice(args, {r.output});
  RefuseExistingOutputs(args, {r.output});
  r.picture.settings = TakeEngineSettings(args);
  args.ExpectNothingLeft();
  return r;
}

// The picture format the name's suffix gives (PNG for "-" and a name without one).
QByteArray PictureFormat(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // The suffix comes from the last path component only, so a dot in a folder name does not count:
  // "a.b/pic" gives png.
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto dot = name.find_last_of('.');
  // A leading dot, as in ".png", is not a suffix, so that name also gives png.
  if (path == "-" || dot == std::string::npos || dot == 0) return "png";
  // Lower-cased before lookup: "PIC.JPG" is written as jpg.
  const QByteArray suffix = QByteArray::fromStdString(name.substr(dot + 1)).toLower();
  const auto formats = QImageWriter::supportedImageFormats();
  if (formats.contains(suffix)) return suffix;
  // An unknown suffix is refused with the formats Qt can write listed.
  std::string list;
  for (const auto& format : formats) list += (list.empty() ? "" : ", ") + format.toStdString();
  throw UsageError("--out " + QuotedName(path) + ": the suffix " +
                   QuotedName("." + suffix.toStdString()) +
                   " names no picture format kes2 writes (" + list + ")");
}

[[noreturn]] void NoMemoryFor(const RenderRequest& r) {
  throw NoMemoryError("not enough memory for a " + std::to_string(r.picture.width) + " x " +
                      std::to_string(r.picture.height) + " picture; nothing was written");
}

// Runs the passes and draws each present taon's path through the positions after every
// K-th pass and the last one, then the final marks.
QImage DrawTrails(RenderRequest& r, Scene& scene, RunOutcome& outcome) {
  TrailPicture trail(scene, scene, r.picture);
  // A TrailPicture that could not get its memory is reported as not enough memory.
  if (!trail.Ready()) NoMemoryFor(r);
  ProgressBar progress("kes2 render", r.trailPasses, r.progress);
  outcome = RunPasses(scene, r.picture.settings, r.trailPasses, [&](const Scene& s) {
    // A point is added at every trailEvery-th step and at the last: with --trail 10 --every 4,
    // points come after steps 4, 8 and 10.
    if (s.StepNumber % r.trailEvery == 0 || s.StepNumber == r.trailPasses)
      trail.AddPoint(scene, scene);
    progress.Update(s.StepNumber);
    StopIfInterrupted(" at step " + std::to_string(s.StepNumber) + "; nothing was written");
  });
  // When a fault stops the run, a final point is added unless passesDone is a multiple of
  // trailEvery, so the path reaches where the run stopped.
  if (outcome.fault && outcome.passesDone % r.trailEvery != 0) trail.AddPoint(scene, scene);
  return trail.Finish(scene, scene);
}

QImage Render(RenderRequest& r, Scene& scene, RunOutcome& outcome) {
  // The largest pictures take seconds to lay out and draw.
  ProgressNote note("kes2 render: drawing a " + std::to_string(r.picture.width) + " x " +
                        std::to_string(r.picture.height) + " picture",
                    r.progress);
  // An image-mode scene, or one with no trail, is drawn once as it stands; --trail has no effect
  // on image mode.
  if (scene.ImageMode || r.trailPasses == 0) {
    QImage picture = DrawPicture(scene, scene, r.picture);
    // A null QImage is taken to mean the picture's memory could not be had.
    if (picture.isNull()) NoMemoryFor(r);
    return picture;
  }
  // The note ends here so it does not overlap the progress bar of the passes.
  note.Finish();  // the passes have a progress bar of their own
  return DrawTrails(r, scene, outcome);
}

QByteArray Encode(const QImage& picture, const QByteArray& format, const std::string& output) {
  QByteArray bytes;
  StoppableBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (!writer.write(picture)) {
    // On a failed write, an interrupt is reported first, as an interruption rather than an
    // encoding failure.
    StopIfInterrupted("; nothing was written");
    throw OutputError("cannot write " + OutputName(output) +
                      ": the picture could not be encoded (" + writer.errorString().toStdString() +
                      ")");
  }
  return bytes;
}

}  // namespace

int RenderCommand(CliArgs& args) {
  RenderRequest request = TakeRenderRequest(args);
  SameFileCheck files;
  // With --spiral there is no input to compare with the output.
  if (!request.input.empty()) files.AddInput(request.input);
  files.AddOutput("--out", request.output);
  const auto app = StartOffscreenApplication("kes2");
  // The format is resolved before any input is read, so a bad suffix costs no loading or running.
  const QByteArray format = PictureFormat(request.output);
  CarefulOutput output(request.output);

  Scene scene;
  if (request.input.empty()) {
    BuildSpiralImage(scene);
  } else if (request.archive) {
    RunArchive archive = OpenInputArchive(request.input);
    PutArchivePass(archive, ArchivePass(archive, request.input, request.at), scene);
  } else {
    LoadInputScene(scene, request.input);
    // --dt reaches only a loaded scene file: for --spiral, and for an archive (which cannot take
    // --trail), it was refused earlier.
    if (request.dt) scene.dt = *request.dt;
  }

  RunOutcome outcome;
  // outcome stays default unless trail passes were run.
  const QImage picture = Render(request, scene, outcome);
  StopIfInterrupted("; nothing was written");
  bool written = false;
  try {
    ProgressNote note("kes2 render: writing " + output.Name(), request.progress);
    QByteArray bytes;
    try {
      bytes = Encode(picture, format, request.output);
    } catch (const std::bad_alloc&) {
      NoMemoryFor(request);
    }
    output.Write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    note.Finish();
    written = CommitOutputs({&output});
  } catch (const OutputError& e) {
    PrintError(e.what());
  }
  if (outcome.fault)
    PrintRunFault(outcome, written ? "the picture shows the paths up to step" : "");
  // A write failure (exit 1) outranks a run fault (exit 3).
  if (!written) return ExitWriteFailed;
  return outcome.fault ? ExitFault : ExitOk;
}
