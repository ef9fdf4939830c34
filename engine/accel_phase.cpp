#include "engine/accel_phase.h"

#include <chrono>
#include <cmath>

#include "engine/fp_fault.h"
#include "engine/pair_addends.h"
#include "engine/pair_workers.h"
#include "engine/pass_constants.h"

namespace {

// Which groups act on a moving taon this pass: a present taon j of the group and a moving
// present taon k != j. Returns whether any present taon moves.
bool FindActingGroups(const PassConstants& c, const PresentTaons& present, bool groupActs[2]) {
  int moving = 0, lastMoving = 0, inGroup[2] = {0, 0};
  for (int m = 0; m < present.count; ++m) {
    const int k = present.taon[m];
    ++inGroup[c.GroupOf(k)];
    if (c.Moves(k)) {
      ++moving;
      lastMoving = k;
    }
  }
  for (int g = 0; g < 2; ++g) {
    // With one moving taon, the group needs another taon than that one.
    const int others = moving == 1 && c.GroupOf(lastMoving) == g ? inGroup[g] - 1 : inGroup[g];
    groupActs[g] = moving > 0 && others > 0;
  }
  return moving > 0;
}

// Forming the pairs on several threads can only pay once a pass holds clearly more work
// than handing it out and gathering it: about 200 pairs under E or PE, or 20 under PES,
// whose pairs cost about ten times as much.
bool WorthHelpers(const PassConstants& c, const PresentTaons& present) {
  const int pairs = present.count * (present.count - 1) / 2;
  return pairs * (c.formula == Formula::PES ? 10 : 1) >= 200;
}

}  // namespace

int AccelPhase::FormAll(const TaonState& taons, const PassConstants& c, const PresentTaons& present,
                        PassAccelerations& out) {
  const PairWorkers::Use use = PairWorkers::CurrentUse();
  const bool choosing = use == PairWorkers::Use::WhenFaster && WorthHelpers(c, present);
  const std::int64_t kind =
      (static_cast<std::int64_t>(c.formula) * 100 + present.count) * 100 + c.firstMoving;
  const bool wanted =
      use == PairWorkers::Use::Always || (choosing && helperChoice_.UseHelpers(kind));
  PairWorkers* workers = wanted ? PairWorkers::Acquire() : nullptr;

  const auto start = std::chrono::steady_clock::now();
  int helperFlags = 0;
  if (workers != nullptr) {
    helperFlags = workers->FormAccelerations(taons, c, present, out);
    PairWorkers::Release();
  } else {
    FormAccelerationsAlone(PositionsOf(taons), c, present, out);
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (choosing) helperChoice_.Record(workers != nullptr, elapsed.count());
  return helperFlags;
}

bool AccelPhase::Form(const TaonState& taons, const EngineSettings& settings,
                      PassAccelerations& out) {
  present_.count = 0;
  for (int k = 1; k <= TaonState::TaonCount; ++k)
    if (taons.Present(k)) present_.taon[present_.count++] = k;

  PassConstants constants = SettingsOfPass(settings);
  bool groupActs[2];
  if (!FindActingGroups(constants, present_, groupActs)) return true;  // nothing to form

  ClearFaultFlags();
  FormGroupConstants(taons, groupActs, constants);
  const int helperFlags = FormAll(taons, constants, present_, out);

  bool noNaN = true;
  for (int m = 0; m < present_.count; ++m) {
    const int k = present_.taon[m];
    if (!constants.Moves(k)) continue;
    for (int axis = 0; axis < 3; ++axis) noNaN = noNaN && !std::isnan(out.value[axis][k]);
  }
  FaultKind kind;
  return noNaN && helperFlags == 0 && !FaultFlagRaised(kind);
}
