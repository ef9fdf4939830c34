// kes2: runs, inspects, converts and renders KesTower2 scene files without a window.

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "model/io_error.h"
#include "model/scene_file.h"

const std::vector<CliCommand>& AllCommands() {
  static const std::vector<CliCommand> commands = {
      {"info", "kes2 info FILE", "show dt, the parameters and the present taons of a scene",
       InfoCommand},
      {"run",
       "kes2 run FILE --steps N [--formula E|PE|PES] [--split 30|15|10] [--scope gravo|tao]\n"
       "         [--t1-off] [--t2-off] [--t3-off] [--blockade] [--dt VALUE] [--quiet] --out OUT\n"
       "         [--trajectory CSV [--every K]]",
       "advance a scene by N passes and write the result; with --trajectory also write\n"
       "      step,taon,x,y,z,u(x),u(y),u(z) of every present taon at step 0, after every K-th\n"
       "      pass (default 1) and at the last step, with 21 significant digits",
       RunCommand},
      {"figure", "kes2 figure spiral | kes2 figure square --out FILE [--dt VALUE]",
       "print the 19 points of the built-in spiral, or write the square scene", FigureCommand},
      {"render",
       "kes2 render FILE|--spiral --out PNG [--width W] [--height H] [--teta A] [--psi A]\n"
       "         [--phi A] [--scale S] [--pan-x P] [--pan-y P] [--numbers] [--quiet]\n"
       "         [--scope gravo|tao] [--split 30|15|10]\n"
       "         [--trail N [--every K] [--dt VALUE] and the law options of run]",
       "draw a scene (or the spiral) as the window draws it, into a PNG picture; with\n"
       "      --trail, run N passes first and draw each taon's path under its final mark",
       RenderCommand},
      {"movie",
       "kes2 movie FILE --steps N [--every K] --out MOVIE.mp4|MOVIE.webm [--fps F] [--trails]\n"
       "         [the view options of render] [--dt VALUE] [the law options of run] [--quiet]",
       "run N passes and make a movie of them (H.264 in MP4, or VP9 in WebM), one frame at\n"
       "      step 0, after every K-th pass (default 1) and at the last step, F frames a second\n"
       "      (default 25); --trails draws each taon's path under its mark. An odd width or\n"
       "      height gets one more black line",
       MovieCommand},
      {"export", "kes2 export FILE [--json] [--out JSON]",
       "print a scene as JSON (the only export format, so --json may be left out): dt, the\n"
       "      parameters and the 60 slots, each value as decimal text and as its 10 bytes in hex",
       ExportCommand},
      {"import", "kes2 import JSON --out FILE",
       "write a scene file from JSON made by export (JSON - reads standard input); the exact\n"
       "      bytes are used where given, the decimal text otherwise; nothing is written on error",
       ImportCommand},
  };
  return commands;
}

void PrintError(const std::string& message) {
  std::fprintf(stderr, "kes2: %s\n", message.c_str());
}

bool WriteOutputScene(Scene& scene, const std::string& fileName) {
  try {
    WriteSceneFile(scene, fileName);
    return true;
  } catch (const InOutError& e) {
    PrintError("cannot write " + fileName + ": " + e.what());
    return false;
  }
}

void LoadInputScene(Scene& scene, const std::string& fileName) {
  try {
    LoadSceneFile(scene, fileName);
  } catch (const InOutError& e) {
    throw UsageError("cannot read " + fileName + ": " + e.what());
  }
}

namespace {

void PrintHelp() {
  std::printf(
      "kes2: runs, inspects, converts and renders KesTower2 scene files (*.kes2).\n\n"
      "Commands:\n");
  for (const auto& command : AllCommands()) {
    std::printf("  %s\n      %s\n", command.usage, command.summary);
  }
  std::printf(
      "\nNumbers are written with a full stop as the decimal separator. Every file kes2 writes\n"
      "replaces its target only once it is complete; a failed write leaves the target as it\n"
      "was. A trajectory that cannot be created stops the run before its first pass; one whose\n"
      "writing fails during the run is dropped, while the run goes on and OUT is written.\n"
      "Ctrl-C ends a run between two passes and writes nothing. On a terminal, run and render\n"
      "show their progress on stderr once they take more than a second; --quiet keeps it off.\n"
      "\nExit status: 0 done, 1 an output could not be written, 2 bad arguments or unreadable\n"
      "input, 3 the run ended in a floating-point fault, 130 interrupted.\n");
}

}  // namespace

int main(int argc, char** argv) {
  // A write beyond a file size limit must fail with an error, not end the program.
  std::signal(SIGXFSZ, SIG_IGN);

  std::vector<std::string> words(argv + 1, argv + argc);
  if (words.empty() || words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
    PrintHelp();
    return words.empty() ? ExitUsage : ExitOk;
  }
  for (const auto& command : AllCommands()) {
    if (words[0] != command.name) continue;
    CliArgs args(std::vector<std::string>(words.begin() + 1, words.end()));
    try {
      return command.run(args);
    } catch (const UsageError& e) {
      PrintError(e.what());
      std::fprintf(stderr, "usage: %s\n", command.usage);
      return ExitUsage;
    } catch (const std::exception& e) {
      PrintError(e.what());
      return ExitWriteFailed;
    }
  }
  PrintError("unknown command '" + words[0] + "' (kes2 --help lists the commands)");
  return ExitUsage;
}
