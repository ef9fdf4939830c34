#pragma once
// The taons and what moves them: the step count, dt, the law's ten parameters, the current
// and next-step positions and velocities, and which slots hold a taon. What a pass reads
// and advances, and what a scene file stores.

#include <array>
#include <cstdint>

#include "model/taon_array.h"

struct TaonState {
  static constexpr int TaonCount = TaonSlots;  // every taon loop runs 1..TaonCount

  long double dt = 0;                                  // time step
  long double A1 = 0, B1 = 0, C1 = 0, D1 = 0, F1 = 0;  // law parameters, group 1
  long double A2 = 0, B2 = 0, C2 = 0, D2 = 0, F2 = 0;  // law parameters, group 2

  Coordinates X, Xn, Y, Yn, Z, Zn;        // current and next-step positions
  Coordinates Ux, Uxn, Uy, Uyn, Uz, Uzn;  // current and next-step velocities
  TaonArray<std::uint8_t> Exists;         // 0 empty; any other byte is a taon
  std::int32_t StepNumber = 0;            // the step count shown with the scene

  bool Present(int k) const { return Exists[k] != 0; }

  // dt and the ten parameters in file order.
  std::array<long double*, 11> StoredScalars() {
    return {&dt, &A1, &B1, &C1, &D1, &F1, &A2, &B2, &C2, &D2, &F2};
  }
  std::array<const long double*, 11> StoredScalars() const {
    return {&dt, &A1, &B1, &C1, &D1, &F1, &A2, &B2, &C2, &D2, &F2};
  }
};
