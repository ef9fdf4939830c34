#include "view/view_state.h"

#include <cmath>
#include <limits>

namespace {

// Rx(teta) Ry(psi) Rz(phi): a point is turned about z by phi, then about y by psi, then
// about x by teta.
void BuildMatrix(ViewState& v, long double teta, long double psi, long double phi) {
  const long double sT = ::sinl(teta), cT = ::cosl(teta);
  const long double sP = ::sinl(psi), cP = ::cosl(psi);
  const long double sF = ::sinl(phi), cF = ::cosl(phi);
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
  // The current rounding (to even by default), as nearbyintl would round but without its
  // saving and restoring of the floating-point environment, which cost more than the rest
  // of a projection; the inexact flag that may be left raised is never looked at.
  return static_cast<std::int32_t>(::lrintl(value));
}

void SetCenter(ViewState& view, int windowWidth, int sceneAreaHeight) {
  view.CenterX = RoundHalfEven(static_cast<long double>(windowWidth) / 2);
  view.CenterY = RoundHalfEven(static_cast<long double>(sceneAreaHeight) / 2);
}
