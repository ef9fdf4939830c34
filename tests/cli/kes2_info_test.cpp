/*
 * Runs kes2 info on a scene with two taons and on a missing file, and runs kes2 --help, checking
 * the printed text and the exit status of each.
 */
#include <gtest/gtest.h>

#include "model/scene_file.h"
#include "tests/support/run_command.h"
#include "tests/support/scene_builders.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(Kes2Info, ShowsParametersAndThePresentTaons) {
  TempDir dir;
  Scene scene = TwoTaonScene(3, 7);
  scene.B2 = 2.718L;
  // Printed back as "2.5E-7": shortest form, capital E, no padded exponent.
  scene.dt = 2.5e-7L;
  // Its last value, 1e20, must show as "1E20" at the end of a line.
  PlaceTaon(scene, 7, 1, -0.5L, 0.212L, 0, 0, 1e20L);
  WriteSceneFile(scene, scene, dir.File("s.kes2"));
  const CommandResult r = RunCommand(KES2_PATH, {"info", dir.File("s.kes2")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("dt=2.5E-7\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("A2=1 B2=2.718 C2=1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("taons present: 2\n"), std::string::npos) << r.out;
  // Rows start with the taon number, so taons 3 and 7 each begin a line and taon 1, which is
  // absent, begins none.
  EXPECT_NE(r.out.find("\n3 "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n7 "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("-0.5"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("1E20\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("\n1 "), std::string::npos) << r.out;
}

// A missing input exits with status 2, the same status as a usage error.
TEST(Kes2Info, UnreadableFileIsAUsageError) {
  TempDir dir;
  const CommandResult r = RunCommand(KES2_PATH, {"info", dir.File("none.kes2")});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("cannot read " + dir.File("none.kes2") + ": File not found"),
            std::string::npos)
      << r.err;
}

TEST(Kes2Help, ListsTheCommands) {
  const CommandResult r = RunCommand(KES2_PATH, {"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("kes2 run FILE --steps N"), std::string::npos);
  EXPECT_NE(r.out.find("kes2 info FILE"), std::string::npos);
  // An unknown command also exits with status 2.
  EXPECT_EQ(RunCommand(KES2_PATH, {"frobnicate"}).status, 2);
}

}  // namespace
