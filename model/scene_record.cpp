/*
 * Moves a scene between TaonState, which has 1-based slots and long doubles, and TSceneRecord,
 * which has 0-based arrays of 10-byte floats. Pack and Unpack walk the same scalar order and the
 * same slots in opposite directions.
 */
#include "model/scene_record.h"

#include "model/scene.h"

namespace {

// This order must match TaonState::StoredScalars, because both arrays are paired by index n.
std::array<Float80Bytes10*, 11> StoredScalarFields(TSceneRecord& r) {
  return {&r.dt, &r.A1, &r.B1, &r.C1, &r.D1, &r.F1, &r.A2, &r.B2, &r.C2, &r.D2, &r.F2};
}

}  // namespace

void PackSceneRecord(const TaonState& taons, SceneSession& session) {
  TSceneRecord& r = session.SceneBuffer;
  const auto fields = StoredScalarFields(r);
  const auto values = taons.StoredScalars();
  for (std::size_t n = 0; n < fields.size(); ++n) StoreFloat80(*values[n], *fields[n]);

  // Taon i is stored at record index i - 1, so taon 1 lands in Exists[0].
  for (int i = 1; i <= TaonState::TaonCount; ++i) r.Exists[i - 1] = taons.Exists[i];

  for (int i = 1; i <= TaonState::TaonCount; ++i) {
    StoreFloat80(taons.X[i], r.X[i - 1]);
    StoreFloat80(taons.Y[i], r.Y[i - 1]);
    StoreFloat80(taons.Z[i], r.Z[i - 1]);
    StoreFloat80(taons.Ux[i], r.Ux[i - 1]);
    StoreFloat80(taons.Uy[i], r.Uy[i - 1]);
    StoreFloat80(taons.Uz[i], r.Uz[i - 1]);
  }
}

void UnpackSceneRecord(Scene& scene) {
  TSceneRecord& r = scene.SceneBuffer;
  const auto fields = StoredScalarFields(r);
  const auto values = scene.StoredScalars();
  for (std::size_t n = 0; n < fields.size(); ++n) LoadFloat80(*fields[n], *values[n]);

  // The byte is copied as it is, so any nonzero value read from a file survives a later save.
  for (int i = 1; i <= Scene::TaonCount; ++i) scene.Exists[i] = r.Exists[i - 1];

  for (int i = 1; i <= Scene::TaonCount; ++i) {
    LoadFloat80(r.X[i - 1], scene.X[i]);
    LoadFloat80(r.Y[i - 1], scene.Y[i]);
    LoadFloat80(r.Z[i - 1], scene.Z[i]);
    LoadFloat80(r.Ux[i - 1], scene.Ux[i]);
    LoadFloat80(r.Uy[i - 1], scene.Uy[i]);
    LoadFloat80(r.Uz[i - 1], scene.Uz[i]);
    // Aligning after each slot's load means no next-step or drawing copy keeps a value from before
    // the load.
    AlignCopies(scene, scene, i);
  }
}
