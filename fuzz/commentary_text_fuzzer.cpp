// Any bytes as a commentary file: the lines read hold no line break, writing them gives
// CR LF after every line and no byte-order mark, and reading that back gives the same lines.
// Read as text (UTF-8 or Latin-1) and written back, the file holds the same bytes again.

#include <string_view>

#include "fuzz/fuzz_support.h"
#include "model/commentary_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string file = ScratchFile("scene..txt");
  PutFile(file, data, size);

  std::vector<std::string> lines{"No Comment"};
  FUZZ_CHECK(ReadCommentaryFile(file, lines) == 0, "an existing commentary did not open");
  std::size_t textBytes = 0;
  for (const auto& line : lines) {
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos, "a line holds a line break");
    textBytes += line.size();
  }
  FUZZ_CHECK(textBytes <= size, "more text than bytes");

  WriteCommentaryFile(file, lines);
  const std::string written = GetFile(file);
  FUZZ_CHECK(!std::string_view(written).starts_with("\xEF\xBB\xBF"),
             "a byte-order mark was written");
  std::size_t crlf = 0;
  for (std::size_t at = 0; (at = written.find("\r\n", at)) != std::string::npos; at += 2) ++crlf;
  FUZZ_CHECK(crlf == lines.size() && (lines.empty() || written.ends_with("\r\n")),
             "not CR LF after every line");

  std::vector<std::string> again;
  FUZZ_CHECK(ReadCommentaryFile(file, again) == 0, "the written commentary did not open");
  FUZZ_CHECK(again == lines, "the written commentary reads back differently");

  CommentaryText text;
  FUZZ_CHECK(ReadCommentary(file, text) == 0, "the written commentary did not open as text");
  for (const auto& line : text.lines) FUZZ_CHECK(IsValidUtf8(line), "decoded text is no UTF-8");
  WriteCommentary(file, text);
  FUZZ_CHECK(GetFile(file) == written, "the text was not written back in its own bytes");
  return 0;
}
