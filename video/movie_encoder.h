#pragma once
// Encodes frames into a movie held in memory: H.264 (libx264) in MP4 or VP9 (libvpx) in
// WebM, at a fixed number of frames per second, in 4:2:0 colour as common players expect.
// Errors of the libraries are raised as MovieError with their message, never printed.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "video/movie_format.h"

class MovieError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The libraries could not have the memory they needed.
class MovieMemoryError : public MovieError {
 public:
  using MovieError::MovieError;
};

struct MovieShape {
  MovieFormat format = MovieFormat::Mp4H264;
  int width = 0, height = 0;  // even
  int framesPerSecond = 25;
  // For a pipe: an MP4 in fragments, each playable as it arrives, with no index at the
  // end that a reader of a stream could not go back for (WebM needs none).
  bool stream = false;
};

// The name of the encoder a format uses ("libx264", "libvpx-vp9"), or the library's
// default for the codec when that one is missing.
std::string MovieEncoderName(MovieFormat format);

class MovieEncoder {
 public:
  explicit MovieEncoder(const MovieShape& shape);
  ~MovieEncoder();
  MovieEncoder(const MovieEncoder&) = delete;
  MovieEncoder& operator=(const MovieEncoder&) = delete;

  // A frame of width x height pixels of 4 bytes in the order blue, green, red, unused (the
  // 32-bit RGB of a little-endian machine), rows `stride` bytes apart.
  void AddFrame(const std::uint8_t* pixels, int stride);
  std::int64_t FramesAdded() const { return frames_; }
  // Encodes what the encoder still holds and closes the container; returns the file's bytes.
  const std::vector<std::uint8_t>& Finish();

 private:
  struct Parts;
  void Drain(bool flushing, class LibraryMessages& said);

  MovieShape shape_;
  std::unique_ptr<Parts> parts_;
  std::int64_t frames_ = 0;
};
