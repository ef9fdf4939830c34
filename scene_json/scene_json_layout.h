/*
 * Keeps each key list in the same order as its field accessor, so the reader can pair them by
 * index. ParameterKeys[n] names *ParameterFields(r)[n], CoordinateKeys[c] names
 * CoordinateFields(r, i)[c], and GapKeys[n] names GapFields(r)[n].
 */
#pragma once
// The names of the scene JSON, shared by its writer and its reader.

#include <array>
#include <cstddef>

#include "model/scene_record.h"

namespace scene_json {

inline constexpr const char* FormatName = "KesTower2 scene";
inline constexpr int Version = 1;

inline constexpr std::array<const char*, 6> TopKeys = {"format",     "version", "dt",
                                                       "parameters", "slots",   "gaps"};
inline constexpr std::array<const char*, 10> ParameterKeys = {"A1", "B1", "C1", "D1", "F1",
                                                              "A2", "B2", "C2", "D2", "F2"};
inline constexpr std::array<const char*, 6> CoordinateKeys = {"x", "y", "z", "ux", "uy", "uz"};
// The two slot-only keys followed by the six coordinate keys; used to refuse unknown keys in a
// slot.
inline constexpr std::array<const char*, 8> SlotKeys = {"taon", "presence", "x",  "y",
                                                        "z",    "ux",       "uy", "uz"};
inline constexpr std::array<const char*, 2> ValueKeys = {"dec", "hex"};
// Keys are the byte offsets of the gaps in the record.
inline constexpr std::array<const char*, 2> GapKeys = {"110", "3772"};

inline std::array<Float80Bytes10*, 10> ParameterFields(TSceneRecord& r) {
  return {&r.A1, &r.B1, &r.C1, &r.D1, &r.F1, &r.A2, &r.B2, &r.C2, &r.D2, &r.F2};
}

// Slot i (0-based) of x, y, z, ux, uy, uz.
inline std::array<Float80Bytes10*, 6> CoordinateFields(TSceneRecord& r, std::size_t i) {
  return {&r.X[i], &r.Y[i], &r.Z[i], &r.Ux[i], &r.Uy[i], &r.Uz[i]};
}

struct GapField {
  std::uint8_t* bytes;
  std::size_t size;
};
inline std::array<GapField, 2> GapFields(TSceneRecord& r) {
  // sizeof of each array member gives its byte count, so ReadHexDigits demands exactly twice that
  // many digits.
  return {GapField{r.Gap1, sizeof r.Gap1}, GapField{r.Gap2, sizeof r.Gap2}};
}

}  // namespace scene_json
