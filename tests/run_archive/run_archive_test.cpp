// The run archive: every pass it holds is the very state of the original run with the
// settings it ran with, across setting changes, a fault, a continued run, a file cut at any
// byte and a record damaged in the middle.

#include "run_archive/run_archive.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "engine/time_step.h"
#include "run_archive/archive_math.h"
#include "run_archive/archive_writer.h"
#include "run_archive/crc32c.h"
#include "tests/support/recorded_passes.h"
#include "tests/support/scene_builders.h"
#include "tests/support/scene_compare.h"
#include "tests/support/temp_dir.h"

namespace {

// Returns 0 on every call, so the clock never advances.
HistoryClock StillClock() {
  return [] { return 0.0; };
}

// Spaces checkpoints by pass count alone, with the other two fields set to zero.
ArchiveSpacing Every(std::int64_t passes) {
  return ArchiveSpacing{passes, 0, 0};
}

// Runs passes as the window does, telling the writer (when given) about each; a fault
// ends the run. Returns the state after every complete pass (element 0: the start).
std::vector<Recorded> RunArchived(Scene& scene, EngineSettings& engine, ArchiveWriter* writer,
                                  std::int64_t passes, const std::vector<Change>& changes = {}) {
  // Element 0 is the state before any pass, so element k is the state after pass k.
  std::vector<Recorded> states{{TakePassState(scene, scene), TakeRunSettings(scene, engine)}};
  for (std::int64_t pass = 1; pass <= passes; ++pass) {
    // A change listed for pass n is applied just before that pass, before the writer sees the
    // settings.
    for (const Change& change : changes)
      if (change.before == pass) change.apply(scene, engine);
    if (writer) writer->BeforePass(scene, engine);
    try {
      StepScene(scene, scene, engine);
    } catch (const FloatingPointFault& fault) {
      // The fault is recorded with the step number the failed pass would have had, and its state
      // is not pushed. A run that faults on pass 187 therefore returns 187 states.
      if (writer) writer->RecordFault(fault, scene.StepNumber + 1);
      break;
    }
    scene.StepNumber += 1;
    if (writer) writer->AfterPass(scene, scene);
    states.push_back({TakePassState(scene, scene), TakeRunSettings(scene, engine)});
  }
  // Close runs on both the normal path and the fault path, so every archive written here ends
  // closed.
  if (writer) writer->Close(scene, scene);
  return states;
}

std::vector<Change> ChangesOfEverySettingThenAFault() {
  // The last change sets B1 to zero, which makes pass 187 divide by zero and ends the run there.
  return {
      {40, [](Scene& s, EngineSettings&) { s.dt = 0.0007L; }},
      {70, [](Scene&, EngineSettings& e) { e.Formula = Formula::PE; }},
      {71, [](Scene& s, EngineSettings&) { s.A1 = 1.75L; }},
      {100, [](Scene& s, EngineSettings& e) { e.Formula = Formula::PES, s.F2 = 2.5L; }},
      {120, [](Scene&, EngineSettings& e) { e.T2Off = true, e.Split = Split::Last15; }},
      {140, [](Scene&, EngineSettings& e) { e.Blockade = true, e.Scope = Scope::Taoscope; }},
      {160, [](Scene& s, EngineSettings& e) { e.Formula = Formula::E, s.dt = 0.0012L; }},
      {187, [](Scene& s, EngineSettings&) { s.B1 = 0; }},  // divides by zero
  };
}

// A closed archive of `passes` passes of a small scene, and the states of the run.
struct SmallRun {
  std::string bytes;
  std::vector<Recorded> states;
};

SmallRun WriteSmallRun(const TempDir& dir, std::int64_t passes, std::int64_t every,
                       const std::vector<Change>& changes = {}) {
  Scene scene = RandomScene(11, 3);
  EngineSettings engine;
  const std::string path = dir.File("small.kesrun");
  ArchiveWriter writer(path, scene, engine, Every(every), StillClock());
  SmallRun run;
  run.states = RunArchived(scene, engine, &writer, passes, changes);
  // The file is read after RunArchived has closed the writer, so the bytes are the whole closed
  // archive.
  run.bytes = ReadBytes(path);
  return run;
}

// The offset just past each complete checkpoint record, with its position.
std::map<std::uint64_t, std::int64_t> CheckpointEnds(const std::string& bytes) {
  RunArchive archive(bytes);
  std::map<std::uint64_t, std::int64_t> ends;
  for (const auto& [position, offset] : archive.CheckpointOffsets())
    ends[offset + RecordFrameSize + CheckpointPayloadSize] = position;
  return ends;
}

}  // namespace

