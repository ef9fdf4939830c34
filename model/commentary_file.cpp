/*
 * Maps a scene file name to its commentary's name, then reads and writes that commentary. Reading
 * splits the whole file into lines, and ReadCommentary also detects their encoding and decodes
 * them to UTF-8. Writing encodes the lines back in the remembered encoding, joins them with CR LF
 * and hands the bytes to the replacing write. A file that cannot be opened is returned as an error
 * number; write failures are raised.
 */
#include "model/commentary_file.h"

#include "model/atomic_file_write.h"
#include "model/file_reading.h"
#include "model/text_lines.h"

namespace {

bool IsUtf8Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Bytes taken by the last n characters of a UTF-8 text (bytes of invalid text count alone).
std::size_t BytesOfLastCharacters(const std::string& text, int n) {
  std::size_t at = text.size();
  // Each round steps back over at most three continuation bytes to a lead byte. For "ab\xC3\xA9"
  // and n 1, start goes from 3 to 2, and 0xC3 is a lead byte, so at becomes 2 and 2 bytes are
  // returned.
  for (int count = 0; count < n && at > 0; ++count) {
    std::size_t start = at - 1;
    while (start > 0 && at - start < 4 && IsUtf8Continuation(text[start])) --start;
    if (IsUtf8Continuation(text[start]) || static_cast<unsigned char>(text[start]) < 0xC0) {
      start = at - 1;  // not the lead byte of a sequence: one byte is one character
    }
    at = start;
  }
  return text.size() - at;
}

int CharacterCount(const std::string& text) {
  int count = 0;
  for (char c : text)
    if (!IsUtf8Continuation(c)) ++count;
  return count;
}

}  // namespace

std::string CommentaryFileName(const std::string& sceneFileName) {
  // A name of exactly four characters loses all of them, so "abcd" gives ".txt".
  if (CharacterCount(sceneFileName) <= 3) return sceneFileName + ".txt";
  const std::size_t drop = BytesOfLastCharacters(sceneFileName, 4);
  return sceneFileName.substr(0, sceneFileName.size() - drop) + ".txt";
}

int ReadCommentaryFile(const std::string& fileName, std::vector<std::string>& lines) {
  std::string bytes;
  // Returns before touching lines, so on failure the caller's vector keeps what it held.
  if (const int err = ReadWholeFile(fileName, bytes)) return err;
  lines = SplitLines(bytes);
  return 0;
}

void WriteCommentaryFile(const std::string& fileName, const std::vector<std::string>& lines,
                         const WriteFaults& faults) {
  WriteFileReplacing(fileName, JoinLinesCrLf(lines), faults);
}

int ReadCommentary(const std::string& fileName, CommentaryText& text) {
  std::vector<std::string> lines;
  if (const int err = ReadCommentaryFile(fileName, lines)) return err;
  // The encoding is detected on the raw lines and kept, so WriteCommentary can encode the text
  // back the same way.
  text.encoding = EncodingOf(lines);
  text.lines = DecodeLines(lines, text.encoding);
  return 0;
}

void WriteCommentary(const std::string& fileName, const CommentaryText& text,
                     const WriteFaults& faults) {
  WriteCommentaryFile(fileName, EncodeLines(text.lines, text.encoding), faults);
}
