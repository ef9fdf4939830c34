#pragma once
// CRC-32C (Castagnoli, reflected polynomial 0x82F63B78, initial value and final xor
// 0xFFFFFFFF): the checksum of every record of a run archive. "123456789" gives 0xE3069283.

#include <cstddef>
#include <cstdint>

std::uint32_t Crc32c(const void* data, std::size_t size);
