#include "crc16ccitt.h"

namespace dvkCommLib {

// constexpr, so the table is ready before any other static initialiser runs.
static constexpr std::array<uint16_t, 256> buildTable() {
    std::array<uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; i++) {
        uint16_t crc = static_cast<uint16_t>(i << 8);
        for (int bit = 0; bit < 8; bit++) {
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
        }
        table[i] = crc;
    }
    return table;
}

constexpr std::array<uint16_t, 256> crc16CcittTable = buildTable();

// Second table for two bytes per step: entry i is the register after shifting
// i (as the high byte) followed by a zero byte.
static constexpr std::array<uint16_t, 256> buildTable2(const std::array<uint16_t, 256>& t1) {
    std::array<uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; i++) {
        uint16_t c = t1[i];
        table[i] = static_cast<uint16_t>((c << 8) ^ t1[(c >> 8) & 0xFF]);
    }
    return table;
}

static constexpr std::array<uint16_t, 256> crcTable2 = buildTable2(buildTable());

uint16_t crc16Ccitt(const uint8_t* bytes, size_t count, uint16_t seed) {
    uint16_t crc = seed;
    size_t i = 0;
    for (; i + 1 < count; i += 2) {
        // Both input bytes fold into the register at once; equal to two byte steps.
        unsigned hi = ((crc >> 8) ^ bytes[i]) & 0xFF;
        unsigned lo = ((crc & 0xFF) ^ bytes[i + 1]) & 0xFF;
        crc = static_cast<uint16_t>(crcTable2[hi] ^ crc16CcittTable[lo]);
    }
    if (i < count) {
        crc = crc16CcittByte(crc, bytes[i]);
    }
    return crc;
}

uint16_t crc16CcittRing(const uint8_t* ring, uint32_t ringSize, uint32_t start, uint32_t count, uint16_t seed) {
    const uint32_t mask = ringSize - 1;
    uint32_t pos = start & mask;
    uint32_t firstRun = ringSize - pos;
    if (count <= firstRun) {
        return crc16Ccitt(ring + pos, count, seed);
    }
    uint16_t crc = crc16Ccitt(ring + pos, firstRun, seed);
    return crc16Ccitt(ring, count - firstRun, crc);
}

} // namespace dvkCommLib
