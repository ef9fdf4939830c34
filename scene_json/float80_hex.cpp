/*
 * Converts bytes to and from hexadecimal text, two digits per byte with the high nibble first.
 */
#include "scene_json/float80_hex.h"

namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string HexDigits(const std::uint8_t* bytes, std::size_t count) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(2 * count);
  for (std::size_t n = 0; n < count; ++n) {
    text += Digits[bytes[n] >> 4];
    text += Digits[bytes[n] & 0xF];
  }
  return text;
}

std::optional<std::string> ReadHexDigits(std::string_view text, std::uint8_t* bytes,
                                         std::size_t count) {
  // The length and every digit are checked before any byte is written, so refused text leaves
  // bytes untouched.
  if (text.size() != 2 * count) {
    return "expected " + std::to_string(2 * count) + " hexadecimal digits, got " +
           std::to_string(text.size());
  }
  for (std::size_t n = 0; n < text.size(); ++n) {
    if (DigitValue(text[n]) < 0) {
      return "'" + std::string(1, text[n]) + "' at position " + std::to_string(n + 1) +
             " is not a hexadecimal digit";
    }
  }
  for (std::size_t n = 0; n < count; ++n) {
    bytes[n] =
        static_cast<std::uint8_t>(DigitValue(text[2 * n]) * 16 + DigitValue(text[2 * n + 1]));
  }
  return std::nullopt;
}
