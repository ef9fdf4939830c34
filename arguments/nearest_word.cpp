#include "arguments/nearest_word.h"

#include <algorithm>

namespace {

// Edits between a and b, two swapped neighbours counting as one.
std::size_t Edits(const std::string& a, const std::string& b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::string NearestWord(const std::string& typed, const std::vector<std::string>& words) {
  // Dashes are not letters of a word: "--ru" is as near "run" as "ru" is.
  const auto bare = [](const std::string& word) {
    return word.substr(std::min(word.find_first_not_of('-'), word.size()));
  };
  const std::size_t allowed = bare(typed).size() <= 4 ? 1 : 2;
  std::string best;
  std::size_t bestEdits = allowed + 1;
  for (const auto& word : words) {
    const std::size_t edits = Edits(bare(typed), bare(word));
    if (edits < bestEdits) {
      best = word;
      bestEdits = edits;
    }
  }
  return best;
}
