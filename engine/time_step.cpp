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

void IntegrateTaon(Scene& s, const EngineSettings& settings, int i) {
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

void CopyNextStep(Scene& s, const EngineSettings& settings) {
  for (int i = FirstMovingTaon(settings); i <= Scene::TaonCount; ++i) {
    if (!s.Present(i)) continue;
    s.X[i] = s.Xn[i];
    s.Ux[i] = s.Uxn[i];
    s.Y[i] = s.Yn[i];
    s.Uy[i] = s.Uyn[i];
    s.Z[i] = s.Zn[i];
    s.Uz[i] = s.Uzn[i];
    s.DrawX[i] = s.Xn[i];
    s.DrawY[i] = s.Yn[i];
    s.DrawZ[i] = s.Zn[i];
  }
}

void StepSceneLiteral(Scene& scene, const EngineSettings& settings) {
  ClearFaultFlags();
  for (int i = FirstMovingTaon(settings); i <= Scene::TaonCount; ++i) {
    if (scene.Present(i)) IntegrateTaon(scene, settings, i);
  }
  CopyNextStep(scene, settings);
}

void StepScene(Scene& scene, const EngineSettings& settings) {
  // One acceleration phase per calling thread: its workspace is reused by every pass.
  thread_local AccelPhase accelPhase;
  thread_local PassAccelerations accel;
  if (!accelPhase.Form(scene, settings, accel)) {
    StepSceneLiteral(scene, settings);
    return;
  }
  // No flag rose while forming the accelerations. Every operation of the literal law is
  // one of those (the same operation on the same operands, or on negated ones, which
  // raises the same flags), so the literal pass raises no flag in the law either: only its
  // integration can fault, and integrating the same values in the same order with the
  // same checks stores the same results and stops at the same fault.
  ClearFaultFlags();
  for (int i = FirstMovingTaon(settings); i <= Scene::TaonCount; ++i) {
    if (!scene.Present(i)) continue;
    Integrate(accel.value[0][i], scene.dt, scene.Uxn[i], scene.Xn[i], i);
    Integrate(accel.value[1][i], scene.dt, scene.Uyn[i], scene.Yn[i], i);
    Integrate(accel.value[2][i], scene.dt, scene.Uzn[i], scene.Zn[i], i);
  }
  CopyNextStep(scene, settings);
}
