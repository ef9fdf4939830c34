/*
 * Copies what a pass touches between the scene and a PassState in both directions, and compares
 * the two bit for bit. Two visitor templates walk the taon arrays and the drawing copies as
 * matching pairs, so taking, putting and comparing all cover the same fields. A field missing from
 * a visitor is neither copied nor compared.
 */
#include "history/pass_state.h"

#include "history/float80_bits.h"

namespace {

// Calls visit(from.A, to.A) for every array of the taon state in a pass state; TaonState
// and PassState name them alike.
template <typename From, typename To, typename Visit>
void ForEachTaonArray(From& from, To& to, Visit visit) {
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
}

// The same for the drawing copies; DrawingBuffers and PassState name them alike.
template <typename From, typename To, typename Visit>
void ForEachDrawingArray(From& from, To& to, Visit visit) {
  visit(from.DrawX, to.DrawX);
  visit(from.DrawY, to.DrawY);
  visit(from.DrawZ, to.DrawZ);
}

void CopyArray(const Coordinates& from, Coordinates& to) {
  to = from;
}

// One template serves both directions because the source and destination name these members alike.
template <typename From, typename To>
void CopyTaonState(const From& from, To& to) {
  ForEachTaonArray(from, to, CopyArray);
  to.Exists = from.Exists;
  to.StepNumber = from.StepNumber;
}

}  // namespace

PassState TakePassState(const TaonState& taons, const DrawingBuffers& drawing) {
  PassState state;
  CopyTaonState(taons, state);
  ForEachDrawingArray(drawing, state, CopyArray);
  return state;
}

void PutPassState(const PassState& state, TaonState& taons, DrawingBuffers& drawing) {
  CopyTaonState(state, taons);
  ForEachDrawingArray(state, drawing, CopyArray);
}

bool SceneHoldsState(const TaonState& taons, const DrawingBuffers& drawing,
                     const PassState& state) {
  // A mismatch in step number or presence flags ends the check before any array is read.
  if (taons.StepNumber != state.StepNumber || !(taons.Exists == state.Exists)) return false;
  bool same = true;
  const auto compare = [&same](const Coordinates& a, const Coordinates& b) {
    // Indices run from 1 to TaonCount. Once a value differs, same stays false, so this loop stops
    // and every later call does no work.
    for (int k = 1; same && k <= TaonState::TaonCount; ++k) same = SameFloat80Bits(a[k], b[k]);
  };
  ForEachTaonArray(taons, state, compare);
  ForEachDrawingArray(drawing, state, compare);
  return same;
}
