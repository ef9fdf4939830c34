/*
 * Tests the kes2 "run" command end to end: each test saves a scene, runs the executable with
 * arguments and then checks the exit status, the error text and the files left behind. The
 * expected statuses are 0 for success, 2 for bad arguments or unreadable input, 3 for a fault of
 * the law during a pass and 1 for a failed write. When a run stops early, the output holds the
 * last complete pass, or the input unchanged if no pass completed. When the arguments are bad, no
 * output is created.
 */
#include <gtest/gtest.h>

#include "exactmath/exact_math.h"
#include "tests/support/kes2_test.h"
#include "tests/support/scene_builders.h"

namespace {

class Kes2RunTest : public Kes2Test {
 protected:
  // Puts the "run" subcommand first so that tests pass only the command's own arguments; args is
  // taken by value, so the caller's vector is left as it was.
  CommandResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), "run");
    return Kes2(args);
  }
};

TEST_F(Kes2RunTest, OnePassOfTwoTaonsAtRestMatchesTheWorkedExample) {
  const std::string in = Save(TwoTaonScene(), "two.kes2");
  const CommandResult r = Run({in, "--steps", "1", "--out", dir.File("out.kes2")});
  ASSERT_EQ(r.status, 0) << r.err;
  const Scene out = Load(dir.File("out.kes2"));
  // With dt 0.001, taon 1 is expected to gain a velocity of exactly e^-1 times 0.001, move by that
  // new velocity times dt, and taon 2 is expected to get the opposite velocity; EXPECT_EQ demands
  // these bit for bit.
  const long double u = Exp(-1.0L) * 0.001L;
  EXPECT_EQ(out.Ux[1], u);
  EXPECT_EQ(out.X[1], u * 0.001L);
  EXPECT_EQ(out.Ux[2], -u);
  // Without --dt, the scene's time step of 0.001 is kept in the output.
  EXPECT_EQ(out.dt, 0.001L);
}

TEST_F(Kes2RunTest, ZeroPassesWriteTheInputBackWithItsGapBytes) {
  std::string bytes = ReadBytes(Save(RandomScene(3, 9), "a.kes2"));
  // Overwrites bytes at two places in the file; a run of zero passes must copy them back
  // unchanged, not rewrite them from the scene's values.
  bytes.replace(110, 2, "\x7f\x01");
  bytes.replace(3772, 4, "gaps");
  WriteBytes(dir.File("a.kes2"), bytes);
  ASSERT_EQ(Run({dir.File("a.kes2"), "--steps", "0", "--out", dir.File("b.kes2")}).status, 0);
  EXPECT_EQ(ReadBytes(dir.File("b.kes2")), bytes);
  ASSERT_EQ(Run({dir.File("a.kes2"), "--steps", "2", "--out", dir.File("c.kes2")}).status, 0);
  // The last four bytes survive two real passes as well; since substr(3772) must equal "gaps", the
  // file is 3776 bytes long.
  EXPECT_EQ(ReadBytes(dir.File("c.kes2")).substr(3772), "gaps");
}

TEST_F(Kes2RunTest, GivenTimeStepIsUsedAndStored) {
  const std::string in = Save(TwoTaonScene(), "two.kes2");
  ASSERT_EQ(Run({in, "--steps", "1", "--dt", "0.5", "--out", dir.File("out.kes2")}).status, 0);
  const Scene out = Load(dir.File("out.kes2"));
  EXPECT_EQ(out.dt, 0.5L);
  // The velocity scales with the given step: e^-1 times 0.5 instead of e^-1 times 0.001.
  EXPECT_EQ(out.Ux[1], Exp(-1.0L) * 0.5L);
}

// Each option changes the first pass in a way that can be seen: --scope tao flips the sign, PE
// drops the e^-1 factor, and --blockade keeps taon 1 at 0 through three passes.
TEST_F(Kes2RunTest, SettingsReachTheLaw) {
  const std::string in = Save(TwoTaonScene(1, 3), "pair.kes2");
  ASSERT_EQ(Run({in, "--steps", "1", "--scope", "tao", "--out", dir.File("tao.kes2")}).status, 0);
  EXPECT_EQ(Load(dir.File("tao.kes2")).Ux[1], -Exp(-1.0L) * 0.001L);
  ASSERT_EQ(Run({in, "--steps", "1", "--formula", "PE", "--out", dir.File("pe.kes2")}).status, 0);
  EXPECT_EQ(Load(dir.File("pe.kes2")).Ux[1], -0.001L);
  ASSERT_EQ(Run({in, "--steps", "3", "--blockade", "--out", dir.File("b.kes2")}).status, 0);
  EXPECT_EQ(Load(dir.File("b.kes2")).X[1], 0);
}

TEST_F(Kes2RunTest, FaultReportsStepAndTaonAndKeepsTheLastCompletePass) {
  const std::string in = Save(CollidingPairScene(), "collide.kes2");
  const CommandResult r = Run({in, "--steps", "10", "--formula", "PES", "--t1-off", "--t2-off",
                               "--t3-off", "--out", dir.File("out.kes2")});
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("Invalid floating point operation at step 4, taon 1"), std::string::npos)
      << r.err;
  // The failing pass 4 leaves nothing behind; the output holds the scene after pass 3, with taon 1
  // at 0.75.
  EXPECT_EQ(Load(dir.File("out.kes2")).X[1], 0.75L);
}

