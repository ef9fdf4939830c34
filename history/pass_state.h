#pragma once
// What a pass reads and writes of the scene: the current, next-step and drawing arrays,
// the presence flags and the step number. The parameters and dt travel in RunSettings.

#include <cstdint>

#include "model/scene.h"

struct PassState {
  Coordinates X, Y, Z, Ux, Uy, Uz;
  Coordinates Xn, Yn, Zn, Uxn, Uyn, Uzn;
  Coordinates DrawX, DrawY, DrawZ;
  TaonArray<std::uint8_t> Exists;
  std::int32_t StepNumber = 0;
};

PassState TakePassState(const Scene& scene);
void PutPassState(const PassState& state, Scene& scene);
// Bit for bit (the 10 bytes of every value): a NaN equals itself, 0 and -0 differ.
bool SceneHoldsState(const Scene& scene, const PassState& state);
