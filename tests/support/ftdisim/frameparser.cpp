/*
 * Splits a byte stream that arrives in pieces into frames whose header and payload CRCs both
 * check. Bytes that do not yet make up a whole frame stay in `pending` for the next feed().
 */
#include "frameparser.h"

#include "crc16ccitt.h"

namespace ftdisim {

using namespace dvkCommLib;

// Reads a little-endian 16-bit word: the byte at `at` is the low half.
static uint16_t wordAt(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

void FrameParser::feed(const uint8_t* bytes, size_t count, const std::function<void(const ParsedFrame&)>& onFrame) {
    pending.insert(pending.end(), bytes, bytes + count);
    size_t at = 0;
    // A sync pair needs two bytes, so a single trailing byte waits for the next feed.
    while (pending.size() - at >= 2) {
        if (pending[at] != framing.sync0 || pending[at + 1] != framing.sync1) {
            at++;
            continue;
        }
        // An incomplete header is kept from its sync bytes on, so the next feed can finish it.
        if (pending.size() - at < FrameHeaderBytes) {
            break;
        }
        // The header CRC skips the two sync bytes. It is stored right after the id, type and
        // length words.
        uint16_t headerCrc = crc16Ccitt(pending.data() + at + 2, FrameCrcCoveredHeaderBytes, framing.crcSeed);
        if (headerCrc != wordAt(pending, at + 8)) {
            rejected++;
            at += 2;
            continue;
        }
        size_t words = wordAt(pending, at + 6);
        size_t frameBytes = FrameOverheadBytes + 2 * words;
        if (pending.size() - at < frameBytes) {
            break;
        }
        // The payload CRC is seeded with the header CRC, so it also fails when a payload is moved
        // onto another header.
        uint16_t payloadCrc = crc16Ccitt(pending.data() + at + FrameHeaderBytes, 2 * words, headerCrc);
        if (payloadCrc != wordAt(pending, at + FrameHeaderBytes + 2 * words)) {
            rejected++;
            at += 2;
            continue;
        }
        ParsedFrame frame;
        frame.id = wordAt(pending, at + 2);
        frame.type = wordAt(pending, at + 4);
        frame.payload.resize(words);
        for (size_t i = 0; i < words; i++) {
            frame.payload[i] = wordAt(pending, at + FrameHeaderBytes + 2 * i);
        }
        onFrame(frame);
        at += frameBytes;
    }
    // Only bytes before `at` go: skipped noise, rejected sync pairs and delivered frames.
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(at));
}

} // namespace ftdisim
