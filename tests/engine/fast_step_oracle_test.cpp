// StepScene against StepSceneLiteral, the literal evaluation of the law: the same scenes
// and settings must end every pass alike (complete, or the same fault kind at the same
// taon), hold the same bytes after it, and give the same scene file bytes.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/fp_fault.h"
#include "engine/pair_workers.h"
#include "engine/time_step.h"
#include "model/scene_record.h"
#include "tests/support/scene_builders.h"
#include "tests/support/scene_compare.h"

namespace {

// How a pass ended: complete, or with a fault of a kind at a taon.
struct PassEnd {
  bool faulted = false;
  FaultKind kind = FaultKind::InvalidOperation;
  int taon = 0;
  bool operator==(const PassEnd&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PassEnd& end) {
  if (!end.faulted) return out << "complete";
  return out << FaultMessage(end.kind) << " at taon " << end.taon;
}

template <typename Step>
PassEnd RunPass(Step step, Scene& scene, const EngineSettings& settings) {
  try {
    step(scene, scene, settings);
  } catch (const FloatingPointFault& fault) {
    return {true, fault.Kind(), fault.Taon()};
  }
  return {};
}

// The 3776 bytes a scene file of the scene holds.
std::string FileBytes(Scene& scene) {
  PackSceneRecord(scene, scene);
  return std::string(reinterpret_cast<const char*>(&scene.SceneBuffer), sizeof scene.SceneBuffer);
}

// A run: a scene, the settings of each pass, and what changes in the scene before a pass
// (as Open or the editor may change it while the run loop runs).
struct OracleRun {
  std::string name;
  Scene start;
  std::vector<EngineSettings> settingsOfPass;
  std::function<void(int pass, Scene&)> beforePass;
};

// Runs both evaluations side by side, pass after pass, also past faults (a later pass
// continues from the next-step arrays as they are). Returns how each pass ended.
std::vector<PassEnd> ExpectSameRun(const OracleRun& run) {
  SCOPED_TRACE(run.name);
  Scene fast = run.start, literal = run.start;
  std::vector<PassEnd> ends;
  for (std::size_t pass = 1; pass <= run.settingsOfPass.size(); ++pass) {
    if (run.beforePass) {
      run.beforePass(static_cast<int>(pass), fast);
      run.beforePass(static_cast<int>(pass), literal);
    }
    const EngineSettings& settings = run.settingsOfPass[pass - 1];
    const PassEnd fastEnd = RunPass(StepScene, fast, settings);
    const PassEnd literalEnd = RunPass(StepSceneLiteral, literal, settings);
    EXPECT_EQ(fastEnd, literalEnd) << "pass " << pass;
    const std::string difference = FirstDifference(fast, literal);
    EXPECT_EQ(difference, "") << "pass " << pass << " ended " << literalEnd;
    ends.push_back(literalEnd);
    if (!difference.empty() || fastEnd != literalEnd) break;
  }
  EXPECT_EQ(FileBytes(fast), FileBytes(literal));
  return ends;
}

EngineSettings Settings(Formula formula, int split = 30, Scope scope = Scope::Gravoscope) {
  EngineSettings settings;
  settings.Formula = formula;
  settings.Split = static_cast<Split>(split);
  settings.Scope = scope;
  return settings;
}

std::vector<EngineSettings> Repeat(const EngineSettings& settings, int passes) {
  return std::vector<EngineSettings>(static_cast<std::size_t>(passes), settings);
}

// Puts taon `to` at the current and next-step position of taon `from`.
void MoveOnto(Scene& scene, int to, int from) {
  PlaceTaon(scene, to, scene.X[from], scene.Y[from], scene.Z[from], scene.Ux[to], scene.Uy[to],
            scene.Uz[to]);
}

// --- Random runs ------------------------------------------------------------------------

EngineSettings RandomSettings(SplitMix64& random, bool pesAllowed) {
  static const Split splits[] = {Split::Last30, Split::Last15, Split::Last10};
  EngineSettings settings;
  settings.Formula = static_cast<Formula>(random.Below(pesAllowed ? 3 : 2));
  settings.Scope = random.Below(2) == 0 ? Scope::Gravoscope : Scope::Taoscope;
  settings.Split = splits[random.Below(3)];
  settings.T1Off = random.Below(3) == 0;
  settings.T2Off = random.Below(3) == 0;
  settings.T3Off = random.Below(3) == 0;
  settings.Blockade = random.Below(4) == 0;
  return settings;
}

// Something that makes the law fault (or give NaN) from the pass it is applied before.
void Spoil(SplitMix64& random, Scene& scene) {
  const int k = 1 + random.Below(Scene::TaonCount);
  const int j = 1 + random.Below(Scene::TaonCount);
  long double* scalars[] = {&scene.B1, &scene.C1, &scene.D1, &scene.F1,
                            &scene.B2, &scene.C2, &scene.D2, &scene.F2};
  switch (random.Below(8)) {
    case 0:  // division by zero
      *scalars[random.Below(8)] = 0;
      break;
    case 1:  // ln of a negative number
      *scalars[random.Below(8)] = -random.Uniform(0.5L, 3);
      break;
    case 2:  // r = 0, if both are present
      MoveOnto(scene, k, j);
      break;
    case 3:  // the same, for the current position only
      scene.X[k] = scene.X[j];
      scene.Y[k] = scene.Y[j];
      scene.Z[k] = scene.Z[j];
      break;
    case 4:  // overflow in the update
      scene.dt = 1e4900L;
      break;
    case 5:  // NaN: no fault, NaN results
      scene.Xn[k] = scene.X[k] = std::numeric_limits<long double>::quiet_NaN();
      break;
    case 6:  // infinity: invalid operations
      scene.Zn[k] = scene.Z[k] = std::numeric_limits<long double>::infinity();
      break;
    case 7:  // exp((-B) / r) beyond the range for a close pair
      scene.B1 = scene.B2 = -1100;
      PlaceTaon(scene, k, scene.X[j] + 0.05L, scene.Y[j], scene.Z[j]);
      break;
  }
}

OracleRun RandomRun(std::uint64_t seed) {
  SplitMix64 random(seed);
  const int taons = 1 + random.Below(Scene::TaonCount);
  // A literal PES pass of many taons takes long; larger scenes run under E and PE here.
  const bool pesAllowed = taons <= 24;
  OracleRun run{"seed " + std::to_string(seed) + ", " + std::to_string(taons) + " taons",
                RandomScene(seed, taons, /*spread=*/random.Below(2) == 0),
                {},
                {}};
  if (random.Below(4) == 0) run.start.A2 = -run.start.A2;
  if (random.Below(4) == 0) {  // both groups alike, as in many scenes
    run.start.A2 = run.start.A1;
    run.start.B2 = run.start.B1;
    run.start.C2 = run.start.C1;
    run.start.D2 = run.start.D1;
    run.start.F2 = run.start.F1;
    long double* group2[] = {&run.start.A2, &run.start.B2, &run.start.C2, &run.start.D2,
                             &run.start.F2};
    if (random.Below(2) == 0) *group2[random.Below(5)] *= 1.5L;  // all alike but one
  }
  // Squeezed scenes bring pairs near r = 0.2, where the first PES term is largest; widened
  // ones bring pairs beyond r = 11, where its second part shows.
  const long double widths[] = {0.3L, 0.6L, 1, 1, 3, 6};
  const long double width = widths[random.Below(6)];
  for (int k = 1; k <= Scene::TaonCount; ++k) {
    run.start.X[k] *= width;
    run.start.Y[k] *= width;
    run.start.Z[k] *= width;
    AlignCopies(run.start, run.start, k);
  }
  const int passes = 3;
  const EngineSettings first = RandomSettings(random, pesAllowed);
  for (int pass = 1; pass <= passes; ++pass)  // settings changed between passes now and then
    run.settingsOfPass.push_back(random.Below(3) == 0 ? RandomSettings(random, pesAllowed) : first);
  if (random.Below(3) == 0) {
    const int spoiledPass = 1 + random.Below(passes);
    const std::uint64_t spoilSeed = random.Next();
    run.beforePass = [spoiledPass, spoilSeed](int pass, Scene& scene) {
      SplitMix64 spoilRandom(spoilSeed);
      if (pass == spoiledPass) Spoil(spoilRandom, scene);
    };
  }
  return run;
}

TEST(FastStepOracle, RandomRunsMatchTheLiteralEvaluation) {
  int faulted = 0;
  for (std::uint64_t seed = 1; seed <= 240; ++seed) {
    const std::vector<PassEnd> ends = ExpectSameRun(RandomRun(seed));
    for (const PassEnd& end : ends) faulted += end.faulted ? 1 : 0;
    if (HasFailure()) return;
  }
  EXPECT_GT(faulted, 40);  // the spoiled runs did reach the fault paths
}

// Sixty present taons: the pairs are formed on all cores, or on the calling thread alone.
class SixtyTaons : public ::testing::TestWithParam<PairWorkers::Use> {
 protected:
  void SetUp() override { PairWorkers::SetUse(GetParam()); }
  void TearDown() override { PairWorkers::SetUse(PairWorkers::Use::WhenFaster); }
};

TEST_P(SixtyTaons, EveryFormulaMatchesTheLiteralEvaluation) {
  EngineSettings blockaded = Settings(Formula::PE, 15, Scope::Taoscope);
  blockaded.Blockade = true;
  EngineSettings someTermsOff = Settings(Formula::PES, 10, Scope::Taoscope);
  someTermsOff.T2Off = true;
  const OracleRun runs[] = {
      {"E", RandomScene(31, 60), Repeat(Settings(Formula::E), 3), {}},
      {"PE", RandomScene(32, 60, true), Repeat(Settings(Formula::PE), 3), {}},
      {"PE, blockade, Taoscope, split 15", RandomScene(33, 60), Repeat(blockaded, 2), {}},
      {"PES", RandomScene(34, 60, true), Repeat(Settings(Formula::PES), 1), {}},
      {"PES, (2)' off, Taoscope, split 10", RandomScene(35, 60), Repeat(someTermsOff, 1), {}},
  };
  for (const OracleRun& run : runs) {
    for (const PassEnd& end : ExpectSameRun(run)) EXPECT_FALSE(end.faulted) << run.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Threads, SixtyTaons,
                         ::testing::Values(PairWorkers::Use::Always, PairWorkers::Use::Never),
                         [](const auto& info) {
                           return info.param == PairWorkers::Use::Always ? "AllCores" : "OneThread";
                         });

// Taons in one plane have zero accelerations across it, whose sign shows in a velocity of
// -0 (-0 + +0 is +0, -0 + -0 is -0); equal coordinates also make both differences +0.
TEST(FastStepOracle, EqualCoordinatesGiveTheLiteralSignedZeros) {
  for (Formula formula : {Formula::E, Formula::PE, Formula::PES}) {
    for (Scope scope : {Scope::Gravoscope, Scope::Taoscope}) {
      Scene scene;
      SetAllParameters(scene, 1);
      PlaceTaon(scene, 1, 0.0L, 0.5L, -0.0L, 0, -0.0L, -0.0L);
      PlaceTaon(scene, 2, 1.0L, 0.5L, 0.0L, 0, -0.0L, -0.0L);
      PlaceTaon(scene, 4, 0.25L, 0.5L, -0.0L, 0, -0.0L, -0.0L);
      const OracleRun run{
          "three taons in one plane", scene, Repeat(Settings(formula, 30, scope), 2), {}};
      for (const PassEnd& end : ExpectSameRun(run)) EXPECT_FALSE(end.faulted);
    }
  }
}

// Groups with the same parameters share what a pair forms from them; one parameter apart,
// they must not. With every parameter 1.029 all scales are 1, and at r = 1 every PES scale
// term is far from 0, so a wrongly shared term shows.
TEST(FastStepOracle, GroupsAlikeButOneParameterAreKeptApart) {
  for (Formula formula : {Formula::E, Formula::PE, Formula::PES}) {
    for (long double Scene::*parameter :
         {&Scene::A2, &Scene::B2, &Scene::C2, &Scene::D2, &Scene::F2}) {
      Scene scene;
      SetAllParameters(scene, 1.029L);
      PlaceTaon(scene, 1, 0, 0, 0);
      PlaceTaon(scene, 31, 1, 0, 0);
      scene.*parameter *= 1.5L;
      const OracleRun run{"taons 1 and 31", scene, Repeat(Settings(formula), 1), {}};
      ExpectSameRun(run);
    }
  }
}

// --- Faults where they are meant to happen ---------------------------------------------

struct FaultCase {
  OracleRun run;
  int faultPass;  // the first pass that faults, 0 for none
  FaultKind kind;
  int taon;
};

std::vector<FaultCase> FaultCases() {
  std::vector<FaultCase> cases;

  Scene sixty = RandomScene(41, 60);
  MoveOnto(sixty, 50, 40);
  cases.push_back({{"two later taons at one point", sixty, Repeat(Settings(Formula::E), 2), {}},
                   1,
                   FaultKind::DivisionByZero,
                   40});

  // Without forces (exp(-B/r) is 0 for so large a B) taons move exactly with their
  // velocities: 33 reaches 47 after three passes of dt = 0.25.
  Scene collision = RandomScene(42, 60);
  collision.B1 = collision.B2 = 1e6L;
  collision.dt = 0.25L;
  PlaceTaon(collision, 33, 10, 10, 10, 1, 0, 0);
  PlaceTaon(collision, 47, 10.75L, 10, 10);
  cases.push_back({{"collision in a later pass", collision, Repeat(Settings(Formula::E), 5), {}},
                   4,
                   FaultKind::DivisionByZero,
                   33});

  cases.push_back({{"scene changed before the third pass", RandomScene(43, 30, true),
                    Repeat(Settings(Formula::PE, 10), 4),
                    [](int pass, Scene& s) {
                      if (pass != 3) return;
                      int present[2], found = 0;
                      for (int k = Scene::TaonCount; k >= 1 && found < 2; --k)
                        if (s.Present(k)) present[found++] = k;
                      MoveOnto(s, present[0], present[1]);
                    }},
                   3,
                   FaultKind::DivisionByZero,
                   0});

  Scene overflow = RandomScene(44, 60);
  overflow.B2 = -1100;  // exp(1100 / r) overflows only below r = 0.097
  PlaceTaon(overflow, 58, overflow.X[52] + 0.05L, overflow.Y[52], overflow.Z[52]);
  cases.push_back(
      {{"exp overflow at a later taon", overflow, Repeat(Settings(Formula::E, 10), 2), {}},
       1,
       FaultKind::Overflow,
       52});

  Scene groupOneOnly = RandomScene(45, 12);
  groupOneOnly.D2 = 0;
  EngineSettings blockade = Settings(Formula::PES);
  blockade.Blockade = true;
  cases.push_back({{"zero scale of a group without taons", groupOneOnly, Repeat(blockade, 2), {}},
                   1,
                   FaultKind::DivisionByZero,
                   5});

  Scene negative = RandomScene(46, 20, true);
  negative.C2 = -1;
  cases.push_back({{"negative C2 under PES", negative, Repeat(Settings(Formula::PES, 15), 2), {}},
                   1,
                   FaultKind::InvalidOperation,
                   0});

  const long double d2 = RandomScene(47, 20).D2;
  cases.push_back(
      {{"zero D2 for one pass only", RandomScene(47, 20), Repeat(Settings(Formula::E), 4),
        [d2](int pass, Scene& s) { s.D2 = pass == 2 ? 0 : d2; }},
       2,
       FaultKind::DivisionByZero,
       1});

  Scene notANumber = RandomScene(48, 12);
  notANumber.Y[7] = notANumber.Yn[7] = std::numeric_limits<long double>::quiet_NaN();
  cases.push_back({{"NaN coordinate, no fault", notANumber, Repeat(Settings(Formula::PES), 2), {}},
                   0,
                   FaultKind::InvalidOperation,
                   0});

  Scene infinite = RandomScene(49, 12);
  infinite.X[9] = infinite.Xn[9] = std::numeric_limits<long double>::infinity();
  cases.push_back({{"infinite coordinate", infinite, Repeat(Settings(Formula::PE), 2), {}},
                   1,
                   FaultKind::InvalidOperation,
                   1});
  return cases;
}

TEST(FastStepOracle, FaultsHappenAtTheSamePassTaonAndKind) {
  for (const FaultCase& c : FaultCases()) {
    const std::vector<PassEnd> ends = ExpectSameRun(c.run);
    int firstFault = 0;
    for (std::size_t n = 0; n < ends.size() && firstFault == 0; ++n)
      if (ends[n].faulted) firstFault = static_cast<int>(n) + 1;
    ASSERT_EQ(firstFault, c.faultPass) << c.run.name;
    if (firstFault == 0) continue;
    EXPECT_EQ(ends[firstFault - 1].kind, c.kind) << c.run.name;
    if (c.taon != 0) {
      EXPECT_EQ(ends[firstFault - 1].taon, c.taon) << c.run.name;
    }
  }
}

}  // namespace
