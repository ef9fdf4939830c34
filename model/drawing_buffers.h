#pragma once
// What the view draws: the drawing copy of each point (a taon's position, or a point of a
// built-in image), its turned coordinates and its screen position, and whether an image
// occupies the drawing arrays. A pass writes the drawing copies of the taons it moved; the
// projection writes the turned and screen values.

#include <cstdint>

#include "model/taon_array.h"

// Which built-in image the drawing arrays hold in image mode; any other kind draws nothing.
enum class ImageKind : std::int32_t { None = 0, Spiral = 1 };

// The field bears the name of the window's variable; the type is written with :: where the
// field hides it.
struct DrawingBuffers {
  bool ImageMode = false;  // a built-in image occupies the drawing arrays
  ::ImageKind ImageKind = ::ImageKind::None;

  Coordinates RotX, RotY, RotZ;     // view-space coordinates of each drawn point
  Coordinates DrawX, DrawY, DrawZ;  // what the view draws: image points or taon positions
  TaonArray<std::int32_t> ScrX, ScrY;
};
