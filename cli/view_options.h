#pragma once
// The view options of kes2 render and kes2 movie: --width and --height (1 to maxSide),
// --teta, --psi, --phi, --scale, --pan-x, --pan-y and --numbers, read into p.

#include "arguments/cli_args.h"
#include "render/scene_picture.h"

void TakeViewOptions(CliArgs& args, int maxSide, PictureSettings& p);
