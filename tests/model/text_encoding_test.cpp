#include "model/text_encoding.h"

#include <gtest/gtest.h>

#include "model/commentary_file.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(TextEncoding, StrictUtf8) {
  const std::pair<const char*, bool> table[] = {
      {"plain", true},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true},  // 2, 3 and 4 bytes
      {"\xF4\x8F\xBF\xBF", true},                           // U+10FFFF
      {"\xEF\xBF\xBE", true},                               // a noncharacter is still text
      {"\xF4\x90\x80\x80", false},                          // above U+10FFFF
      {"\xC0\x80", false},                                  // overlong
      {"\xE0\x80\x80", false},
      {"\xF0\x80\x80\x80", false},
      {"\xED\xA0\x80", false},  // a surrogate
      {"\xE2\x82", false},      // cut short
      {"\x80", false},          // a continuation alone
      {"\xF5\x80\x80\x80", false},
      {"caf\xE9", false},  // Windows-1252
  };
  for (const auto& [bytes, valid] : table) EXPECT_EQ(IsValidUtf8(bytes), valid) << bytes;
}

// Every byte but the line ends, read as Latin-1 and written back, is the same byte.
TEST(TextEncoding, Latin1TextIsWrittenBackInItsOwnBytes) {
  std::string all;
  for (int c = 0; c < 256; ++c)
    if (c != '\r' && c != '\n') all += static_cast<char>(c);
  const std::vector<std::vector<std::string>> files = {
      {all},
      {"Caf\xE9 na\xEFve", "\xA0nbsp"},    // Windows-1252
      {"\xCF\xF0\xE8\xE2\xE5\xF2", "ok"},  // Windows-1251
      {"valid \xC3\xA9 beside invalid \xE9"},
  };
  for (const auto& lines : files) {
    ASSERT_EQ(EncodingOf(lines), TextEncoding::Latin1);
    const auto text = DecodeLines(lines, TextEncoding::Latin1);
    for (const auto& line : text) EXPECT_TRUE(IsValidUtf8(line));
    EXPECT_EQ(EncodeLines(text, TextEncoding::Latin1), lines);
  }
}

// Text that Latin-1 cannot hold back, or that would read back as UTF-8, goes out as UTF-8;
// either way reading the file gives the text again.
TEST(TextEncoding, EditedTextReadsBackAsTyped) {
  const std::pair<std::vector<std::string>, std::vector<std::string>> table[] = {
      // typed a character beyond Latin-1 into a Latin-1 text
      {{"caf\xC3\xA9", "\xE2\x82\xAC 5"}, {"caf\xC3\xA9", "\xE2\x82\xAC 5"}},
      // the one invalid byte deleted: "\xC3\xA9" would read back as one character
      {{"\xC3\x83\xC2\xA9"}, {"\xC3\x83\xC2\xA9"}},
      // still invalid: Latin-1
      {{"\xC3\xA9\xC3\xA9"}, {"\xE9\xE9"}},
      {{"ascii only"}, {"ascii only"}},
  };
  for (const auto& [text, bytes] : table) {
    const auto written = EncodeLines(text, TextEncoding::Latin1);
    EXPECT_EQ(written, bytes);
    EXPECT_EQ(DecodeLines(written, EncodingOf(written)), text);
  }
  const std::vector<std::string> utf8 = {"caf\xC3\xA9"};
  EXPECT_EQ(EncodeLines(utf8, TextEncoding::Utf8), utf8);
}

TEST(TextEncoding, CommentaryFileRoundTripsItsBytes) {
  TempDir dir;
  const std::string file = dir.File("orbit..txt");
  const std::pair<std::string, TextEncoding> table[] = {
      {"Caf\xE9\r\n\xCF\xF0\xE8\r\n", TextEncoding::Latin1},
      {"caf\xC3\xA9\r\n\xE2\x82\xAC\r\n", TextEncoding::Utf8},
  };
  for (const auto& [bytes, encoding] : table) {
    WriteBytes(file, bytes);
    CommentaryText text;
    ASSERT_EQ(ReadCommentary(file, text), 0);
    EXPECT_EQ(text.encoding, encoding);
    EXPECT_EQ(text.lines.size(), 2u);
    WriteCommentary(file, text);
    EXPECT_EQ(ReadBytes(file), bytes);
  }
}

}  // namespace
