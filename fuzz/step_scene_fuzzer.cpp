// One pass of StepScene, and of the literal StepSceneLiteral it must equal bit for bit, on
// an arbitrary scene with arbitrary settings. Each either completes, leaving every moved
// taon's copies in line and no fault flag raised, or ends with FloatingPointFault as a pass
// must: the current values all untouched, the next-step values
// of taons after the faulting one untouched, the flag of the reported kind raised. Either
// way the x87 control word is unchanged and its register stack empty. Fault flags left
// raised by earlier work (a parsed number, a previous pass) must not make it fault.
//
// Input: two bytes of settings and stale flags, dt and the ten parameters (10 bytes each),
// then for each present taon its slot byte and X, Y, Z, Ux, Uy, Uz (60 bytes). Empty slots
// hold a pattern that must survive. Compact, so that short inputs already make scenes with
// a few taons.

#include <cfenv>
#include <cstring>

#include "engine/fp_fault.h"
#include "engine/law_words.h"
#include "engine/time_step.h"
#include "fuzz/fuzz_support.h"
#include "model/float80.h"
#include "model/scene.h"

namespace {

constexpr std::size_t SettingsBytes = 2;
constexpr std::size_t ScalarBytes = 11 * Float80Bytes;
constexpr std::size_t TaonBytes = 1 + 6 * Float80Bytes;

EngineSettings SettingsFrom(const std::uint8_t* b) {
  EngineSettings s;
  s.Formula = FormulaWords[b[0] % FormulaWords.size()].choice;
  s.Split = SplitWords[(b[0] >> 2) % SplitWords.size()].choice;
  s.Scope = ScopeWords[(b[0] >> 4) & 1].choice;
  s.T1Off = b[1] & 1;
  s.T2Off = b[1] & 2;
  s.T3Off = b[1] & 4;
  s.Blockade = b[1] & 8;
  return s;
}

Scene SceneFrom(const std::uint8_t* data, std::size_t size) {
  Scene scene;
  const std::uint8_t filler[Float80Bytes] = {0xA5, 0x5A, 0x01, 0x80, 0x7F,
                                             0xFF, 0x00, 0xC3, 0x3C, 0x96};
  auto* raw = reinterpret_cast<std::uint8_t*>(&scene.SceneBuffer);
  for (std::size_t at = 0; at < sizeof scene.SceneBuffer; ++at) raw[at] = filler[at % Float80Bytes];
  std::memset(scene.SceneBuffer.Exists, 0, sizeof scene.SceneBuffer.Exists);

  std::uint8_t(*scalars[])[Float80Bytes] = {
      &scene.SceneBuffer.dt, &scene.SceneBuffer.A1, &scene.SceneBuffer.B1, &scene.SceneBuffer.C1,
      &scene.SceneBuffer.D1, &scene.SceneBuffer.F1, &scene.SceneBuffer.A2, &scene.SceneBuffer.B2,
      &scene.SceneBuffer.C2, &scene.SceneBuffer.D2, &scene.SceneBuffer.F2};
  for (std::size_t n = 0; n < 11 && (n + 1) * Float80Bytes <= size; ++n)
    std::memcpy(*scalars[n], data + n * Float80Bytes, Float80Bytes);

  TSceneRecord& r = scene.SceneBuffer;
  for (std::size_t at = ScalarBytes; at + TaonBytes <= size; at += TaonBytes) {
    const int slot = data[at] % TaonSlots;
    const std::uint8_t* v = data + at + 1;
    r.Exists[slot] = static_cast<std::uint8_t>(1 + data[at] / TaonSlots);  // any nonzero byte
    for (auto* array : {r.X, r.Y, r.Z, r.Ux, r.Uy, r.Uz}) {
      std::memcpy(array[slot], v, Float80Bytes);
      v += Float80Bytes;
    }
  }
  UnpackSceneRecord(scene);
  return scene;
}

bool Same(const long double& a, const long double& b) {
  return std::memcmp(&a, &b, Float80Bytes) == 0;
}

const Coordinates Scene::*const CurrentArrays[] = {&Scene::X,     &Scene::Y,     &Scene::Z,
                                                   &Scene::Ux,    &Scene::Uy,    &Scene::Uz,
                                                   &Scene::DrawX, &Scene::DrawY, &Scene::DrawZ};
const Coordinates Scene::*const NextArrays[] = {&Scene::Xn,  &Scene::Yn,  &Scene::Zn,
                                                &Scene::Uxn, &Scene::Uyn, &Scene::Uzn};

bool SlotUnchanged(const Scene& a, const Scene& b, int i, bool current, bool next) {
  for (auto array : CurrentArrays)
    if (current && !Same((a.*array)[i], (b.*array)[i])) return false;
  for (auto array : NextArrays)
    if (next && !Same((a.*array)[i], (b.*array)[i])) return false;
  return true;
}

void CheckCompletedPass(const Scene& after, const Scene& before, const EngineSettings& settings) {
  FUZZ_CHECK(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) == 0,
             "a pass completed with a fault flag raised");
  for (int i = 1; i <= Scene::TaonCount; ++i) {
    const bool moved = i >= FirstMovingTaon(settings) && after.Present(i);
    if (!moved) {
      FUZZ_CHECK(SlotUnchanged(after, before, i, true, true), "a taon that does not move changed");
      continue;
    }
    FUZZ_CHECK(Same(after.X[i], after.Xn[i]) && Same(after.Uz[i], after.Uzn[i]) &&
                   Same(after.DrawY[i], after.Yn[i]) && Same(after.DrawZ[i], after.Z[i]),
               "a moved taon's copies are not in line");
  }
}

