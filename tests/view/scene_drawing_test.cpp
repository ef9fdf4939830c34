#include "view/scene_drawing.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstring>

#include "figures/build_figure.h"
#include "tests/support/scene_builders.h"
#include "view/projection.h"

namespace {

const QRgb Black = qRgb(0, 0, 0), Red = qRgb(255, 0, 0), Lime = qRgb(0, 255, 0),
           Yellow = qRgb(255, 255, 0), White = qRgb(255, 255, 255);

class SceneDrawingTest : public ::testing::Test {
 protected:
  SceneDrawingTest() : picture(604, 260, QImage::Format_RGB32) {
    picture.fill(qRgb(10, 20, 30));  // stands for the bottom panel below the scene area
    SetCenter(view, 604, 195);
  }
  void Draw(Scene& scene) {
    QPainter painter(&picture);
    if (scene.ImageMode)
      DrawImage(painter, area, scene, view, options);
    else
      DrawScene(painter, area, scene, scene, view, options);
  }
  QRgb At(int x, int y) const { return picture.pixel(x, y); }
  // All four pixels of the 2x2 mark at the taon's screen position.
  void ExpectMark(const Scene& s, int k, QRgb colour) {
    for (int dx = 0; dx < 2; ++dx)
      for (int dy = 0; dy < 2; ++dy)
        EXPECT_EQ(At(s.ScrX[k] + dx, s.ScrY[k] + dy), colour) << "taon " << k;
  }
  // Some pixel of the number box at (x, y) has the colour; its corner pixel is black.
  bool NumberShows(int x, int y, QRgb colour) const {
    for (int dx = 0; dx < 12; ++dx)
      for (int dy = 0; dy < 14; ++dy)
        if (At(x + dx, y + dy) == colour) return true;
    return false;
  }

