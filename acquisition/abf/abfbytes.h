#ifndef ABFBYTES_H
#define ABFBYTES_H

#include <cstddef>
#include <cstdint>
#include <cstring>

// Little-endian field stores into the byte images of the file's structures. Whatever the
// host, the bytes on disk are the same, and no C struct layout is ever copied.
namespace abfbytes {

inline void putU16(uint8_t* b, std::size_t off, uint16_t v) {
    b[off] = uint8_t(v);
    b[off + 1] = uint8_t(v >> 8);
}
inline void putU32(uint8_t* b, std::size_t off, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[off + i] = uint8_t(v >> (8 * i));
    }
}
inline void putU64(uint8_t* b, std::size_t off, uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        b[off + i] = uint8_t(v >> (8 * i));
    }
}
inline void putI16(uint8_t* b, std::size_t off, int16_t v) { putU16(b, off, uint16_t(v)); }
inline void putI32(uint8_t* b, std::size_t off, int32_t v) { putU32(b, off, uint32_t(v)); }
inline void putI64(uint8_t* b, std::size_t off, int64_t v) { putU64(b, off, uint64_t(v)); }
inline void putF32(uint8_t* b, std::size_t off, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    putU32(b, off, bits);
}
// Copies at most `room` bytes of a zero-terminated text; the rest of the field is untouched.
inline void putText(uint8_t* b, std::size_t off, const char* text, std::size_t room) {
    for (std::size_t i = 0; i < room && text[i] != '\0'; ++i) {
        b[off + i] = uint8_t(text[i]);
    }
}

inline int32_t getI32(const uint8_t* b, std::size_t off) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= uint32_t(b[off + i]) << (8 * i);
    }
    return int32_t(v);
}

enum class FieldType_t { I16, U16, I32, U32, F32 };

// One non-zero default of a structure: where, how wide, what value.
struct FieldDefault_t {
    uint16_t offset;
    FieldType_t type;
    double value;
};

template <std::size_t N>
void applyDefaults(uint8_t* b, const FieldDefault_t (&table)[N]) {
    for (const FieldDefault_t& f : table) {
        switch (f.type) {
        case FieldType_t::I16: putI16(b, f.offset, int16_t(f.value)); break;
        case FieldType_t::U16: putU16(b, f.offset, uint16_t(f.value)); break;
        case FieldType_t::I32: putI32(b, f.offset, int32_t(f.value)); break;
        case FieldType_t::U32: putU32(b, f.offset, uint32_t(f.value)); break;
        case FieldType_t::F32: putF32(b, f.offset, float(f.value)); break;
        }
    }
}

} // namespace abfbytes

#endif
