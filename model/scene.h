#pragma once
// The one scene of the program, in three parts:
//  - TaonState (model/taon_state.h): the taons, dt and the parameters; what a pass advances
//    and what a scene file stores;
//  - DrawingBuffers (model/drawing_buffers.h): what the view draws, and where;
//  - SceneSession (model/scene_session.h): the run flag, the file names and the record
//    buffer of the scene files.
// Owned by whoever runs the program (window, kes2, a test) and passed by reference. A
// function takes the parts it reads or writes, and the whole Scene only when it needs all
// three; a Scene passes for any of its parts.

#include "model/drawing_buffers.h"
#include "model/scene_session.h"
#include "model/taon_state.h"

struct Scene : TaonState, DrawingBuffers, SceneSession {};

// Makes the next-step and drawing copies of taon k equal to its current values.
inline void AlignCopies(TaonState& taons, DrawingBuffers& drawing, int k) {
  taons.Xn[k] = taons.X[k];
  taons.Yn[k] = taons.Y[k];
  taons.Zn[k] = taons.Z[k];
  taons.Uxn[k] = taons.Ux[k];
  taons.Uyn[k] = taons.Uy[k];
  taons.Uzn[k] = taons.Uz[k];
  drawing.DrawX[k] = taons.X[k];
  drawing.DrawY[k] = taons.Y[k];
  drawing.DrawZ[k] = taons.Z[k];
}
