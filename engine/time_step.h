#pragma once
// One pass of the semi-implicit Euler scheme: each present taon of the moving range gets
// its next-step velocity from the acceleration, then its next-step position from the new
// velocity; only when all were advanced do the next-step values replace the current ones.
//
// A floating-point fault ends the pass at once with FloatingPointFault: the taons already
// integrated keep their new next-step values, the rest (and every current value) stay.
//
// A complete pass also moves the drawing copies (DrawX, DrawY, DrawZ) of the taons it
// advanced to their new positions, so that the view shows the pass.

#include "engine/engine_settings.h"
#include "model/drawing_buffers.h"
#include "model/taon_state.h"

// The pass the program runs: the accelerations formed with every term shared that is the
// same bit for bit, then integrated in ascending taon order. Gives exactly the results and
// faults of StepSceneLiteral; a pass in which a fault flag rises (or a NaN appears) is done
// again by StepSceneLiteral from its start.
void StepScene(TaonState& taons, DrawingBuffers& drawing, const EngineSettings& settings);

// The literal evaluation of a pass: AccelX, AccelY and AccelZ of each taon in the written
// order. The reference StepScene is tested against.
void StepSceneLiteral(TaonState& taons, DrawingBuffers& drawing, const EngineSettings& settings);

// The copy phase: current and drawing values := next-step values, for the present taons of
// the moving range.
void CopyNextStep(TaonState& taons, DrawingBuffers& drawing, const EngineSettings& settings);
