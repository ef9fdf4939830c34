/*
 * Reads the view options into p. Width and height pass p's current values to TakeCount. The angles
 * and pans default to 0, scale to 120, and an absent --numbers clears ShowNumbers.
 */
#include "cli/view_options.h"

void TakeViewOptions(CliArgs& args, int maxSide, PictureSettings& p) {
  p.width = static_cast<int>(args.TakeCount("--width", p.width, 1, maxSide));
  p.height = static_cast<int>(args.TakeCount("--height", p.height, 1, maxSide));
  p.teta = args.TakeNumber("--teta").value_or(0);
  p.psi = args.TakeNumber("--psi").value_or(0);
  p.phi = args.TakeNumber("--phi").value_or(0);
  p.scale = args.TakeNumber("--scale").value_or(120);
  p.panX = args.TakeNumber("--pan-x").value_or(0);
  p.panY = args.TakeNumber("--pan-y").value_or(0);
  p.options.ShowNumbers = args.TakeFlag("--numbers");
}
