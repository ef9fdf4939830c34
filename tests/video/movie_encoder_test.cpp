// The encoder: a movie decoded with the same libraries has the frames, size and rate it
// was made with, in the codec and container its name asks for, within the codec's loss.

#include "video/movie_encoder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"
#include "tests/video/movie_reader.h"

namespace {

// Both sides are even, as the encoder needs: the size test below shows a width of 95 is refused.
constexpr int Width = 96, Height = 64;

// Black with a lime and a red square that move by frame, and a white line: the kind of
// picture a scene gives.
std::vector<std::uint8_t> TestFrame(int n) {
  // Four bytes a pixel, all zero at first, so the background is black and each pixel's fourth byte
  // stays zero.
  std::vector<std::uint8_t> pixels(Width * Height * 4, 0);
  auto put = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::uint8_t* p = &pixels[static_cast<std::size_t>((y * Width + x) * 4)];
    // Blue, green, red in that order, the layout the reader returns, so decoded and drawn frames
    // compare byte for byte.
    p[0] = b, p[1] = g, p[2] = r;
  };
  // An 8 by 8 lime square in rows 10 to 17 that moves 2 pixels right each frame; at frame 29 it
  // covers columns 62 to 69.
  for (int y = 10; y < 18; ++y)
    for (int x = 4 + 2 * n; x < 12 + 2 * n; ++x) put(x % Width, y, 0, 255, 0);
  // A 6 by 6 red square in rows 40 to 45 that moves 1 pixel left each frame, from columns 60 to 65
  // down to 31 to 36 at frame 29; adding Width keeps the modulo's operand from going negative.
  for (int y = 40; y < 46; ++y)
    for (int x = 60 - n; x < 66 - n; ++x) put((x + Width) % Width, y, 255, 0, 0);
  for (int x = 0; x < Width; ++x) put(x, 30, 255, 255, 255);
  return pixels;
}

// One row of the format table: what to encode, the file name to write, and the codec name and
// container-name part that decoding must report.
struct FormatCase {
  const char* name;
  MovieFormat format;
  const char* file;
  const char* codec;
  const char* container;
};

void PrintTo(const FormatCase& c, std::ostream* out) {
  *out << c.name;
}

class MovieEncoderTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(MovieEncoderTest, DecodedMovieHasItsFramesSizeAndRate) {
  const FormatCase& c = GetParam();
  constexpr int Frames = 30, Rate = 12;
  MovieEncoder encoder(MovieShape{c.format, Width, Height, Rate});
  for (int n = 0; n < Frames; ++n) encoder.AddFrame(TestFrame(n).data(), Width * 4);
  // The bytes belong to the encoder, which lives to the end of the test, past the write below.
  const std::vector<std::uint8_t>& bytes = encoder.Finish();
  TempDir dir;
  const std::string file = dir.File(c.file);
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // DecodeMovie opens the file.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));

  const DecodedMovie movie = DecodeMovie(file);
  EXPECT_EQ(movie.codec, c.codec);
  // The demuxer reports a comma-separated list of names, so only a part is looked for.
  EXPECT_NE(movie.container.find(c.container), std::string::npos) << movie.container;
  EXPECT_EQ(movie.width, Width);
  EXPECT_EQ(movie.height, Height);
  // Compares the rate as a fraction: 12/1 and 24/2 both pass.
  EXPECT_EQ(movie.rateNumerator, Rate * movie.rateDenominator);
  ASSERT_EQ(movie.frames.size(), static_cast<std::size_t>(Frames));
  for (int n = 0; n < Frames; ++n) {
    const double psnr = PeakSignalToNoise(movie.frames[n].data(), Width * 4, TestFrame(n).data(),
                                          Width * 4, Width, Height);
    EXPECT_GT(psnr, 35) << "frame " << n;
  }
  // Frames in their order: frame 20 is nearer its own picture than frame 5's.
  EXPECT_LT(PeakSignalToNoise(movie.frames[20].data(), Width * 4, TestFrame(5).data(), Width * 4,
                              Width, Height),
            30);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, MovieEncoderTest,
    ::testing::Values(FormatCase{"H264InMp4", MovieFormat::Mp4H264, "m.mp4", "h264", "mp4"},
                      FormatCase{"Vp9InWebm", MovieFormat::WebmVp9, "m.webm", "vp9", "webm"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MovieEncoder, UsesTheLibrariesOwnEncodersAndRefusesOddSizes) {
  EXPECT_EQ(MovieEncoderName(MovieFormat::Mp4H264), "libx264");
  EXPECT_EQ(MovieEncoderName(MovieFormat::WebmVp9), "libvpx-vp9");
  EXPECT_THROW(MovieEncoder(MovieShape{MovieFormat::Mp4H264, 95, 64, 25}), MovieError);
  EXPECT_THROW(MovieEncoder(MovieShape{MovieFormat::WebmVp9, 96, 0, 25}), MovieError);
}

TEST(MovieFormat, ComesFromTheNamesEnding) {
  EXPECT_EQ(MovieFormatForName("run.mp4"), MovieFormat::Mp4H264);
  EXPECT_EQ(MovieFormatForName("/a/b/RUN.MP4"), MovieFormat::Mp4H264);
  EXPECT_EQ(MovieFormatForName("run.webm"), MovieFormat::WebmVp9);
  EXPECT_EQ(MovieFormatForName("run.avi"), std::nullopt);
  EXPECT_EQ(MovieFormatForName("mp4"), std::nullopt);
  EXPECT_EQ(EvenSide(195), 196);
  EXPECT_EQ(EvenSide(604), 604);
}

}  // namespace
