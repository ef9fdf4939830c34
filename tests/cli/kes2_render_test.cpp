#include <gtest/gtest.h>

#include <QImage>

#include "model/scene_file.h"
#include "tests/support/run_command.h"
#include "tests/support/scene_builders.h"
#include "tests/support/temp_dir.h"

namespace {

const QRgb Black = qRgb(0, 0, 0), Red = qRgb(255, 0, 0), Lime = qRgb(0, 255, 0),
           Yellow = qRgb(255, 255, 0), White = qRgb(255, 255, 255);

class Kes2RenderTest : public ::testing::Test {
 protected:
  QImage Render(std::vector<std::string> args) {
    args.insert(args.begin(), "render");
    args.push_back("--out");
    args.push_back(dir.File("out.png"));
    const CommandResult r = RunCommand(KES2_PATH, args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return QImage(QString::fromStdString(dir.File("out.png")));
  }
  TempDir dir;
};

TEST_F(Kes2RenderTest, SquareSceneAtTheDesignSize) {
  ASSERT_EQ(RunCommand(KES2_PATH, {"figure", "square", "--out", dir.File("sq.kes2")}).status, 0);
  const QImage picture = Render({dir.File("sq.kes2")});
  ASSERT_EQ(picture.size(), QSize(604, 195));
  // Taon 1 at (0.212, 0.212, -0.212): 302 + 12.72 and 98 - 12.72, rounded.
  EXPECT_EQ(picture.pixel(315, 85), Lime);
  EXPECT_EQ(picture.pixel(316, 86), Lime);
  EXPECT_EQ(picture.pixel(289, 111), Lime);  // taon 3
  EXPECT_EQ(picture.pixel(302, 98), Black);
}

TEST_F(Kes2RenderTest, ViewOptionsAndSchemes) {
  Scene scene;
  SetAllParameters(scene, 1);
  PlaceTaon(scene, 45, 0, 0, 0);
  PlaceTaon(scene, 46, 1, 0, 0);
  WriteSceneFile(scene, scene, dir.File("pair.kes2"));

  QImage picture = Render({dir.File("pair.kes2"), "--split", "15", "--width", "200", "--height",
                           "100", "--scale", "40", "--pan-x", "-10"});
  ASSERT_EQ(picture.size(), QSize(200, 100));
  EXPECT_EQ(picture.pixel(90, 50), Lime);     // 100 - 10
  EXPECT_EQ(picture.pixel(110, 50), Yellow);  // + 20

  picture = Render({dir.File("pair.kes2"), "--scope", "tao", "--scale", "40", "--numbers"});
  EXPECT_EQ(picture.pixel(302, 98), Red);   // 45 is odd
  EXPECT_EQ(picture.pixel(322, 98), Lime);  // 46 is even

  // A quarter turn about the third axis turns taon 46 into the depth, behind taon 45: the
  // later taon's mark is drawn on top.
  picture = Render({dir.File("pair.kes2"), "--phi", "1.5707963267948966192", "--scale", "40"});
  EXPECT_EQ(picture.pixel(302, 98), Yellow);
  EXPECT_EQ(picture.pixel(322, 98), Black);
}

TEST_F(Kes2RenderTest, SpiralHasWhiteAndRedEdges) {
  const QImage picture = Render({"--spiral", "--scale", "160"});
  // Edge 1-2 lies on the x axis from the centre 80 pixels to the right.
  EXPECT_EQ(picture.pixel(320, 98), White);
  EXPECT_EQ(picture.pixel(342, 70), Red);  // edge 5-6 stands upright at x = 342
  EXPECT_EQ(picture.pixel(302, 60), Black);
  int red = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) red += picture.pixel(x, y) == Red;
  EXPECT_GT(red, 500);
}

// With every PES term off nothing accelerates, so the paths are straight and exact.
Scene FreeFlight(long double otherX, long double otherZ) {
  Scene scene;
  SetAllParameters(scene, 1);
  scene.dt = 0.25L;
  PlaceTaon(scene, 1, 0, 0, 0, 1, 0, 0);
  PlaceTaon(scene, 2, otherX, 0, otherZ);
  return scene;
}

TEST_F(Kes2RenderTest, TrailDrawsThePathUnderTheFinalMark) {
  Scene free = FreeFlight(-1, 1);
  WriteSceneFile(free, free, dir.File("free.kes2"));
  const std::vector<std::string> pes = {"--formula", "PES", "--t1-off", "--t2-off", "--t3-off"};
  std::vector<std::string> args = {dir.File("free.kes2"), "--trail", "4", "--every", "2"};
  args.insert(args.end(), pes.begin(), pes.end());
  const QImage picture = Render(args);
  EXPECT_EQ(picture.pixel(330, 98), Lime);  // on the path from x = 0 to x = 1
  EXPECT_EQ(picture.pixel(362, 99), Lime);  // the final mark
  EXPECT_EQ(picture.pixel(370, 98), Black);
  EXPECT_EQ(picture.pixel(250, 110), Black);  // taon 2 never moved: no path above it
  // The scene file itself is not changed by rendering.
  Scene unchanged;
  LoadSceneFile(unchanged, dir.File("free.kes2"));
  EXPECT_EQ(unchanged.X[1], 0);

  // Taon 1 reaches taon 2 at step 3; the fourth pass faults and the picture is still made.
  Scene collide = FreeFlight(0.75L, 0);
  WriteSceneFile(collide, collide, dir.File("collide.kes2"));
  args = {"render", dir.File("collide.kes2"), "--trail", "10", "--out", dir.File("c.png")};
  args.insert(args.end(), pes.begin(), pes.end());
  const CommandResult r = RunCommand(KES2_PATH, args);
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("Invalid floating point operation at step 4, taon 1"), std::string::npos)
      << r.err;
  const QImage collided(QString::fromStdString(dir.File("c.png")));
  EXPECT_EQ(collided.pixel(330, 98), Lime);
  EXPECT_EQ(collided.pixel(350, 98), Black);
}

TEST_F(Kes2RenderTest, BadRequestsWriteNothing) {
  const std::vector<std::vector<std::string>> table = {
      {"render", "--spiral"},
      {"render", dir.File("none.kes2"), "--out", dir.File("x.png")},
      {"render", "--spiral", "--width", "0", "--out", dir.File("x.png")},
      {"render", "--spiral", "--teta", "up", "--out", dir.File("x.png")},
      {"render", "--spiral", "--scope", "both", "--out", dir.File("x.png")},
      {"render", "--spiral", "--trail", "5", "--out", dir.File("x.png")},
      {"render", dir.File("none.kes2"), "--trail", "5", "--every", "0", "--out", dir.File("x.png")},
  };
  for (const auto& args : table) {
    EXPECT_EQ(RunCommand(KES2_PATH, args).status, 2);
    EXPECT_FALSE(FileExists(dir.File("x.png")));
  }
  const CommandResult r =
      RunCommand(KES2_PATH, {"render", "--spiral", "--out", dir.File("no/x.png")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("the folder " + dir.File("no") + " does not exist"), std::string::npos)
      << r.err;
}

}  // namespace
