#include "view/view_state.h"

#include <cmath>  // lrintl: exact rounding to an integer
#include <limits>

#include "exactmath/exact_math.h"

namespace {

// Rx(teta) Ry(psi) Rz(phi): a point is turned about z by phi, then about y by psi, then
// about x by teta.
void BuildMatrix(ViewState& v, long double teta, long double psi, long double phi) {
  const long double sT = Sin(teta), cT = Cos(teta);
  const long double sP = Sin(psi), cP = Cos(psi);
  const long double sF = Sin(phi), cF = Cos(phi);
  auto& m = v.ViewMatrix;
  m[1][1] = cP * cF;
  m[1][2] = -cP * sF;
  m[1][3] = sP;
  m[2][1] = sT * sP * cF + cT * sF;
  m[2][2] = -sT * sP * sF + cT * cF;
  m[2][3] = -sT * cP;
  m[3][1] = -cT * sP * cF + sT * sF;
  m[3][2] = cT * sP * sF + sT * cF;
  m[3][3] = cT * cP;
}

}  // namespace

void BuildTurnMatrix(ViewState& view) {
  BuildMatrix(view, view.TurnTeta, view.TurnPsi, view.TurnPhi);
}

void BuildViewMatrix(ViewState& view) {
  BuildMatrix(view, view.ViewTeta, view.ViewPsi, view.ViewPhi);
}

std::int32_t RoundHalfEven(long double value) {
  // Far beyond any screen; kept well inside the integer range so that the marks' and
  // numbers' offsets cannot overflow. NaN (a hostile scene) lands there too.
  constexpr long double Limit = 1 << 30;
  if (!(value > -Limit)) return -(1 << 30);
  if (value > Limit) return 1 << 30;
  // lrintl rounds in the current mode without saving and restoring the floating-point
  // environment as nearbyintl does, which cost more than the rest of a projection. In any
  // mode it lands within 1 of value; the remainder, exact near the halves (and only
  // compared with them), then picks the nearest integer, halves to the even one. The
  // inexact flag that may be left raised is never looked at.
  long n = ::lrintl(value);
  const long double rest = value - static_cast<long double>(n);
  if (rest > 0.5L || (rest == 0.5L && n % 2 != 0)) {
    ++n;
  } else if (rest < -0.5L || (rest == -0.5L && n % 2 != 0)) {
    --n;
  }
  return static_cast<std::int32_t>(n);
}

void SetCenter(ViewState& view, int windowWidth, int sceneAreaHeight) {
  view.CenterX = RoundHalfEven(static_cast<long double>(windowWidth) / 2);
  view.CenterY = RoundHalfEven(static_cast<long double>(sceneAreaHeight) / 2);
}
