#ifndef DVKCOMMLIB_REGISTERPAIRS_H
#define DVKCOMMLIB_REGISTERPAIRS_H

#include <cstdint>
#include <vector>

namespace dvkCommLib {

// Rounds half away from zero. False when the result is not a finite value that
// fits 32 signed bits (the conversion would be undefined).
bool roundToCode(double value, int32_t& code);

// True when `code` survives truncation to 16 bits as a signed value.
inline bool fitsSigned16(int32_t code) {
    return code >= -32768 && code <= 32767;
}

// Appends one (address, value) pair of a register message.
inline void appendRegisterPair(std::vector<uint16_t>& payload, uint16_t address, uint16_t value) {
    payload.push_back(address);
    payload.push_back(value);
}

// A 32-bit quantity: low half to `address`, high half (arithmetic shift) to address + 1.
inline void appendRegister32(std::vector<uint16_t>& payload, uint16_t address, int32_t code) {
    appendRegisterPair(payload, address, static_cast<uint16_t>(code & 0xFFFF));
    appendRegisterPair(payload, static_cast<uint16_t>(address + 1), static_cast<uint16_t>((code >> 16) & 0xFFFF));
}

} // namespace dvkCommLib

#endif
