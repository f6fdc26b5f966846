#ifndef TESTS_KRYL_FUZZ_H
#define TESTS_KRYL_FUZZ_H

#include <cstddef>
#include <cstdint>

// The largest input worth fuzzing: far beyond any real protocol's section.
constexpr size_t KrylFuzzMaxInput = 64 * 1024;

// Loads arbitrary bytes as a protocol file, runs every walk and value reader over the
// protocols found, edits, writes and reloads; aborts when an invariant breaks.
int fuzzKrylDocument(const uint8_t* data, size_t size);

#endif
