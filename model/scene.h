#pragma once
// The one scene of the program: taon slots, parameters, flags and file names.
// Owned by whoever runs the program (window, kes2, a test) and passed by reference.

#include <array>
#include <cstdint>
#include <string>

#include "model/scene_record.h"
#include "model/taon_array.h"

using Coordinates = TaonArray<long double>;

struct Scene {
  static constexpr int TaonCount = TaonSlots;  // every taon loop runs 1..TaonCount

  bool Stopped = false;    // no run loop runs, or the running one was asked to end
  bool ImageMode = false;  // a built-in image occupies the drawing arrays
  std::int32_t StepNumber = 0;
  std::string LastFileName;     // the name held in the start file
  std::string CurrentFileName;  // where Save writes; the commentary name derives from it

  Coordinates RotX, RotY, RotZ;     // view-space coordinates of each drawn point
  Coordinates DrawX, DrawY, DrawZ;  // what the view draws: image points or taon positions
  TaonArray<std::int32_t> ScrX, ScrY;

  std::int32_t ImageKind = 0;

  long double dt = 0;                                  // time step
  long double A1 = 0, B1 = 0, C1 = 0, D1 = 0, F1 = 0;  // law parameters, group 1
  long double A2 = 0, B2 = 0, C2 = 0, D2 = 0, F2 = 0;  // law parameters, group 2

  Coordinates X, Xn, Y, Yn, Z, Zn;        // current and next-step positions
  Coordinates Ux, Uxn, Uy, Uyn, Uz, Uzn;  // current and next-step velocities
  TaonArray<std::uint8_t> Exists;         // 0 empty; any other byte is a taon

  TSceneRecord SceneBuffer{};  // the one buffer every scene file read and write goes through

  bool Present(int k) const { return Exists[k] != 0; }

  // dt and the ten parameters in file order.
  std::array<long double*, 11> StoredScalars() {
    return {&dt, &A1, &B1, &C1, &D1, &F1, &A2, &B2, &C2, &D2, &F2};
  }
  std::array<const long double*, 11> StoredScalars() const {
    return {&dt, &A1, &B1, &C1, &D1, &F1, &A2, &B2, &C2, &D2, &F2};
  }
};

// Makes the next-step and drawing copies of taon k equal to its current values.
inline void AlignCopies(Scene& s, int k) {
  s.Xn[k] = s.X[k];
  s.Yn[k] = s.Y[k];
  s.Zn[k] = s.Z[k];
  s.Uxn[k] = s.Ux[k];
  s.Uyn[k] = s.Uy[k];
  s.Uzn[k] = s.Uz[k];
  s.DrawX[k] = s.X[k];
  s.DrawY[k] = s.Y[k];
  s.DrawZ[k] = s.Z[k];
}
