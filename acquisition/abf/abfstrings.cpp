/*
 * Keeps the ABF strings block in one fixed buffer. clear() writes the "SSCH" header, and put()
 * appends zero-terminated strings after the 44-byte header. block() writes the string count,
 * longest length and string byte total into the header before returning the buffer, so call it
 * after the last put().
 */
#include "abfstrings.h"

#include "abfbytes.h"

#include <QtGlobal>
#include <cstring>

namespace {
constexpr std::size_t CountOffset = 8, LongestOffset = 12, BytesOffset = 16;
}

AbfStrings::AbfStrings() {
    clear();
}

void AbfStrings::clear() {
    block_.fill(0);
    std::memcpy(block_.data(), "SSCH", 4);
    abfbytes::putU32(block_.data(), 4, 1);  // version
    totalLength_ = int(abf::StringsHeaderSize);
    longest_ = 0;
    count_ = 0;
}

int AbfStrings::put(const char* text) {
    const int length = int(std::strlen(text));
    // The check counts the terminator: at totalLength_ 500, an 11-character string ends exactly at
    // byte 512 and fits, while a 12-character one is refused.
    if (totalLength_ + length + 1 > int(block_.size())) {
        qWarning("ABF strings block full: \"%s\" not stored", text);
        return 0;
    }
    std::memcpy(block_.data() + totalLength_, text, std::size_t(length) + 1);
    totalLength_ += length + 1;
    longest_ = qMax(longest_, length);
    return ++count_;
}

const uint8_t* AbfStrings::block() {
    abfbytes::putU32(block_.data(), CountOffset, uint32_t(count_));
    abfbytes::putU32(block_.data(), LongestOffset, uint32_t(longest_));
    // The stored byte count covers the strings and their terminators only, not the 44 header
    // bytes.
    abfbytes::putU32(block_.data(), BytesOffset, uint32_t(totalLength_) - uint32_t(abf::StringsHeaderSize));
    return block_.data();
}
