/*
 * Computes CRC-32C one byte at a time from a 256-entry table built at compile time. Each entry is
 * its index shifted eight times through the reflected polynomial.
 */
#include "run_archive/crc32c.h"

#include <array>

namespace {

constexpr std::uint32_t Polynomial = 0x82F63B78u;

constexpr std::array<std::uint32_t, 256> MakeTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? (c >> 1) ^ Polynomial : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> Table = MakeTable();

}  // namespace

std::uint32_t Crc32c(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) crc = Table[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
  // Because the register starts at all ones and the result is xored with all ones, an empty input
  // gives 0.
  return crc ^ 0xFFFFFFFFu;
}
