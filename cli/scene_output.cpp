/*
 * Packs the scene into its own record buffer and writes that record's bytes.
 */
#include "cli/scene_output.h"

#include "model/scene_record.h"

void WriteScene(CarefulOutput& output, Scene& scene) {
  PackSceneRecord(scene, scene);
  output.Write(&scene.SceneBuffer, SceneRecordSize);
}
