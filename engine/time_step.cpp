#include "engine/time_step.h"

#include "engine/accel_phase.h"
#include "engine/fp_fault.h"
#include "engine/interaction_law.h"
#include "engine/pair_addends.h"

namespace {

// velocity += accel dt, then position += velocity dt; nothing is stored when a fault flag
// rises, as if the faulting operation had trapped.
void Integrate(long double accel, long double dt, long double& velocity, long double& position,
               int taon) {
  long double newVelocity = velocity + accel * dt;
  Materialize(newVelocity);
  RaiseOnFaultFlag(taon);
  velocity = newVelocity;
  long double newPosition = position + velocity * dt;
  Materialize(newPosition);
  RaiseOnFaultFlag(taon);
  position = newPosition;
}

void IntegrateTaon(TaonState& s, const EngineSettings& settings, int i) {
  long double ax = AccelX(s, settings, i);
  Materialize(ax);
  RaiseOnFaultFlag(i);
  Integrate(ax, s.dt, s.Uxn[i], s.Xn[i], i);

  long double ay = AccelY(s, settings, i);
  Materialize(ay);
  RaiseOnFaultFlag(i);
  Integrate(ay, s.dt, s.Uyn[i], s.Yn[i], i);

  long double az = AccelZ(s, settings, i);
  Materialize(az);
  RaiseOnFaultFlag(i);
  Integrate(az, s.dt, s.Uzn[i], s.Zn[i], i);
}

}  // namespace

void CopyNextStep(TaonState& s, DrawingBuffers& drawing, const EngineSettings& settings) {
  for (int i = FirstMovingTaon(settings); i <= TaonState::TaonCount; ++i) {
    if (!s.Present(i)) continue;
    s.X[i] = s.Xn[i];
    s.Ux[i] = s.Uxn[i];
    s.Y[i] = s.Yn[i];
    s.Uy[i] = s.Uyn[i];
    s.Z[i] = s.Zn[i];
    s.Uz[i] = s.Uzn[i];
    drawing.DrawX[i] = s.Xn[i];
    drawing.DrawY[i] = s.Yn[i];
    drawing.DrawZ[i] = s.Zn[i];
  }
}

void StepSceneLiteral(TaonState& taons, DrawingBuffers& drawing, const EngineSettings& settings) {
  ClearFaultFlags();
  for (int i = FirstMovingTaon(settings); i <= TaonState::TaonCount; ++i) {
    if (taons.Present(i)) IntegrateTaon(taons, settings, i);
  }
  CopyNextStep(taons, drawing, settings);
}

void StepScene(TaonState& taons, DrawingBuffers& drawing, const EngineSettings& settings) {
  // One acceleration phase per calling thread: its workspace is reused by every pass.
  thread_local AccelPhase accelPhase;
  thread_local PassAccelerations accel;
  if (!accelPhase.Form(taons, settings, accel)) {
    StepSceneLiteral(taons, drawing, settings);
    return;
  }
  // No flag rose while forming the accelerations. Every operation of the literal law is
  // one of those (the same operation on the same operands, or on negated ones, which
  // raises the same flags), so the literal pass raises no flag in the law either: only its
  // integration can fault, and integrating the same values in the same order with the
  // same checks stores the same results and stops at the same fault.
  ClearFaultFlags();
  for (int i = FirstMovingTaon(settings); i <= TaonState::TaonCount; ++i) {
    if (!taons.Present(i)) continue;
    Integrate(accel.value[0][i], taons.dt, taons.Uxn[i], taons.Xn[i], i);
    Integrate(accel.value[1][i], taons.dt, taons.Uyn[i], taons.Yn[i], i);
    Integrate(accel.value[2][i], taons.dt, taons.Uzn[i], taons.Zn[i], i);
  }
  CopyNextStep(taons, drawing, settings);
}
