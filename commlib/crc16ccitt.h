#ifndef DVKCOMMLIB_CRC16CCITT_H
#define DVKCOMMLIB_CRC16CCITT_H

#include <array>
#include <cstddef>
#include <cstdint>

namespace dvkCommLib {

// CRC-16/CCITT, polynomial 0x1021, MSB first, no final xor; the seed is the caller's.
extern const std::array<uint16_t, 256> crc16CcittTable;

inline uint16_t crc16CcittByte(uint16_t crc, uint8_t byte) {
    return static_cast<uint16_t>((crc << 8) ^ crc16CcittTable[((crc >> 8) ^ byte) & 0xFF]);
}

// Eight bytes per step (sliced tables); the same value as crc16CcittByte over every byte.
uint16_t crc16Ccitt(const uint8_t* bytes, size_t count, uint16_t seed);

// Same over a ring of `ringSize` bytes (a power of two), starting at `start`.
uint16_t crc16CcittRing(const uint8_t* ring, uint32_t ringSize, uint32_t start, uint32_t count, uint16_t seed);

} // namespace dvkCommLib

#endif
