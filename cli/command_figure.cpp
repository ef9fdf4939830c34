// kes2 figure spiral | square: the built-in figures as text or as a scene file.

#include <cstdio>

#include "cli/careful_output.h"
#include "cli/commands.h"
#include "cli/no_clobber.h"
#include "cli/quoted_name.h"
#include "cli/scene_output.h"
#include "figures/build_figure.h"
#include "model/number_text.h"

int FigureCommand(CliArgs& args) {
  const std::string which = args.TakeRequiredPositional("the figure: spiral or square");
  if (which == "spiral") {
    // The square's options are refused for the spiral, each with a reason, instead of being
    // reported as unexpected.
    args.RefuseIfGiven("--out", "goes with the square: the spiral is printed");
    args.RefuseIfGiven("--dt", "goes with the square");
    args.RefuseIfGiven("--no-clobber", "goes with the square: the spiral is printed");
    args.ExpectNothingLeft();
    Scene scene;
    BuildSpiralImage(scene);
    // Points are indexed from 1 to SpiralPointCount inclusive, and each line gives the index and
    // its X, Y and Z.
    for (int k = 1; k <= SpiralPointCount; ++k) {
      std::printf("%d %s %s %s\n", k, FormatFloat(scene.DrawX[k]).c_str(),
                  FormatFloat(scene.DrawY[k]).c_str(), FormatFloat(scene.DrawZ[k]).c_str());
    }
    FinishStandardOutput();
    return ExitOk;
  }
  // Any word other than spiral or square ends here.
  if (which != "square") throw UsageError("unknown figure " + QuotedWord(which));

  const std::string path = args.TakeRequiredValue("--out");
  const auto dt = args.TakeNumber("--dt");
  // An existing output is refused before the scene is built.
  RefuseExistingOutputs(args, {path});
  args.ExpectNothingLeft();
  CarefulOutput output(path);
  Scene scene;
  BuildSquareScene(scene, scene);
  // --dt overrides the square's own time step, SquareSceneTimeStep.
  scene.dt = dt ? *dt : SquareSceneTimeStep;
  WriteScene(output, scene);
  // A failed commit gives exit 1; the messages come from the commit.
  return CommitOutputs({&output}) ? ExitOk : ExitWriteFailed;
}
