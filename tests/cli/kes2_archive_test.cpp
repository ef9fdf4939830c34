// kes2 with run archives: a run written as it goes, any pass taken from it equal to a plain
// run to that pass, continued, filmed and drawn from it, and left whole by a signal, a
// fault or a kill.

#include <gtest/gtest.h>

#include <csignal>

#include "tests/support/kes2_test.h"
#include "tests/support/scene_builders.h"

namespace {

class Kes2ArchiveTest : public Kes2Test {
 protected:
  // A scene file with gap bytes of its own, which a run carries over.
  std::string SaveWithGaps(const Scene& scene, const std::string& name) {
    // Offset 3772 plus 4 bytes ends at 3776, the scene file size checked in the fault test, so the
    // second change overwrites the file's last four bytes.
    std::string bytes = ReadBytes(Save(scene, name));
    bytes.replace(110, 2, "\x5a\x01");
    bytes.replace(3772, 4, "gaps");
    WriteBytes(dir.File(name), bytes);
    return dir.File(name);
  }
  // The scene file of a plain run of passes with the given options.
  std::string PlainRun(const std::string& in, std::int64_t passes,
                       const std::vector<std::string>& options = {}) {
    // The file name carries the pass count, so a later test can reach this file by name, for
    // example plain-130.kes2.
    const std::string out = dir.File("plain-" + std::to_string(passes) + ".kes2");
    std::vector<std::string> args = {"run", in, "--steps", std::to_string(passes), "--out", out};
    args.insert(args.end(), options.begin(), options.end());
    EXPECT_EQ(Kes2(args).status, 0);
    return ReadBytes(out);
  }
  std::string PassOf(const std::string& run, std::int64_t pass) {
    const std::string out = dir.File("at-" + std::to_string(pass) + ".kes2");
    const CommandResult r = Kes2({"run", run, "--at", std::to_string(pass), "--out", out});
    EXPECT_EQ(r.status, 0) << r.err;
    return ReadBytes(out);
  }
  // The passes the archive holds, from kes2 info.
  std::int64_t LastPass(const std::string& run) {
    const CommandResult r = Kes2({"info", run});
    const auto at = r.out.find("passes: 0 to ");
    EXPECT_NE(at, std::string::npos) << r.out << r.err;
    // 13 is the length of "passes: 0 to "; stoll reads the digits that follow. The -1 lets the
    // failed expectation above report without stoll throwing.
    return at == std::string::npos ? -1 : std::stoll(r.out.substr(at + 13));
  }
};

TEST_F(Kes2ArchiveTest, EveryPassTakenFromTheArchiveIsThePlainRunsSceneByteForByte) {
  const std::string in = SaveWithGaps(RandomScene(4, 12), "twelve.kes2");
  // The same options go to the archived run and to every plain run, so the two compute with the
  // same rule.
  const std::vector<std::string> law = {"--formula", "PE", "--split", "15", "--dt", "0.0008"};
  std::vector<std::string> args = {
      "run", in, "--steps", "400", "--archive", dir.File("r.kesrun"), "--checkpoint-every", "64"};
  args.insert(args.end(), law.begin(), law.end());
  const CommandResult r = Kes2(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(LastPass(dir.File("r.kesrun")), 400);
  // Passes 63, 64 and 65 sit on either side of the checkpoint at 64, and 0 and 400 are the first
  // and last passes the archive holds.
  for (const std::int64_t pass : {0, 1, 63, 64, 65, 200, 399, 400})
    EXPECT_TRUE(PassOf(dir.File("r.kesrun"), pass) == PlainRun(in, pass, law)) << "pass " << pass;
}

TEST_F(Kes2ArchiveTest, AContinuedArchiveIsOneLongRun) {
  const std::string in = SaveWithGaps(RandomScene(8, 9), "nine.kes2");
  const std::string run = dir.File("r.kesrun");
  ASSERT_EQ(Kes2({"run", in, "--steps", "150", "--archive", run, "--scope", "tao"}).status, 0);
  // The continuation gives no --scope, yet it is compared below with a plain run using --scope
  // tao, so the test expects the archive to carry the first run's options. A different checkpoint
  // interval must not change the scenes.
  const CommandResult r = Kes2({"run", run, "--steps", "100", "--archive", run, "--out",
                                dir.File("end.kes2"), "--checkpoint-every", "30"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(LastPass(run), 250);
  const std::string plain = PlainRun(in, 250, {"--scope", "tao"});
  EXPECT_TRUE(ReadBytes(dir.File("end.kes2")) == plain);
  EXPECT_TRUE(PassOf(run, 250) == plain);
  // Pass 170 lies in the continued part, 20 passes past the first segment's end at 150.
  EXPECT_TRUE(PassOf(run, 170) == PlainRun(in, 170, {"--scope", "tao"}));
}

TEST_F(Kes2ArchiveTest, AFaultLeavesAClosedArchiveUpToTheLastCompletePass) {
  const std::string in = Save(CollidingPairScene(), "collide.kes2");
  const std::string run = dir.File("r.kesrun");
  // With PES and the three terms off, this pair makes an invalid floating point operation at step
  // 4; status 3 is expected for that fault.
  const CommandResult r = Kes2({"run", in, "--steps", "10", "--archive", run, "--formula", "PES",
                                "--t1-off", "--t2-off", "--t3-off"});
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("at step 4, taon 1; " + run + " holds the run up to step 3"),
            std::string::npos)
      << r.err;
  const CommandResult info = Kes2({"info", run});
  EXPECT_NE(info.out.find("closed"), std::string::npos) << info.out;
  EXPECT_NE(
      info.out.find("fault: Invalid floating point operation at step 4, taon 1, after pass 3"),
      std::string::npos)
      << info.out;
  EXPECT_EQ(LastPass(run), 3);
  const std::string three = PassOf(run, 3);
  EXPECT_EQ(three.size(), 3776u);
  // A pass past the last complete one is refused with status 2.
  EXPECT_EQ(Kes2({"run", run, "--at", "4", "--out", dir.File("x.kes2")}).status, 2);

  // Continued with the pair held in place, the run goes past it, and info says so.
  ASSERT_EQ(Kes2({"run", run, "--steps", "5", "--archive", run, "--blockade"}).status, 0);
  EXPECT_EQ(LastPass(run), 8);
  EXPECT_NE(Kes2({"info", run}).out.find("after pass 3 (the run was continued past it)"),
            std::string::npos);
}

struct StopCase {
  // Forms the test's name suffix.
  const char* name;
  const char* signal;
  // The expected exit status: 130 is 128 plus SIGINT's number 2, and -1 is expected when KILL ends
  // the process.
  int status;
  bool closed;
};

class Kes2ArchiveStopTest : public Kes2ArchiveTest,
                            public ::testing::WithParamInterface<StopCase> {};

// Ctrl-C closes the archive at the last pass; a kill leaves it at its last complete record.
// Either way it opens and its last pass is the plain run's.
TEST_P(Kes2ArchiveStopTest, AStoppedRunLeavesAnArchiveThatOpens) {
  const std::string in = Save(RandomScene(6, 60), "sixty.kes2");
  const std::string run = dir.File("r.kesrun");
  // The coreutils timeout sends the named signal after 2 seconds and, with --preserve-status,
  // exits with the command's status. Two billion passes keep the run busy until then.
  const CommandResult r =
      RunCommand(KES2_PATH, {"run", in, "--steps", "2000000000", "--archive", run, "--quiet"},
                 {"timeout", "--preserve-status", "-s", GetParam().signal, "2"});
  EXPECT_EQ(r.status, GetParam().status) << r.err;
  const CommandResult info = Kes2({"info", run});
  ASSERT_EQ(info.status, 0) << info.err;
  // closed holds exactly when "not closed" is absent from info's output.
  EXPECT_EQ(info.out.find("not closed") == std::string::npos, GetParam().closed) << info.out;
  const std::int64_t last = LastPass(run);
  ASSERT_GT(last, 0);
  EXPECT_TRUE(PassOf(run, last) == PlainRun(in, last)) << "pass " << last;
}

INSTANTIATE_TEST_SUITE_P(Signals, Kes2ArchiveStopTest,
                         ::testing::Values(StopCase{"Interrupt", "INT", 130, true},
                                           StopCase{"Kill", "KILL", -1, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Kes2ArchiveTest, MoviesAndPicturesOfAnArchiveAreThoseOfThePlainRun) {
  const std::string in = Save(RandomScene(2, 7), "seven.kes2");
  const std::string run = dir.File("r.kesrun");
  ASSERT_EQ(Kes2({"run", in, "--steps", "240", "--archive", run}).status, 0);
  ASSERT_EQ(
      Kes2({"movie", in, "--steps", "240", "--every", "40", "--out", dir.File("a.mp4")}).status, 0);
  // No --steps is given for the archive; the movie covers the 240 passes the archive holds, every
  // 40th, like the plain movie above.
  const CommandResult movie = Kes2({"movie", run, "--every", "40", "--out", dir.File("b.mp4")});
  ASSERT_EQ(movie.status, 0) << movie.err;
  EXPECT_TRUE(ReadBytes(dir.File("a.mp4")) == ReadBytes(dir.File("b.mp4")));

  // Only the file plain-130.kes2 is needed here, so the returned bytes are dropped.
  PlainRun(in, 130);
  ASSERT_EQ(Kes2({"render", dir.File("plain-130.kes2"), "--out", dir.File("a.png")}).status, 0);
  const CommandResult picture = Kes2({"render", run, "--at", "130", "--out", dir.File("b.png")});
  ASSERT_EQ(picture.status, 0) << picture.err;
  EXPECT_TRUE(ReadBytes(dir.File("a.png")) == ReadBytes(dir.File("b.png")));
}

TEST_F(Kes2ArchiveTest, WhatCannotBeDoneIsRefusedBeforeAnyPass) {
  const std::string in = Save(TwoTaonScene(), "two.kes2");
  const std::string run = dir.File("r.kesrun");
  ASSERT_EQ(Kes2({"run", in, "--steps", "5", "--archive", run}).status, 0);
  const std::string held = ReadBytes(run);
  // status is 1 where a file cannot be written or kept, and 2 for arguments that are refused.
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{"run", in, "--steps", "5", "--archive", dir.File("no/r.kesrun")}, 1, "nothing was run"},
      {{"run", in, "--steps", "5", "--archive", in}, 2, "--archive"},
      {{"run", run, "--steps", "5", "--archive", dir.File("other.kesrun")}, 2, "into itself"},
      {{"run", run, "--steps", "5", "--archive", run, "--every", "2"}, 2, "--every"},
      {{"run", run, "--at", "6", "--out", dir.File("x.kes2")}, 2, "holds passes 0 to 5"},
      {{"run", in, "--at", "2", "--out", dir.File("x.kes2")}, 2, "--at"},
      {{"run", run, "--steps", "5", "--out", dir.File("x.kes2")}, 2, "is a run archive"},
      {{"render", run, "--trail", "5", "--out", dir.File("x.png")}, 2, "--trail"},
      {{"export", run}, 2, "is a run archive"},
      {{"info", run, "--json"}, 2, "--json"},
      {{"run", in, "--steps", "5", "--archive", run, "-n"}, 1, "--no-clobber keeps it"},
      {{"run", run, "--at", "2", "--out", in, "-n"}, 1, "--no-clobber keeps it"},
  };
  for (const Case& c : cases) {
    const CommandResult r = Kes2(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[1] << " " << c.args[2] << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // None of the refused commands may touch the archive or leave an output behind.
  EXPECT_TRUE(ReadBytes(run) == held);
  EXPECT_FALSE(FileExists(dir.File("x.kes2")));
  EXPECT_FALSE(FileExists(dir.File("other.kesrun")));
}

TEST_F(Kes2ArchiveTest, ADamagedArchiveIsReadUpToTheDamageAndSaysWhere) {
  const std::string in = Save(RandomScene(1, 5), "five.kes2");
  const std::string run = dir.File("r.kesrun");
  ASSERT_EQ(Kes2({"run", in, "--steps", "30", "--archive", run, "--checkpoint-every", "10"}).status,
            0);
  std::string bytes = ReadBytes(run);
  // Flipping one bit in the middle breaks a checksum. Reading stops at the last record before the
  // damage, pass 0 or 10 depending on which checkpoint was hit.
  bytes[bytes.size() / 2] ^= 1;  // inside the checkpoint of pass 10 or 20
  WriteBytes(run, bytes);
  const CommandResult info = Kes2({"info", run});
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("damage: record "), std::string::npos) << info.out;
  EXPECT_NE(info.err.find("is damaged (a wrong checksum)"), std::string::npos) << info.err;
  const std::int64_t last = LastPass(run);
  EXPECT_TRUE(last == 0 || last == 10) << last;
  EXPECT_TRUE(PassOf(run, last) == PlainRun(in, last));
  // Continuing a damaged archive into itself is refused with status 2.
  EXPECT_EQ(Kes2({"run", run, "--steps", "1", "--archive", run}).status, 2);
}

}  // namespace
