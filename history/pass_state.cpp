#include "history/pass_state.h"

#include "history/float80_bits.h"

namespace {

// Calls visit(from.A, to.A) for every array of a pass state; Scene and PassState name
// them alike.
template <typename From, typename To, typename Visit>
void ForEachArray(From& from, To& to, Visit visit) {
  visit(from.X, to.X);
  visit(from.Y, to.Y);
  visit(from.Z, to.Z);
  visit(from.Ux, to.Ux);
  visit(from.Uy, to.Uy);
  visit(from.Uz, to.Uz);
  visit(from.Xn, to.Xn);
  visit(from.Yn, to.Yn);
  visit(from.Zn, to.Zn);
  visit(from.Uxn, to.Uxn);
  visit(from.Uyn, to.Uyn);
  visit(from.Uzn, to.Uzn);
  visit(from.DrawX, to.DrawX);
  visit(from.DrawY, to.DrawY);
  visit(from.DrawZ, to.DrawZ);
}

template <typename From, typename To>
void CopyState(const From& from, To& to) {
  ForEachArray(from, to, [](const Coordinates& a, Coordinates& b) { b = a; });
  to.Exists = from.Exists;
  to.StepNumber = from.StepNumber;
}

}  // namespace

PassState TakePassState(const Scene& scene) {
  PassState state;
  CopyState(scene, state);
  return state;
}

void PutPassState(const PassState& state, Scene& scene) {
  CopyState(state, scene);
}

bool SceneHoldsState(const Scene& scene, const PassState& state) {
  if (scene.StepNumber != state.StepNumber || !(scene.Exists == state.Exists)) return false;
  bool same = true;
  ForEachArray(scene, state, [&same](const Coordinates& a, const Coordinates& b) {
    for (int k = 1; same && k <= Scene::TaonCount; ++k) same = SameFloat80Bits(a[k], b[k]);
  });
  return same;
}
