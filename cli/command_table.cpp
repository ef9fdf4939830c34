// The commands of kes2 with their options, as the help shows them.

#include <deque>
#include <sstream>

#include "arguments/law_options.h"
#include "cli/commands.h"
#include "cli/no_clobber.h"
#include "cli/progress_choice.h"
#include "figures/build_figure.h"
#include "model/number_text.h"
#include "render/picture_limits.h"
#include "run_archive/archive_writer.h"

namespace {

// A help text made from the values the code keeps, so that the help cannot drift from
// them; kept for the life of the table, whose options point at their texts.
const char* Kept(std::string text) {
  // A deque keeps every stored string where it is when more are added, so each pointer handed out
  // earlier stays valid; a vector could reallocate and leave the table's options pointing at freed
  // text. Being a function-local static, it lives until the program ends.
  static std::deque<std::string> texts;
  // The pointer returned is into the deque's own copy, not into the parameter, which is gone once
  // this returns.
  return texts.emplace_back(std::move(text)).c_str();
}

// Builds the bracketed range note in the help text; for example, low 1, high 60 and fallback 25
// give "(1 to 60, default 25)".
std::string WholeRange(int low, int high, int fallback) {
  return "(" + std::to_string(low) + " to " + std::to_string(high) + ", default " +
         std::to_string(fallback) + ")";
}

// The default values come from a default-constructed ArchiveSpacing, so the help always shows
// whatever defaults the archive writer starts from.
const char* CheckpointHelp() {
  const ArchiveSpacing spacing;
  // Streaming puts the two fields into the text whatever their numeric types are, with no
  // conversion of its own.
  std::ostringstream text;
  text << "a checkpoint every K passes (default: after " << spacing.checkpointSeconds << " s and "
       << spacing.leastPasses << " passes)";
  // Kept is needed here because the stream's string would otherwise die with this call while the
  // option still points at it.
  return Kept(text.str());
}

// The list is taken by value and the extra options are appended after it, so order is kept: own
// options first, then the shared ones. The help lists them in that order, so render's list is its
// own options, then the view options, then the trail options, then progress and law options.
std::vector<CliOption> With(std::vector<CliOption> options, const std::vector<CliOption>& more) {
  options.insert(options.end(), more.begin(), more.end());
  return options;
}

// The view options of render and movie, after their own options; the size's help names
// each command's largest side.
std::vector<CliOption> WithView(std::vector<CliOption> own, int maxSide) {
  // Each command passes its own largest side (MaxPictureSide for render, MaxMovieSide for movie),
  // so the width and height help differ between commands and are built here rather than shared as
  // literals.
  const char* widthHelp =
      Kept("the picture's width in pixels " + WholeRange(1, maxSide, DefaultPictureWidth));
  // This makes a second kept string; each call of WithView therefore adds two texts to the deque.
  const char* heightHelp =
      Kept("the picture's height in pixels " + WholeRange(1, maxSide, DefaultPictureHeight));
  // The shared view options go after the command's own, and --numbers has no value name because it
  // takes no value.
  return With(std::move(own), {{"--width", "W", widthHelp},
                               {"--height", "H", heightHelp},
                               {"--teta", "A", "the view angle about the first axis (default 0)"},
                               {"--psi", "A", "the view angle about the second axis (default 0)"},
                               {"--phi", "A", "the view angle about the third axis (default 0)"},
                               {"--scale", "S", "the zoom (default 120)"},
                               {"--pan-x", "P", "the sideways offset in pixels (default 0)"},
                               {"--pan-y", "P", "the upward offset in pixels (default 0)"},
                               {"--numbers", nullptr, "label the points with their numbers"}});
}

}  // namespace

