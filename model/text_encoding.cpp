#include "model/text_encoding.h"

#include <optional>

namespace {

unsigned char Byte(std::string_view text, std::size_t i) {
  return static_cast<unsigned char>(text[i]);
}

// The length of the UTF-8 sequence at text[i], or 0 when none starts there. The ranges of
// the second byte exclude overlong forms (E0, F0), surrogates (ED) and code points above
// U+10FFFF (F4).
std::size_t SequenceLength(std::string_view text, std::size_t i) {
  const unsigned char lead = Byte(text, i);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  if (Byte(text, i + 1) < low || Byte(text, i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if ((Byte(text, i + k) & 0xC0) != 0x80) return 0;
  return length;
}

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = Byte(bytes, i);
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else {
      text += static_cast<char>(0xC0 | (c >> 6));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return text;
}

// The Latin-1 bytes of valid UTF-8 text, or nothing when a character lies above U+00FF.
std::optional<std::string> Utf8ToLatin1(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = Byte(text, i);
    if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size()) {
      bytes += static_cast<char>(((c & 0x03) << 6) | (Byte(text, i + 1) & 0x3F));
      ++i;
    } else {
      return std::nullopt;
    }
  }
  return bytes;
}

bool AllAscii(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    for (char c : line)
      if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = SequenceLength(bytes, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

TextEncoding EncodingOf(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (!IsValidUtf8(line)) return TextEncoding::Latin1;
  return TextEncoding::Utf8;
}

std::vector<std::string> DecodeLines(const std::vector<std::string>& lines, TextEncoding encoding) {
  if (encoding == TextEncoding::Utf8) return lines;
  std::vector<std::string> text;
  text.reserve(lines.size());
  for (const std::string& line : lines) text.push_back(Latin1ToUtf8(line));
  return text;
}

std::vector<std::string> EncodeLines(const std::vector<std::string>& utf8Lines,
                                     TextEncoding encoding) {
  if (encoding == TextEncoding::Utf8) return utf8Lines;
  std::vector<std::string> bytes;
  bytes.reserve(utf8Lines.size());
  for (const std::string& line : utf8Lines) {
    std::optional<std::string> latin1 = Utf8ToLatin1(line);
    if (!latin1) return utf8Lines;  // a character typed that Latin-1 has not
    bytes.push_back(std::move(*latin1));
  }
  // Bytes that happen to form UTF-8 would be read back as other characters.
  if (EncodingOf(bytes) == TextEncoding::Utf8 && !AllAscii(bytes)) return utf8Lines;
  return bytes;
}
