#pragma once
// What a pass reads and writes of the scene: the current and next-step arrays, the
// presence flags and the step number of the taon state, and the drawing copies. The
// parameters and dt travel in RunSettings.

#include <cstdint>

#include "model/drawing_buffers.h"
#include "model/taon_state.h"

struct PassState {
  Coordinates X, Y, Z, Ux, Uy, Uz;
  Coordinates Xn, Yn, Zn, Uxn, Uyn, Uzn;
  Coordinates DrawX, DrawY, DrawZ;
  TaonArray<std::uint8_t> Exists;
  std::int32_t StepNumber = 0;
};

PassState TakePassState(const TaonState& taons, const DrawingBuffers& drawing);
void PutPassState(const PassState& state, TaonState& taons, DrawingBuffers& drawing);
// Bit for bit (the 10 bytes of every value): a NaN equals itself, 0 and -0 differ.
bool SceneHoldsState(const TaonState& taons, const DrawingBuffers& drawing, const PassState& state);
