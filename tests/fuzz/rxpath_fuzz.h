#ifndef TESTS_RXPATH_FUZZ_H
#define TESTS_RXPATH_FUZZ_H

#include <cstddef>
#include <cstdint>

// Feeds an arbitrary byte stream, in chunks the input chooses, through the
// receive parser and the decoder.
int fuzzReceivePath(const uint8_t* data, size_t size);

#endif
