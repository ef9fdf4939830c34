#pragma once
// The movie formats kes2 writes, chosen by the ending of the file name.

#include <optional>
#include <string>

enum class MovieFormat {
  Mp4H264,  // ".mp4": H.264 in MP4, which every common player shows
  WebmVp9,  // ".webm": VP9 in WebM, for web pages
};

// The format for a file name ending in .mp4 or .webm (any case); empty otherwise.
std::optional<MovieFormat> MovieFormatForName(const std::string& fileName);

// The encoders' 4:2:0 colour planes need even sizes: a side is rounded up to the next even
// number, the added line staying black.
inline int EvenSide(int side) {
  return side + (side % 2);
}
