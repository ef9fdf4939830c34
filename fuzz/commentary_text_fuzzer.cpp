// Any bytes as a commentary file: the lines read hold no line break, writing them gives
// CR LF after every line and no byte-order mark, and reading that back gives the same lines.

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
  return 0;
}
