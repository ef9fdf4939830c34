#pragma once
// What the Python module reads and writes of a scene's taon state (and its drawing copies),
// gathered in one place so that a change to their layout touches only this file: dt and the ten
// parameters by name, and where the per-taon arrays lie in memory.

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "engine/law_words.h"
#include "model/drawing_buffers.h"
#include "model/taon_state.h"

// The value of that name (one of ParameterNames), or null for any other name.
long double* StoredScalar(TaonState& taons, const std::string& name);

// Three per-taon values of slots 1..60 as a matrix in memory: row i is taon i + 1, the
// columns x, y, z (or u(x), u(y), u(z)); strides in bytes.
struct SlotMatrix {
  long double* first;  // taon 1, first column
  std::ptrdiff_t rowStride, columnStride;
};

// The current positions and velocities; empty when the three arrays do not lie at equal
// distances in memory (a view needs a fixed stride).
std::optional<SlotMatrix> PositionMatrix(TaonState& taons);
std::optional<SlotMatrix> VelocityMatrix(TaonState& taons);

// The presence bytes of slots 1..60, one after another.
std::uint8_t* PresenceBytes(TaonState& taons);

// Writes taon k's current positions and velocities, in the file's column order x, y, z,
// u(x), u(y), u(z), to out[0..5]; and back.
void ReadTaonState(const TaonState& taons, int k, long double* out);
void WriteTaonPosition(TaonState& taons, int k, const long double xyz[3]);
void WriteTaonVelocity(TaonState& taons, int k, const long double uxyz[3]);

// The next-step and drawing copies of every slot made equal to the current values, as a
// scene file load leaves them.
void AlignAllCopies(TaonState& taons, DrawingBuffers& drawing);
