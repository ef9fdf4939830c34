#pragma once
// TSceneRecord: the 3776-byte scene file, byte for byte. No header, no checksum.

#include <cstddef>
#include <cstdint>

#include "model/float80.h"
#include "model/taon_array.h"

struct Scene;
struct SceneSession;
struct TaonState;

using Float80Bytes10 = std::uint8_t[Float80Bytes];

struct TSceneRecord {
  Float80Bytes10 dt;
  Float80Bytes10 A1, B1, C1, D1, F1;
  Float80Bytes10 A2, B2, C2, D2, F2;
  std::uint8_t Gap1[2];  // no data; carries over from the last file read
  Float80Bytes10 X[TaonSlots];
  Float80Bytes10 Y[TaonSlots];
  Float80Bytes10 Z[TaonSlots];
  Float80Bytes10 Ux[TaonSlots];
  Float80Bytes10 Uy[TaonSlots];
  Float80Bytes10 Uz[TaonSlots];
  std::uint8_t Exists[TaonSlots];  // 0 empty, anything else present (kept as read)
  std::uint8_t Gap2[4];            // no data
};

inline constexpr std::size_t SceneRecordSize = 3776;

static_assert(sizeof(TSceneRecord) == SceneRecordSize);
static_assert(offsetof(TSceneRecord, dt) == 0);
static_assert(offsetof(TSceneRecord, A1) == 10);
static_assert(offsetof(TSceneRecord, F2) == 100);
static_assert(offsetof(TSceneRecord, Gap1) == 110);
static_assert(offsetof(TSceneRecord, X) == 112);
static_assert(offsetof(TSceneRecord, Y) == 712);
static_assert(offsetof(TSceneRecord, Z) == 1312);
static_assert(offsetof(TSceneRecord, Ux) == 1912);
static_assert(offsetof(TSceneRecord, Uy) == 2512);
static_assert(offsetof(TSceneRecord, Uz) == 3112);
static_assert(offsetof(TSceneRecord, Exists) == 3712);
static_assert(offsetof(TSceneRecord, Gap2) == 3772);

// Copies dt, the ten parameters, the current arrays and Exists into session.SceneBuffer.
// The gap bytes are left alone.
void PackSceneRecord(const TaonState& taons, SceneSession& session);

// Copies scene.SceneBuffer into the taon state and makes the next-step and drawing copies
// of all 60 slots equal to the loaded positions and velocities: every part of the scene.
void UnpackSceneRecord(Scene& scene);