// Each case changes the two-taon scene so that the very first pass faults, with the message naming
// step 1 and taon 1.
TEST_F(Kes2RunTest, EveryFaultOfTheLawEndsTheRunWithItsMessage) {
  struct Case {
    void (*prepare)(Scene&);
    std::vector<std::string> options;
    const char* message;
  };
  const Case cases[] = {
      {[](Scene& s) { s.C1 = 0; }, {}, "Floating point division by zero at step 1, taon 1"},
      {[](Scene& s) { PlaceTaon(s, 2, 0, 0, 0); },
       {},
       "Floating point division by zero at step 1, taon 1"},
      {[](Scene& s) { s.F1 = -1; },
       {"--formula", "PES"},
       "Invalid floating point operation at step 1, taon 1"},
      {[](Scene& s) {
         s.B1 = -2000;
         PlaceTaon(s, 2, 0.1L, 0, 0);
       },
       {},
       "Floating point overflow at step 1, taon 1"},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh scene and overwrites f.kes2, so no case sees another case's
    // changes.
    Scene scene = TwoTaonScene();
    c.prepare(scene);
    const std::string in = Save(scene, "f.kes2");
    std::vector<std::string> args = {in, "--steps", "5", "--out", dir.File("f-out.kes2")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CommandResult r = Run(args);
    EXPECT_EQ(r.status, 3) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(dir.File("f-out.kes2")), ReadBytes(in));  // no pass completed
  }
}

// Every malformed command exits with 2 and a "kes2: " message, and never creates the output: a
// missing or non-numeric or negative --steps, a missing --out, an unknown formula, an out-of-range
// split, a bad --dt, an unknown option, a missing input file, or no input at all.
TEST_F(Kes2RunTest, BadArgumentsWriteNothing) {
  const std::string in = Save(TwoTaonScene(), "two.kes2");
  const std::string out = dir.File("never.kes2");
  const std::vector<std::vector<std::string>> table = {
      {in, "--out", out},
      {in, "--steps", "x", "--out", out},
      {in, "--steps", "-1", "--out", out},
      {in, "--steps", "1"},
      {in, "--steps", "1", "--formula", "Q", "--out", out},
      {in, "--steps", "1", "--split", "20", "--out", out},
      {in, "--steps", "1", "--dt", "fast", "--out", out},
      {in, "--steps", "1", "--wobble", "--out", out},
      {dir.File("missing.kes2"), "--steps", "1", "--out", out},
      {"--steps", "1", "--out", out},
  };
  for (const auto& args : table) {
    const CommandResult r = Run(args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("kes2: "), std::string::npos);
    EXPECT_FALSE(FileExists(out));
  }
  WriteBytes(dir.File("short.kes2"), std::string(3775, 'x'));
  const CommandResult r = Run({dir.File("short.kes2"), "--steps", "1", "--out", out});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("Read beyond end of file"), std::string::npos) << r.err;
}

// A mistyped option leaves a required one missing; the typo is the one to hear about.
TEST_F(Kes2RunTest, AMistypedOptionIsNamedBeforeTheOptionItLeftMissing) {
  const std::string in = Save(TwoTaonScene(), "two.kes2");
  const std::string out = dir.File("never.kes2");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } table[] = {
      {{in, "--out", out, "--stpes", "5"}, "kes2: unknown option --stpes"},
      {{in, "--steps", "5", "--output", out}, "kes2: unknown option --output"},
      {{in, "--steps", "5"}, "kes2: missing --out"},
      {{in, "--out", out}, "kes2: missing --steps"},
  };
  for (const auto& c : table) {
    const CommandResult r = Run(c.args);
    EXPECT_EQ(r.status, 2);
    // rfind at position 0 checks that the error output begins with the message, so the typo must
    // be the first thing reported.
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    EXPECT_FALSE(FileExists(out));
  }
}

TEST_F(Kes2RunTest, FailedWriteKeepsThePreviousOutputAndSaysWhy) {
  const std::string in = Save(RandomScene(5, 6), "in.kes2");
  const std::string out = Save(RandomScene(6, 6), "out.kes2");
  const std::string before = ReadBytes(out);
  // A file size limit stops the write part-way, for root too.
  const CommandResult r =
      RunCommand(KES2_PATH, {"run", in, "--steps", "1", "--out", out}, {"prlimit", "--fsize=1000"});
  // A failed write exits with 1, unlike the usage status 2.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot write " + out + ": File too large"), std::string::npos) << r.err;
  EXPECT_EQ(ReadBytes(out), before);
  // Besides keeping the earlier bytes, the failed write must leave no extra file in the folder.
  EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"in.kes2", "out.kes2"}));

  // An output path inside a folder that does not exist is reported by naming that folder.
  const CommandResult noFolder = Run({in, "--steps", "1", "--out", dir.File("nowhere/out.kes2")});
  EXPECT_EQ(noFolder.status, 1);
  EXPECT_NE(noFolder.err.find("the folder " + dir.File("nowhere") + " does not exist"),
            std::string::npos)
      << noFolder.err;
}

}  // namespace
