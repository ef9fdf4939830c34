/*
 * Turns points by the 3x3 ViewMatrix, indexed 1..3, and maps them to screen pixels. The scene path
 * keeps the turned coordinates in the Rot arrays and leaves the drawing points alone. The image
 * path overwrites the drawing points, so turns add up over redraws.
 */
#include "view/projection.h"

namespace {

struct Turned {
  long double x, y, z;
};

Turned Turn(const ViewState& v, long double x, long double y, long double z) {
  const auto& m = v.ViewMatrix;
  return {m[1][1] * x + m[1][2] * y + m[1][3] * z, m[2][1] * x + m[2][2] * y + m[2][3] * z,
          m[3][1] * x + m[3][2] * y + m[3][3] * z};
}

void Project(const ViewState& v, const Turned& p, std::int32_t& screenX, std::int32_t& screenY) {
  // Half the scaled coordinate plus centre and pan: x 2, scale 120, CenterX 302 and PanX 5 give
  // screen x 427.
  const long double hx = (p.x * v.ViewScale) / 2;
  const long double hz = (p.z * v.ViewScale) / 2;
  screenX = RoundHalfEven((v.CenterX + hx) + v.PanX);
  screenY = RoundHalfEven((v.CenterY + hz) + v.PanY);
}

}  // namespace

void ProjectScene(const TaonState& taons, DrawingBuffers& s, ViewState& view) {
  BuildViewMatrix(view);
  for (int i = 1; i <= TaonState::TaonCount; ++i) {
    if (!taons.Present(i)) continue;
    const Turned p = Turn(view, s.DrawX[i], s.DrawY[i], s.DrawZ[i]);
    s.RotX[i] = p.x;
    s.RotY[i] = p.y;
    s.RotZ[i] = p.z;
    Project(view, p, s.ScrX[i], s.ScrY[i]);
  }
}

void TurnImagePoints(DrawingBuffers& s, ViewState& view, int n) {
  for (int i = 1; i <= n && i <= TaonSlots; ++i) {
    const Turned p = Turn(view, s.DrawX[i], s.DrawY[i], s.DrawZ[i]);
    s.DrawX[i] = p.x;
    s.DrawY[i] = p.y;
    s.DrawZ[i] = p.z;
    Project(view, p, s.ScrX[i], s.ScrY[i]);
  }
}
