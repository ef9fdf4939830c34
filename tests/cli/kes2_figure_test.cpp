/*
 * Runs kes2 figure. spiral prints numbered points to standard output, and square writes a scene
 * file that is loaded back and checked field by field. Coordinates are kept as text and parsed
 * with ParseFloat before comparison, and the last part checks --dt and that an unknown figure, or
 * square without --out, exits with status 2.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "model/number_text.h"
#include "model/scene_file.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(Kes2Figure, SpiralPrintsNineteenNumberedPoints) {
  const CommandResult r = RunCommand(KES2_PATH, {"figure", "spiral"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string line;
  int count = 0;
  // Each line must start with its 1-based number; x, y and z stay as text until ParseFloat reads
  // them.
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    int k;
    std::string x, y, z;
    words >> k >> x >> y >> z;
    EXPECT_EQ(k, ++count);
    if (k == 14) {
      // The tolerance of 5e-13 matches the twelve decimals the expected value is given to.
      EXPECT_NEAR(static_cast<double>(ParseFloat(y)), -0.000071849493, 5e-13);
    }
    if (k == 19) {
      EXPECT_NEAR(static_cast<double>(ParseFloat(z)), -0.949824662901, 5e-13);
    }
  }
  EXPECT_EQ(count, 19);
}

TEST(Kes2Figure, SquareWritesTheSquareScene) {
  TempDir dir;
  ASSERT_EQ(RunCommand(KES2_PATH, {"figure", "square", "--out", dir.File("sq.kes2")}).status, 0);
  Scene scene;
  LoadSceneFile(scene, dir.File("sq.kes2"));
  EXPECT_EQ(scene.dt, 0.001L);
  EXPECT_EQ(scene.X[3], -0.212L);
  EXPECT_EQ(scene.F2, 20);
  // Taons 1 to 4 are present and 5 to 60 absent.
  for (int i = 1; i <= 60; ++i) EXPECT_EQ(scene.Present(i), i <= 4) << i;
  // The last four bytes of the 3776-byte record are written as zeros.
  EXPECT_EQ(ReadBytes(dir.File("sq.kes2")).substr(3772), std::string(4, '\0'));

  ASSERT_EQ(RunCommand(KES2_PATH, {"figure", "square", "--dt", "0.5", "--out", dir.File("b.kes2")})
                .status,
            0);
  LoadSceneFile(scene, dir.File("b.kes2"));
  EXPECT_EQ(scene.dt, 0.5L);

  EXPECT_EQ(RunCommand(KES2_PATH, {"figure", "cube"}).status, 2);
  EXPECT_EQ(RunCommand(KES2_PATH, {"figure", "square"}).status, 2);
}

}  // namespace
