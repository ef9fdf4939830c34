// kes2 movie: the file decodes to the frames, size and rate asked for, its frames match
// kes2 render of the same passes within the codec's loss, a faulting run's movie ends at
// the last complete pass, and a request that cannot be met writes nothing.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/scene_file.h"
#include "tests/support/run_command.h"
#include "tests/support/scene_builders.h"
#include "tests/support/temp_dir.h"
#include "tests/video/movie_reader.h"

namespace {

// This is the PSNR floor, in decibels, that a decoded frame must beat to count as the same picture
// as kes2 render gives.
constexpr double CodecLossPsnr = 35;

class Kes2MovieTest : public ::testing::Test {
 protected:
  CommandResult Kes2(const std::vector<std::string>& args) { return RunCommand(KES2_PATH, args); }
  // EXPECT rather than ASSERT lets the test go on to report its own failures. Each call rewrites
  // the same sq.kes2.
  std::string Square() {
    EXPECT_EQ(Kes2({"figure", "square", "--out", dir.File("sq.kes2")}).status, 0);
    return dir.File("sq.kes2");
  }
  // kes2 render of the scene after `steps` passes of kes2 run with the law options, or with
  // the paths of a run; view holds the options of the picture.
  QImage RenderAfter(const std::string& scene, int steps, bool trail,
                     const std::vector<std::string>& view = {},
                     const std::vector<std::string>& law = {}) {
    // Every call overwrites this one PNG, so each returned image must be taken before the next
    // call.
    const std::string png = dir.File("render.png");
    std::vector<std::string> args = {"render", scene, "--out", png};
    // With a trail, render advances the scene itself and needs the law options. Without one, kes2
    // run advances it into advanced.kes2, and args[1] is then pointed at that file.
    if (trail) {
      args.insert(args.end(), {"--trail", std::to_string(steps)});
      args.insert(args.end(), law.begin(), law.end());
    } else {
      const std::string advanced = dir.File("advanced.kes2");
      std::vector<std::string> run = {"run",   scene,   "--steps", std::to_string(steps),
                                      "--out", advanced};
      run.insert(run.end(), law.begin(), law.end());
      EXPECT_EQ(Kes2(run).status, 0);
      args[1] = advanced;
    }
    // The view options go last in both branches, so the picture is framed the same way as the
    // movie.
    args.insert(args.end(), view.begin(), view.end());
    const CommandResult r = Kes2(args);
    EXPECT_EQ(r.status, 0) << r.err;
    // RGB32 stores four bytes per pixel, which matches the decoded frame's row stride of width * 4
    // used by Psnr.
    return QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
  }
  // The frame and the picture each keep their own row stride, and the comparison covers the
  // picture's width and height.
  static double Psnr(const DecodedMovie& movie, std::size_t frame, const QImage& picture) {
    return PeakSignalToNoise(movie.frames.at(frame).data(), movie.width * 4, picture.constBits(),
                             static_cast<int>(picture.bytesPerLine()), picture.width(),
                             picture.height());
  }
  TempDir dir;
};

TEST_F(Kes2MovieTest, SquareSceneAsH264InMp4) {
  const std::string scene = Square();
  const std::string movie = dir.File("square.mp4");
  const CommandResult r =
      Kes2({"movie", scene, "--steps", "2000", "--every", "20", "--fps", "30", "--out", movie});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const DecodedMovie decoded = DecodeMovie(movie);
  EXPECT_EQ(decoded.codec, "h264");
  EXPECT_EQ(decoded.width, 604);
  EXPECT_EQ(decoded.height, 196);  // 195 and one black line
  EXPECT_EQ(decoded.rateNumerator, 30 * decoded.rateDenominator);
  // Frame 50 is step 1000 and frame 100 is step 2000, as the checks below rely on.
  ASSERT_EQ(decoded.frames.size(), 101u);  // step 0 and every 20th pass
  EXPECT_GT(Psnr(decoded, 0, RenderAfter(scene, 0, false)), CodecLossPsnr);
  const double at1000 = Psnr(decoded, 50, RenderAfter(scene, 1000, false));
  EXPECT_GT(at1000, CodecLossPsnr);
  // Frame 100 shows step 2000, so it must resemble the step 1000 render less than frame 50 does.
  // This rules out a movie that repeats one frame.
  EXPECT_LT(Psnr(decoded, 100, RenderAfter(scene, 1000, false)), at1000);
}

TEST_F(Kes2MovieTest, TrailsAndViewOptionsInVp9WebmAndAnUnevenLastStep) {
  Scene stored = RandomScene(4, 7);
  // The same scene is passed as both arguments of WriteSceneFile.
  WriteSceneFile(stored, stored, dir.File("seven.kes2"));
  const std::string scene = dir.File("seven.kes2");
  const std::vector<std::string> view = {"--width", "320", "--height", "240", "--teta",   "0.4",
                                         "--scale", "40",  "--scope",  "tao", "--numbers"};
  std::vector<std::string> args = {"movie",    scene,     "--steps",
                                   "250",      "--every", "100",
                                   "--trails", "--out",   dir.File("seven.webm")};
  args.insert(args.end(), view.begin(), view.end());
  const CommandResult r = Kes2(args);
  ASSERT_EQ(r.status, 0) << r.err;
  const DecodedMovie decoded = DecodeMovie(dir.File("seven.webm"));
  EXPECT_EQ(decoded.codec, "vp9");
  EXPECT_EQ(decoded.width, 320);
  EXPECT_EQ(decoded.height, 240);
  EXPECT_EQ(decoded.rateNumerator, 25 * decoded.rateDenominator);  // the default rate
  ASSERT_EQ(decoded.frames.size(), 4u);  // steps 0, 100, 200 and the last, 250
  // Frame 1 is step 100. With trail set, the reference is drawn by render --trail, so its path
  // matches the one the --trails movie drew.
  EXPECT_GT(Psnr(decoded, 1, RenderAfter(scene, 100, true, view)), CodecLossPsnr);
  EXPECT_GT(Psnr(decoded, 3, RenderAfter(scene, 250, true, view)), CodecLossPsnr);
}

// Taon 1 flies at taon 2 under PES with every term off: it reaches it after 39 passes, and
// the 40th divides 0 by 0.
TEST_F(Kes2MovieTest, AFaultingRunsMovieEndsAtTheLastCompletePassAndSaysSo) {
  Scene scene;
  SetAllParameters(scene, 1);
  // The gap of 9.75 between the taons, covered at 0.25 per pass at unit speed, gives the 39 passes
  // in the comment above.
  scene.dt = 0.25L;
  PlaceTaon(scene, 1, -4.875L, 0, 0, 1, 0, 0);
  PlaceTaon(scene, 2, 4.875L, 0, 0);
  WriteSceneFile(scene, scene, dir.File("collide.kes2"));
  const std::vector<std::string> law = {"--formula", "PES", "--t1-off", "--t2-off", "--t3-off"};
  const std::vector<std::string> view = {"--scale", "30"};
  std::vector<std::string> args = {
      "movie", dir.File("collide.kes2"), "--steps", "100", "--every", "10",
      "--out", dir.File("collide.mp4")};
  args.insert(args.end(), law.begin(), law.end());
  args.insert(args.end(), view.begin(), view.end());
  const CommandResult r = Kes2(args);
  // Status 3 is how kes2 reports a fault in the run, as against 2 for a bad request and 1 for a
  // failed write.
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(
      r.err.find("Invalid floating point operation at step 40, taon 1; the movie ends at step 39"),
      std::string::npos)
      << r.err;
  const DecodedMovie decoded = DecodeMovie(dir.File("collide.mp4"));
  ASSERT_EQ(decoded.frames.size(), 5u);  // steps 0, 10, 20, 30 and 39
  // Trail is false here, so the reference comes from kes2 run with the same law options stopped at
  // step 39, then rendered at --scale 30.
  EXPECT_GT(Psnr(decoded, 4, RenderAfter(dir.File("collide.kes2"), 39, false, view, law)),
            CodecLossPsnr);
}

TEST_F(Kes2MovieTest, RequestsThatCannotBeMetWriteNothing) {
  const std::string scene = Square();
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  const std::string missing = dir.File("no/such/folder/m.mp4");
  // Every case is refused with status 2 before any work, except the missing folder, which fails at
  // writing with status 1.
  const std::vector<Case> table = {
      {{"movie", scene, "--steps", "10", "--out", dir.File("m.avi")}, 2, ".mp4 (H.264) or .webm"},
      {{"movie", scene, "--out", dir.File("m.mp4")}, 2, "--steps"},
      {{"movie", scene, "--steps", "10", "--fps", "0", "--out", dir.File("m.mp4")}, 2, "--fps"},
      {{"movie", scene, "--steps", "10", "--every", "0", "--out", dir.File("m.mp4")}, 2, "--every"},
      {{"movie", dir.File("none.kes2"), "--steps", "10", "--out", dir.File("m.mp4")},
       2,
       "cannot read"},
      {{"movie", scene, "--steps", "10", "--out", missing}, 1, "cannot write"},
  };
  for (const Case& c : table) {
    const CommandResult r = Kes2(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.back() << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("m.mp4")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("m.avi")));
  // Only sq.kes2 may be left, so no partial movie or temporary file survives any of the refusals.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}),
            1);  // sq.kes2 alone
}

TEST_F(Kes2MovieTest, AnInterruptedMovieLeavesTheOlderFileAsItWas) {
  Scene stored = RandomScene(11, 60);
  WriteSceneFile(stored, stored, dir.File("sixty.kes2"));
  const std::string movie = dir.File("m.webm");
  // The file gets known content first, so the test can tell whether the interrupted run replaced
  // it.
  std::ofstream(movie) << "an older movie";
  const CommandResult r =
      RunCommand(KES2_PATH, {"movie", dir.File("sixty.kes2"), "--steps", "1000000", "--out", movie},
                 {"timeout", "--preserve-status", "-s", "INT", "3"});
  // 130 is 128 plus SIGINT's number, 2.
  EXPECT_EQ(r.status, 130) << r.err;
  EXPECT_NE(r.err.find("interrupted by SIGINT at step "), std::string::npos) << r.err;
  std::stringstream held;
  held << std::ifstream(movie).rdbuf();
  EXPECT_EQ(held.str(), "an older movie");
  // The two entries are sixty.kes2 and m.webm, so no temporary file of the interrupted movie
  // remains.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

}  // namespace