// Hands out the one command table, which holds each command's name, usage, summary, options,
// example and the function that runs it.
const std::vector<CliCommand>& AllCommands() {
  // The table is built on the first call and reused after that. Kept's deque finishes its
  // construction during this initialization, before the table does, so it is destroyed after the
  // table and the option texts outlive every pointer to them.
  static const std::vector<CliCommand> commands = {
      {"info",
       "kes2 info FILE|RUN [--json]",
       "show dt, the parameters and the present taons of a scene; of a run archive, its\n"
       "passes, checkpoints, setting changes and fault",
       {{"--json", nullptr,
         "print them as JSON for scripts, each value as decimal text and as its 10 bytes in "
         "hex, as export writes them"}},
       "kes2 info four.kes2",
       InfoCommand},
      {"run",
       "kes2 run FILE --steps N --out OUT [--trajectory CSV [--every K]] [--dt VALUE]\n"
       "         [law options] [--progress WHEN] [-q] [-n]\n"
       "       kes2 run FILE --steps N --archive RUN [--checkpoint-every K] [--out OUT] ...\n"
       "       kes2 run RUN --at STEP --out OUT\n"
       "       kes2 run RUN --steps N --archive RUN [--dt VALUE] [law options] ...",
       "advance a scene by N passes and write the result; with --trajectory also write\n"
       "step,taon,x,y,z,u(x),u(y),u(z) of every present taon at step 0, after every K-th\n"
       "pass and at the last step, with 21 significant digits; with --archive, write the\n"
       "run as it goes into a run archive (RUN), from which --at takes any pass exactly\n"
       "and which --archive RUN continues (with the settings of its last pass, but for\n"
       "--dt and the law options given)",
       With({{"--steps", "N", "the number of passes (0 to 2147483647)"},
             {"--out", "OUT", "the scene file written (may be FILE itself; - for standard output)"},
             {"--trajectory", "CSV", "also write the trajectory as CSV (- for standard output)"},
             {"--every", "K", "a trajectory row every K passes (default 1)"},
             {"--dt", "VALUE", "the time step (default: the file's own)"},
             {"--archive", "RUN", "write the run as it goes into this run archive"},
             {"--checkpoint-every", "K", CheckpointHelp()},
             {"--at", "STEP", "with a run archive as FILE: take the scene of this pass"},
             NoClobberOption},
            With(ProgressOptions(), LawOptions())),
       "kes2 run four.kes2 --steps 20000 --every 20 --trajectory four.csv --out four-later.kes2",
       RunCommand},
      {"figure",
       "kes2 figure spiral | kes2 figure square --out FILE [--dt VALUE] [-n]",
       "print the 19 points of the built-in spiral, or write the square scene",
       {{"--out", "FILE", "the scene file of the square (- for standard output)"},
        {"--dt", "VALUE",
         Kept("the square's time step (default " + FormatFloatShortest(SquareSceneTimeStep) + ")")},
        NoClobberOption},
       "kes2 figure square --out sq.kes2",
       FigureCommand},
      {"render",
       "kes2 render FILE|RUN [--at STEP]|--spiral --out PICTURE [view options]\n"
       "         [--scope gravo|tao] [--split 30|15|10] [--trail N [--every K] [--dt VALUE]\n"
       "         [law options]] [--progress WHEN] [-q] [-n]",
       "draw a scene (or the spiral) as the window draws it, into a picture whose format\n"
       "the name's suffix gives (.png, .jpg, ...); with --trail, run N passes first and\n"
       "draw each taon's path under its final mark",
       With(With(WithView(
                     {{"--out", "PICTURE", "the picture written (- for a PNG on standard output)"},
                      {"--spiral", nullptr, "draw the built-in spiral instead of a scene"},
                      {"--at", "STEP", "with a run archive: draw this pass (default: the last)"}},
                     MaxPictureSide),
                 {{"--trail", "N", "run N passes first and draw the paths"},
                  {"--every", "K", "with --trail: a path point every K passes (default 1)"},
                  {"--dt", "VALUE", "with --trail: the time step (default: the file's own)"},
                  NoClobberOption}),
            With(ProgressOptions(), LawOptions())),
       "kes2 render four.kes2 --trail 20000 --every 10 --scale 110 --out orbit.png", RenderCommand},
      {"movie",
       "kes2 movie FILE --steps N|RUN [--steps N] [--every K] --out MOVIE.mp4|MOVIE.webm|-\n"
       "         [--format mp4|webm] [--fps F] [--trails] [view options] [--dt VALUE]\n"
       "         [law options] [--progress WHEN] [-q] [-n]",
       "run N passes and make a movie of them (H.264 in MP4, or VP9 in WebM), one frame at\n"
       "step 0, after every K-th pass and at the last step; an odd width or height gets\n"
       "one more black line; a run archive (RUN) is filmed from its passes, up to its last\n"
       "or the N-th",
       With(
           With(WithView({{"--steps", "N", "the number of passes (0 to 2147483647)"},
                          {"--every", "K", "a frame every K passes (default 1)"},
                          {"--out", "MOVIE",
                           "the movie written: .mp4 (H.264) or .webm (VP9); - for standard output"},
                          {"--format", "mp4|webm",
                           "mp4 or webm, for a name without the suffix (-, a pipe); an MP4 to "
                           "a stream comes in fragments"},
                          {"--fps", "F",
                           Kept("frames a second " +
                                WholeRange(1, MaxFramesPerSecond, DefaultFramesPerSecond))},
                          {"--trails", nullptr, "draw each taon's path under its mark"}},
                         MaxMovieSide),
                {{"--dt", "VALUE", "the time step (default: the file's own)"}, NoClobberOption}),
           With(ProgressOptions(), LawOptions())),
       "kes2 movie sq.kes2 --steps 2000 --every 20 --trails --scale 700 --out sq.mp4",
       MovieCommand},
      {"export",
       "kes2 export FILE [--json] [--out JSON] [-n]",
       "print a scene as JSON (the only export format, so --json may be left out): dt, the\n"
       "parameters and the 60 slots, each value as decimal text and as its 10 bytes in hex",
       {{"--json", nullptr, "the format (JSON, the only one)"},
        {"--out", "JSON", "write this file instead of standard output"},
        NoClobberOption},
       "kes2 export four.kes2 > four.json",
       ExportCommand},
      {"import",
       "kes2 import JSON --out FILE [-n]",
       "write a scene file from JSON made by export; the exact bytes are used where given,\n"
       "the decimal text otherwise; nothing is written on error",
       {{"--out", "FILE", "the scene file written (- for standard output)"}, NoClobberOption},
       "kes2 import four.json --out four.kes2",
       ImportCommand},
  };
  // Returned by reference, so callers share the one static table rather than copying it.
  return commands;
}