  QImage picture;
  const QRect area{0, 0, 604, 195};
  ViewState view;
  DrawOptions options;
};

TEST_F(SceneDrawingTest, EmptySceneIsABlackAreaAndNothingBelowIsTouched) {
  Scene scene;
  Draw(scene);
  for (int y : {0, 97, 194})
    for (int x : {0, 302, 603}) EXPECT_EQ(At(x, y), Black);
  EXPECT_EQ(At(302, 195), qRgb(10, 20, 30));
}

TEST_F(SceneDrawingTest, TaoscopeColoursOddRedAndEvenLimeWithNumbers) {
  Scene scene;
  PlaceTaon(scene, 1, -1, 0, -0.5L);
  PlaceTaon(scene, 2, 0, 0, 0);
  PlaceTaon(scene, 3, 1, 0, 0.5L);
  options.Taoscope = true;
  options.ShowNumbers = true;
  Draw(scene);
  ExpectMark(scene, 1, Red);
  ExpectMark(scene, 2, Lime);
  ExpectMark(scene, 3, Red);
  EXPECT_TRUE(NumberShows(scene.ScrX[1] + 2, scene.ScrY[1] + 2, Red));
  EXPECT_TRUE(NumberShows(scene.ScrX[2] + 2, scene.ScrY[2] + 2, Lime));
  EXPECT_FALSE(NumberShows(scene.ScrX[2] + 2, scene.ScrY[2] + 2, Red));
  EXPECT_EQ(At(scene.ScrX[2] + 2, scene.ScrY[2] + 2), Black);  // the box's corner
}

TEST_F(SceneDrawingTest, GravoscopeSplitsLimeAndYellow) {
  const std::tuple<int, int, int> table[] = {{30, 30, 31}, {15, 45, 46}, {10, 50, 51}};
  for (const auto& [split, lastLime, firstYellow] : table) {
    Scene scene;
    PlaceTaon(scene, lastLime, -1, 0, 0);
    PlaceTaon(scene, firstYellow, 1, 0, 0);
    options.Group2Size = split;
    Draw(scene);
    ExpectMark(scene, lastLime, Lime);
    ExpectMark(scene, firstYellow, Yellow);
  }
}

TEST_F(SceneDrawingTest, LaterMarksAndNumbersCoverEarlierOnes) {
  Scene scene;
  PlaceTaon(scene, 40, 0.5L, 0, 0.5L);  // yellow under the default split
  PlaceTaon(scene, 7, 0.5L, 3, 0.5L);   // lime, same screen position
  Draw(scene);
  ExpectMark(scene, 40, Yellow);

  // A number's black box hides a mark drawn near it: every mark comes first.
  Scene near;
  PlaceTaon(near, 1, 0, 0, 0);
  PlaceTaon(near, 2, 4 / 60.0L, 0, 4 / 60.0L);  // 4 pixels right of and below taon 1
  options.ShowNumbers = true;
  options.Taoscope = true;  // taon 1 red, taon 2 lime
  Draw(near);
  EXPECT_NE(At(near.ScrX[2], near.ScrY[2]), Lime);
  options.ShowNumbers = false;
  Draw(near);
  EXPECT_EQ(At(near.ScrX[2], near.ScrY[2]), Lime);
}

// The run loop draws every pass on the same picture and blackens only the last pass's
// marks: each picture must be, bit for bit, the one a whole clear and drawing gives.
TEST_F(SceneDrawingTest, DrawingOverTheLastMarksGivesTheWholeDrawingsPicture) {
  Scene edges;  // marks on and beyond the area's edges: partly or wholly clipped
  PlaceTaon(edges, 1, -303 / 60.0L, 0, 0);
  PlaceTaon(edges, 2, 301 / 60.0L, 0, 96 / 60.0L);
  PlaceTaon(edges, 3, 0, 0, -98 / 60.0L);
  PlaceTaon(edges, 4, 400 / 60.0L, 0, 0);
  const QRect smaller(10, 5, 500, 150);
  struct Step {
    Scene scene;
    bool numbers;
    QRect area;
  };
  const Step steps[] = {
      {RandomScene(1, 60, true), false, area},    {RandomScene(2, 60, true), false, area},
      {RandomScene(3, 5, true), false, area},     {edges, false, area},
      {RandomScene(4, 60, true), false, area},    {RandomScene(5, 60, true), true, area},
      {RandomScene(6, 60, true), false, area},    {RandomScene(7, 30, true), false, area},
      {RandomScene(8, 60, true), false, smaller}, {RandomScene(9, 60, true), false, smaller},
      {RandomScene(10, 60, true), false, area},
  };
  MarkTrail trail;
  for (std::size_t k = 0; k < std::size(steps); ++k) {
    options.ShowNumbers = steps[k].numbers;
    options.Taoscope = k % 3 == 0;  // all three colours
    options.Group2Size = k % 2 == 0 ? 30 : 15;
    QImage whole = picture.copy();
    Scene wholeScene = steps[k].scene;
    {
      QPainter painter(&whole);
      DrawScene(painter, steps[k].area, wholeScene, wholeScene, view, options);
    }
    Scene scene = steps[k].scene;
    DrawScene(picture, steps[k].area, scene, scene, view, options, trail);
    bool same = true;
    for (int y = 0; y < picture.height(); ++y)
      same = same && std::memcmp(picture.constScanLine(y), whole.constScanLine(y),
                                 static_cast<std::size_t>(picture.width()) * 4) == 0;
    EXPECT_TRUE(same) << "drawing " << k;
  }
}

TEST_F(SceneDrawingTest, SpiralIsAWireframeWithThreeWhiteEdges) {
  Scene scene;
  scene.ImageMode = true;
  scene.ImageKind = ImageKind::Spiral;
  BuildFigure(scene, scene);
  view.ViewScale = 160;
  view.TurnTeta = 0.3L;
  view.TurnPhi = 0.5L;
  Draw(scene);
  const auto mid = [&](int a, int b) {
    return At((scene.ScrX[a] + scene.ScrX[b]) / 2, (scene.ScrY[a] + scene.ScrY[b]) / 2);
  };
  EXPECT_EQ(mid(1, 2), White);
  EXPECT_EQ(mid(2, 10), White);
  EXPECT_EQ(mid(10, 16), White);
  EXPECT_EQ(mid(1, 3), Red);
  EXPECT_EQ(mid(1, 4), Red);
  EXPECT_EQ(mid(16, 19), Red);
  EXPECT_EQ(mid(18, 17), Red);
  EXPECT_EQ(At(5, 5), Black);
  // The image was turned in place: drawing again turns it once more.
  const long double x2 = scene.DrawX[2];
  Draw(scene);
  EXPECT_NE(scene.DrawX[2], x2);
}

TEST_F(SceneDrawingTest, SpiralNumbersAreLimeAtThePoints) {
  Scene scene;
  scene.ImageMode = true;
  scene.ImageKind = ImageKind::Spiral;
  BuildFigure(scene, scene);
  options.ShowNumbers = true;
  Draw(scene);
  for (int k : {1, 8, 19}) EXPECT_TRUE(NumberShows(scene.ScrX[k], scene.ScrY[k], Lime)) << k;
}

TEST_F(SceneDrawingTest, OtherImageKindsLeaveTheAreaBlack) {
  Scene scene;
  scene.ImageMode = true;
  scene.ImageKind = static_cast<ImageKind>(2);
  BuildFigure(scene, scene);
  Draw(scene);
  for (int x = 0; x < 604; x += 7) EXPECT_EQ(At(x, 98), Black);
}

}  // namespace
