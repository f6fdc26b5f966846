#ifndef ABFSTRINGS_H
#define ABFSTRINGS_H

#include "abfstructures.h"

#include <array>
#include <cstdint>

// The strings block: a 44-byte "SSCH" header followed by zero-terminated strings, addressed
// by their 1-based order. The block never grows past its 512 bytes.
class AbfStrings {
public:
    AbfStrings();

    void clear();
    // Index of the string put (1 for the first), or 0 when it does not fit; then nothing changes.
    int put(const char* text);

    int count() const { return count_; }
    int totalLength() const { return totalLength_; }
    int longest() const { return longest_; }
    // The whole block with its header brought up to date.
    const uint8_t* block();

private:
    std::array<uint8_t, abf::StringsBlockSize> block_;
    int totalLength_;
    int longest_;
    int count_;
};

#endif
