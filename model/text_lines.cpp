/*
 * Line handling for text read from files and written back. Byte-order marks are stripped before
 * the text is split or its first line is taken. Lines are joined with CR LF after every line.
 */
#include "model/text_lines.h"

namespace {
constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";
}

std::string_view WithoutByteOrderMarks(std::string_view text) {
  // Every leading mark goes: one kept as text would be written at the start of a file.
  while (text.starts_with(Utf8ByteOrderMark)) text.remove_prefix(Utf8ByteOrderMark.size());
  return text;
}

std::vector<std::string> SplitLines(std::string_view text) {
  text = WithoutByteOrderMarks(text);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // CR LF is one break, while a lone CR or LF is a break on its own: "a\r\nb\n" gives a and b,
    // and "a\n\nb" gives a, an empty line and b.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Only text after the last break adds a line, so a trailing break adds no empty line.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

std::string FirstLine(std::string_view text) {
  // With no break, end is npos and the whole text is the first line.
  const auto end = text.find_first_of("\r\n");
  return std::string(text.substr(0, end));
}
