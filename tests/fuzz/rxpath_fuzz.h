#ifndef TESTS_RXPATH_FUZZ_H
#define TESTS_RXPATH_FUZZ_H

#include <cstddef>
#include <cstdint>

// Longest input the target reads; the rest of a longer one is ignored.
constexpr size_t RxPathFuzzMaxInput = 65536;

// Feeds an arbitrary byte stream through the receive parser and the decoder. The first
// three bytes choose the channel counts, the chunk size of the reads, and where in the
// rings the stream starts and how full they are (byte 2: bits 0-5 how far before the
// rings' ends, bit 6 rings nearly full, bit 7 decode only at the end).
int fuzzReceivePath(const uint8_t* data, size_t size);

#endif
