#ifndef DATACHUNK_H
#define DATACHUNK_H

#include <cstdint>

// One chunk descriptor of the sample rings: a block of whole sample frames of one (item,
// repetition, sweep) of a protocol, or that protocol's end marker. The first sample is an
// absolute position (it never wraps), so a reader can tell whether the samples are still
// in the ring.
struct DataChunk_t {
    uint16_t protocolId = 0;
    uint16_t itemIdx = 0;
    uint16_t repsIdx = 0;
    uint16_t sweepIdx = 0;
    uint64_t firstSample = 0;
    uint16_t samplesNum = 0;
};

// samplesNum of an end marker; only its protocol id means anything else.
constexpr uint16_t EndMarkerSamplesNum = 0xFFFF;

#endif
