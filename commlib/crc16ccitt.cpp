#include "crc16ccitt.h"

#include <cstring>

namespace dvkCommLib {

namespace {

constexpr int Slices = 8;
using SliceTables = std::array<std::array<uint16_t, 256>, Slices>;

// constexpr, so the tables are ready before any other static initialiser runs.
constexpr std::array<uint16_t, 256> buildTable() {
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

// Entry i of table k is the register after shifting byte i followed by k zero bytes, so
// eight input bytes fold into the register with one look-up each, independent of one another.
constexpr SliceTables buildSliceTables() {
    SliceTables tables{};
    tables[0] = buildTable();
    for (int k = 1; k < Slices; k++) {
        for (unsigned i = 0; i < 256; i++) {
            const uint16_t c = tables[k - 1][i];
            tables[k][i] = static_cast<uint16_t>((c << 8) ^ tables[0][(c >> 8) & 0xFF]);
        }
    }
    return tables;
}

constexpr SliceTables sliceTables = buildSliceTables();

} // namespace

constexpr std::array<uint16_t, 256> crc16CcittTable = sliceTables[0];

uint16_t crc16Ccitt(const uint8_t* bytes, size_t count, uint16_t seed) {
    const SliceTables& t = sliceTables;
    uint32_t crc = seed;
    size_t i = 0;
    for (; i + Slices <= count; i += Slices) {
        uint8_t b[Slices];
        std::memcpy(b, bytes + i, Slices);
        // The register only meets the first two bytes; the other six shift in as zeros.
        const unsigned b0 = b[0] ^ (crc >> 8);
        const unsigned b1 = b[1] ^ (crc & 0xFF);
        crc = t[7][b0] ^ t[6][b1] ^ t[5][b[2]] ^ t[4][b[3]] ^ t[3][b[4]] ^ t[2][b[5]] ^ t[1][b[6]] ^ t[0][b[7]];
    }
    for (; i < count; i++) {
        crc = crc16CcittByte(static_cast<uint16_t>(crc), bytes[i]);
    }
    return static_cast<uint16_t>(crc);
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
