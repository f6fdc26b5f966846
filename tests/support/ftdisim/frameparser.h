#ifndef FTDISIM_FRAMEPARSER_H
#define FTDISIM_FRAMEPARSER_H

#include <cstdint>
#include <functional>
#include <vector>

#include "wireframe.h"

namespace ftdisim {

struct ParsedFrame {
    uint16_t id = 0;
    uint16_t type = 0;
    std::vector<uint16_t> payload;
};

// Finds whole frames with valid CRCs in a byte stream that arrives in pieces.
// A frame whose header or payload CRC fails is counted and the search goes on
// after its sync bytes. For simulated peers, not for the library's hot path.
class FrameParser {
public:
    explicit FrameParser(const dvkCommLib::FramingConstants_t& framing) : framing(framing) {}

    void feed(const uint8_t* bytes, size_t count, const std::function<void(const ParsedFrame&)>& onFrame);
    uint64_t rejectedFrames() const { return rejected; }

private:
    dvkCommLib::FramingConstants_t framing;
    std::vector<uint8_t> pending;
    uint64_t rejected = 0;
};

} // namespace ftdisim

#endif
