#pragma once
// Decodes a movie file with FFmpeg's libraries, for tests: its size, frame rate, codec and
// every frame as 32-bit RGB (blue, green, red, unused bytes), and the picture-to-picture
// difference as a peak signal-to-noise ratio.

#include <cstdint>
#include <string>
#include <vector>

struct DecodedMovie {
  int width = 0, height = 0;
  int rateNumerator = 0, rateDenominator = 1;  // frames per second
  std::string codec;                           // "h264", "vp9"
  std::string container;  // the demuxer's names ("mov,mp4,...", "matroska,webm")
  std::vector<std::vector<std::uint8_t>> frames;  // width * height * 4 bytes each
};

// Throws std::runtime_error when the file cannot be decoded.
DecodedMovie DecodeMovie(const std::string& fileName);

// PSNR in dB over the red, green and blue of the top-left width x height pixels of two
// pictures of 4 bytes a pixel (rows strideA and strideB bytes apart); 99 when they agree.
double PeakSignalToNoise(const std::uint8_t* a, int strideA, const std::uint8_t* b, int strideB,
                         int width, int height);
