#pragma once
// Bytes as hexadecimal digits, first byte first: the 10 bytes of an 80-bit value read
// as they lie in the scene file (1 is "0000000000000080FF3F").

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Two upper-case digits per byte.
std::string HexDigits(const std::uint8_t* bytes, std::size_t count);

// Reads exactly 2 * count digits of either case into bytes. Returns what is wrong with
// the text, or nothing when it was read.
std::optional<std::string> ReadHexDigits(std::string_view text, std::uint8_t* bytes,
                                         std::size_t count);
