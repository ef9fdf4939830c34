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
  WriteSceneFile(scene, dir.File("pair.kes2"));

  QImage picture = Render({dir.File("pair.kes2"), "--split", "15", "--width", "200",
                           "--height", "100", "--scale", "40", "--pan-x", "-10"});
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

TEST_F(Kes2RenderTest, BadRequestsWriteNothing) {
  const std::vector<std::vector<std::string>> table = {
      {"render", "--spiral"},
      {"render", dir.File("none.kes2"), "--out", dir.File("x.png")},
      {"render", "--spiral", "--width", "0", "--out", dir.File("x.png")},
      {"render", "--spiral", "--teta", "up", "--out", dir.File("x.png")},
      {"render", "--spiral", "--scope", "both", "--out", dir.File("x.png")},
  };
  for (const auto& args : table) {
    EXPECT_EQ(RunCommand(KES2_PATH, args).status, 2);
    EXPECT_FALSE(FileExists(dir.File("x.png")));
  }
  const CommandResult r =
      RunCommand(KES2_PATH, {"render", "--spiral", "--out", dir.File("no/x.png")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Invalid filename"), std::string::npos) << r.err;
}

}  // namespace