void CheckFaultedPass(const FloatingPointFault& fault, const Scene& after, const Scene& before,
                      const EngineSettings& settings) {
  const int t = fault.Taon();
  FUZZ_CHECK(t >= FirstMovingTaon(settings) && t <= Scene::TaonCount && before.Present(t),
             "the fault names a taon that does not move");
  FaultKind raised;
  FUZZ_CHECK(FaultFlagRaised(raised) && raised == fault.Kind(), "the fault is not the raised flag");
  for (int i = 1; i <= Scene::TaonCount; ++i) {
    const bool untouched = i > t || i < FirstMovingTaon(settings) || !before.Present(i);
    FUZZ_CHECK(SlotUnchanged(after, before, i, true, untouched),
               "a faulted pass changed what it must not");
  }
}

// How a pass ended: completed (taon 0) or with the fault of a taon.
struct PassEnd {
  int taon = 0;
  FaultKind kind = FaultKind::InvalidOperation;
  bool operator==(const PassEnd&) const = default;
};

// Runs one pass with stale flags raised before it, checks the pass's own promises and the
// x87 state, and says how it ended.
PassEnd CheckedPass(void (*pass)(TaonState&, DrawingBuffers&, const EngineSettings&), Scene& scene,
                    const EngineSettings& settings, int staleFlags) {
  const Scene before = scene;
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(staleFlags);
  const X87State x87 = ReadX87State();
  const std::uint32_t mxcsr = ReadMxcsr();
  PassEnd end;
  try {
    pass(scene, scene, settings);
    CheckCompletedPass(scene, before, settings);
  } catch (const FloatingPointFault& fault) {
    CheckFaultedPass(fault, scene, before, settings);
    end = {fault.Taon(), fault.Kind()};
  }
  const X87State now = ReadX87State();
  FUZZ_CHECK(now.control == x87.control, "the pass changed the x87 control word");
  FUZZ_CHECK(now.tags == 0xFFFF, "the pass left values on the x87 register stack");
  FUZZ_CHECK((ReadMxcsr() & ~0x3Fu) == (mxcsr & ~0x3Fu), "the pass changed the SSE control bits");
  return end;
}

bool SameState(const Scene& a, const Scene& b) {
  for (int i = 1; i <= Scene::TaonCount; ++i)
    if (!SlotUnchanged(a, b, i, true, true)) return false;
  return true;
}

}  // namespace

// The pass the program runs (StepScene, with its shared terms and helper threads) must end
// exactly as the literal evaluation does: the same fault of the same taon, the same bits.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < SettingsBytes) return 0;
  const EngineSettings settings = SettingsFrom(data);
  Scene scene = SceneFrom(data + SettingsBytes, size - SettingsBytes);
  Scene literal = scene;
  const int stale = ((data[1] & 0x10) ? FE_INVALID : 0) | ((data[1] & 0x20) ? FE_DIVBYZERO : 0) |
                    ((data[1] & 0x40) ? FE_OVERFLOW : 0);

  const PassEnd fast = CheckedPass(StepScene, scene, settings, stale);
  const PassEnd reference = CheckedPass(StepSceneLiteral, literal, settings, stale);
  FUZZ_CHECK(fast == reference, "StepScene ended otherwise than the literal pass");
  FUZZ_CHECK(SameState(scene, literal), "StepScene left other values than the literal pass");
  return 0;
}