TEST(RunArchive, EveryPassIsTheUninterruptedRunsStateWithItsSettings) {
  TempDir dir;
  Scene scene = RandomScene(5, 6);
  // B1 starts nonzero, so the division fault comes only from the change before pass 187.
  scene.B1 = 1;
  EngineSettings engine;
  // These copies run the same passes without a writer, and matching them shows that archiving does
  // not alter the run.
  Scene plain = scene;
  EngineSettings plainEngine = engine;
  {
    // Scoped so the writer is gone before the file is opened.
    ArchiveWriter writer(dir.File("run.kesrun"), scene, engine, Every(25), StillClock());
    RunArchived(scene, engine, &writer, 300, ChangesOfEverySettingThenAFault());
  }
  const std::vector<Recorded> expected =
      RunArchived(plain, plainEngine, nullptr, 300, ChangesOfEverySettingThenAFault());
  ASSERT_EQ(expected.size(), 187u);  // passes 1..186 complete; pass 187 divides by zero

  RunArchive archive = RunArchive::Open(dir.File("run.kesrun"));
  ASSERT_EQ(archive.Last(), 186);
  EXPECT_TRUE(archive.Closed());
  EXPECT_TRUE(archive.SameMath());
  EXPECT_FALSE(archive.Damage());
  ASSERT_TRUE(archive.Fault());
  EXPECT_EQ(archive.Fault()->position, 186);
  EXPECT_EQ(archive.Fault()->kind, FaultKind::DivisionByZero);
  EXPECT_EQ(archive.Fault()->step, 187);
  // Changes holds the starting settings plus one entry for each change pass.
  EXPECT_EQ(archive.Changes().size(), 9u);  // the start and eight changes
  SplitMix64 random(3);
  for (int n = 0; n < 400; ++n) {
    // Samples 400 random passes in 0..186 instead of reading all 187.
    const int k = random.Below(187);
    ASSERT_EQ(Difference(archive.At(k), expected[static_cast<std::size_t>(k)]), "") << "pass " << k;
  }
}

TEST(RunArchive, AContinuedArchiveHoldsTheOneLongRun) {
  TempDir dir;
  const std::string path = dir.File("run.kesrun");
  Scene scene = RandomScene(9, 8);
  EngineSettings engine;
  Scene plain = scene;
  EngineSettings plainEngine = engine;
  const std::vector<Change> changes = {{130, [](Scene& s, EngineSettings&) { s.dt = 0.002L; }}};
  // The expected states come from one uninterrupted 200-pass run with dt changed before pass 130.
  const std::vector<Recorded> expected = RunArchived(plain, plainEngine, nullptr, 200, changes);
  {
    ArchiveWriter writer(path, scene, engine, Every(30), StillClock());
    RunArchived(scene, engine, &writer, 100);
  }
  {
    RunArchive first = RunArchive::Open(path);
    ASSERT_EQ(first.Last(), 100);
    Scene resumed;
    first.PutAt(100, resumed);
    // The resumed run starts from the state at pass 100 with the latest recorded settings.
    EngineSettings resumedEngine = first.Changes().rbegin()->second.engine;
    // This writer appends to the existing archive. The change goes before its 30th pass, which is
    // pass 130 overall.
    ArchiveWriter writer(path, first, Every(30), StillClock());
    std::vector<Change> shifted = {{30, changes[0].apply}};
    RunArchived(resumed, resumedEngine, &writer, 100, shifted);
  }
  RunArchive archive = RunArchive::Open(path);
  ASSERT_EQ(archive.Last(), 200);
  EXPECT_TRUE(archive.Closed());
  EXPECT_FALSE(archive.Damage());
  for (std::int64_t k = 0; k <= 200; k += 7)
    ASSERT_EQ(Difference(archive.At(k), expected[static_cast<std::size_t>(k)]), "") << "pass " << k;
}

// A run killed at any moment: the file cut at every byte opens (once its first checkpoint
// is whole) and reaches every pass up to its last complete checkpoint.
TEST(RunArchive, EveryCutOffsetReachesEveryPassUpToItsLastCompleteRecord) {
  TempDir dir;
  const std::vector<Change> changes = {{7, [](Scene& s, EngineSettings&) { s.dt = 0.002L; }}};
  // Runs twelve passes, checkpointed every five, with a dt change before pass 7.
  const SmallRun run = WriteSmallRun(dir, 12, 5, changes);
  const auto ends = CheckpointEnds(run.bytes);

  std::set<std::int64_t> checkedInFull;
  for (std::size_t cut = 0; cut < run.bytes.size(); ++cut) {
    // upper_bound finds the first record that ends past the cut, and the one before it is the last
    // whole checkpoint. For example, a cut exactly at the end of checkpoint 5 finds checkpoint 10
    // and gives a last pass of 5.
    const auto whole = ends.upper_bound(cut);
    if (whole == ends.begin()) {
      // Until the first checkpoint is whole, the archive refuses to open.
      EXPECT_THROW(RunArchive(run.bytes.substr(0, cut)), ArchiveFormatError) << cut;
      continue;
    }
    const std::int64_t last = std::prev(whole)->second;
    RunArchive archive(run.bytes.substr(0, cut));
    ASSERT_EQ(archive.Last(), last) << "cut at " << cut;
    ASSERT_FALSE(archive.Damage()) << "cut at " << cut;
    // Every cut is shorter than the file, so none is closed.
    ASSERT_FALSE(archive.Closed()) << "cut at " << cut;
    // Every pass, once for each last checkpoint a cut can leave.
    if (!checkedInFull.insert(last).second) continue;
    for (std::int64_t k = 0; k <= last; ++k) {
      ASSERT_EQ(Difference(archive.At(k), run.states[static_cast<std::size_t>(k)]), "")
          << "cut at " << cut << ", pass " << k;
    }
  }
  // Checkpoints fall at passes 0, 5 and 10 by spacing, and at 12 where the run ended.
  EXPECT_EQ(checkedInFull, (std::set<std::int64_t>{0, 5, 10, 12}));
  EXPECT_TRUE(RunArchive(run.bytes).Closed());
}

