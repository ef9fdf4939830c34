/*
 * Picks a movie format from the ending of a file name, compared in lower case, so "Clip.WebM"
 * gives WebmVp9 and "clip.avi" gives none.
 */
#include "video/movie_format.h"

#include <algorithm>
#include <cctype>

namespace {

bool EndsWith(std::string name, const std::string& ending) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Checked first, so that a name shorter than the ending, such as "mp4", never yields a wrapped
  // start offset.
  return name.size() >= ending.size() &&
         name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

}  // namespace

std::optional<MovieFormat> MovieFormatForName(const std::string& fileName) {
  if (EndsWith(fileName, ".mp4")) return MovieFormat::Mp4H264;
  if (EndsWith(fileName, ".webm")) return MovieFormat::WebmVp9;
  return std::nullopt;
}
