/*
 * Maps the taon state's storage to what the Python module reads and writes: named scalars, strided
 * descriptions of the position and velocity arrays, presence bytes, six-value rows, and the
 * alignment of the copies.
 */
#include "scene_access.h"

namespace {

std::ptrdiff_t ByteDistance(const long double* from, const long double* to) {
  return reinterpret_cast<const char*>(to) - reinterpret_cast<const char*>(from);
}

// Index 1 is the first slot, so the row stride is the distance between neighbouring slots of one
// array and the column stride is the distance from a to b; c must lie the same distance beyond b,
// or no single-stride view exists.
std::optional<SlotMatrix> MatrixOf(Coordinates& a, Coordinates& b, Coordinates& c) {
  const std::ptrdiff_t rowStride = ByteDistance(&a[1], &a[2]);
  const std::ptrdiff_t columnStride = ByteDistance(&a[1], &b[1]);
  if (ByteDistance(&b[1], &c[1]) != columnStride) return std::nullopt;
  return SlotMatrix{&a[1], rowStride, columnStride};
}

}  // namespace

// Finds name's index in ParameterNames and returns the StoredScalars entry at that index, so both
// lists must keep the same order.
long double* StoredScalar(TaonState& taons, const std::string& name) {
  const auto values = taons.StoredScalars();
  for (std::size_t n = 0; n < ParameterNames.size(); ++n)
    if (name == ParameterNames[n]) return values[n];
  return nullptr;
}

std::optional<SlotMatrix> PositionMatrix(TaonState& taons) {
  return MatrixOf(taons.X, taons.Y, taons.Z);
}

std::optional<SlotMatrix> VelocityMatrix(TaonState& taons) {
  return MatrixOf(taons.Ux, taons.Uy, taons.Uz);
}

std::uint8_t* PresenceBytes(TaonState& taons) {
  // Slot 0 is skipped, so the pointer starts at taon 1.
  return &taons.Exists[1];
}

void ReadTaonState(const TaonState& s, int k, long double* out) {
  out[0] = s.X[k];
  out[1] = s.Y[k];
  out[2] = s.Z[k];
  out[3] = s.Ux[k];
  out[4] = s.Uy[k];
  out[5] = s.Uz[k];
}

void WriteTaonPosition(TaonState& s, int k, const long double xyz[3]) {
  s.X[k] = xyz[0];
  s.Y[k] = xyz[1];
  s.Z[k] = xyz[2];
}

void WriteTaonVelocity(TaonState& s, int k, const long double uxyz[3]) {
  s.Ux[k] = uxyz[0];
  s.Uy[k] = uxyz[1];
  s.Uz[k] = uxyz[2];
}

void AlignAllCopies(TaonState& s, DrawingBuffers& drawing) {
  // Whole arrays at once: the same values as AlignCopies slot by slot, at a fraction of
  // the cost of a call that runs a single pass.
  s.Xn = s.X;
  s.Yn = s.Y;
  s.Zn = s.Z;
  s.Uxn = s.Ux;
  s.Uyn = s.Uy;
  s.Uzn = s.Uz;
  // Only positions have drawing copies; velocities do not.
  drawing.DrawX = s.X;
  drawing.DrawY = s.Y;
  drawing.DrawZ = s.Z;
}