TEST(RunArchive, DamageInTheMiddleIsReportedAndThePassesBeforeItStayReachable) {
  TempDir dir;
  const SmallRun run = WriteSmallRun(dir, 20, 5);
  RunArchive whole(run.bytes);
  const std::uint64_t third = whole.CheckpointOffsets().at(10);  // record 5: after header,
  std::string damaged = run.bytes;                               // settings, 0 and 5
  // Flipping one bit 500 bytes into the pass-10 checkpoint breaks its checksum.
  damaged[third + 500] ^= 0x10;

  RunArchive archive(damaged);
  ASSERT_TRUE(archive.Damage());
  EXPECT_EQ(archive.Damage()->record, 5);
  EXPECT_EQ(archive.Damage()->offset, third);
  EXPECT_EQ(archive.Damage()->what, "a wrong checksum");
  EXPECT_FALSE(archive.Closed());
  // Reading stops at the damaged record, so the last reachable pass is the checkpoint before it.
  ASSERT_EQ(archive.Last(), 5);
  for (std::int64_t k = 0; k <= 5; ++k)
    EXPECT_EQ(Difference(archive.At(k), run.states[static_cast<std::size_t>(k)]), "") << k;

  // Continuing past damage would hide it behind new records.
  WriteBytes(dir.File("damaged.kesrun"), damaged);
  EXPECT_THROW(ArchiveWriter(dir.File("damaged.kesrun"), archive), ArchiveFormatError);
}

TEST(RunArchive, ANewerVersionIsRefusedNamingBothVersions) {
  TempDir dir;
  std::string bytes = WriteSmallRun(dir, 3, 2).bytes;
  // Byte 8 holds the format version. Raising it to 2 must be refused with a message naming both
  // versions.
  bytes[8] = 2;
  try {
    RunArchive archive(bytes);
    FAIL() << "a version 2 archive was read";
  } catch (const ArchiveFormatError& e) {
    EXPECT_STREQ(e.what(), "a run archive of version 2; this program reads version 1 and older");
  }
  // Input too short to be an archive is refused, and so are 3776 zero bytes, the size of a scene
  // record.
  EXPECT_THROW(RunArchive("KES2RUN"), ArchiveFormatError);
  EXPECT_THROW(RunArchive(std::string(3776, '\0')), ArchiveFormatError);
}

TEST(RunArchive, AnotherMathIsNoted) {
  TempDir dir;
  const std::string bytes = WriteSmallRun(dir, 3, 2).bytes;
  RunArchive original(bytes);
  ArchiveHeader header = original.Header();
  header.math = "exp/ln: C library expl/logl (x86-64)";
  // Swaps the header record for one with another math string. The new file is the preamble, then
  // the new framed header, then the original bytes from the old header's end, found from the old
  // header's encoded size.
  const std::uint64_t headerEnd =
      ArchivePreambleSize + RecordFrameSize + EncodeHeader(original.Header()).size();
  const std::string other = bytes.substr(0, ArchivePreambleSize) +
                            FrameRecord(RecordType::Header, EncodeHeader(header)) +
                            bytes.substr(headerEnd);
  RunArchive archive(other);
  // Records after the header still read, and only the math comparison changes. The note quotes
  // both the stored string and the field name.
  EXPECT_FALSE(archive.SameMath());
  EXPECT_EQ(archive.Last(), 3);
  EXPECT_NE(MathDifferenceNote(archive).find("exp/ln: C library expl/logl (x86-64)"),
            std::string::npos);
  EXPECT_NE(MathDifferenceNote(archive).find(ArchiveMathField), std::string::npos);
}

// The checksum another program computes from the layout's description.
TEST(RunArchive, RecordsCarryTheStandardCrc32c) {
  // This is the standard CRC-32C check value for the nine digits, and empty input gives 0.
  EXPECT_EQ(Crc32c("123456789", 9), 0xE3069283u);
  EXPECT_EQ(Crc32c("", 0), 0u);
}
