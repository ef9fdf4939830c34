#pragma once
// The acceleration phase of the fast pass: every acceleration of the moving taons, formed
// from the positions at the start of the pass with the pair addends of pair_addends.h and
// summed in the literal order. Changes nothing in the taon state.

#include "engine/engine_settings.h"
#include "engine/helper_choice.h"
#include "engine/pair_addends.h"
#include "model/taon_state.h"

class AccelPhase {
 public:
  // Forms the accelerations of one pass into out. Returns false when that raised a fault
  // flag or gave a NaN: the literal evaluation must then do the pass, since only it fixes
  // where the fault happens and which NaN results.
  bool Form(const TaonState& taons, const EngineSettings& settings, PassAccelerations& out);

 private:
  // The pairs and sums of the pass, with the helper threads when they are free and pay.
  // Returns the fault flags the helpers raised.
  int FormAll(const TaonState& taons, const PassConstants& constants, const PresentTaons& present,
              PassAccelerations& out);

  PresentTaons present_;
  HelperChoice helperChoice_;
};
