#ifndef DVKCOMMLIB_BYTEFIFO_H
#define DVKCOMMLIB_BYTEFIFO_H

#include <cstdint>
#include <cstring>
#include <memory>

namespace dvkCommLib {

// Fixed-size byte queue between a USB reader thread and its consumer. Not locked
// itself: the owner holds its own mutex around every call. Allocates only once.
class ByteFifo {
public:
    // `capacity` must be a power of two.
    explicit ByteFifo(uint32_t capacity) : bytes(new uint8_t[capacity]), mask(capacity - 1) {}

    uint32_t size() const { return tail - head; }
    uint32_t room() const { return mask + 1 - size(); }
    void clear() { head = tail; }

    // Appends as much as fits; returns the number of bytes taken.
    uint32_t push(const uint8_t* data, uint32_t count) {
        if (count > room()) {
            count = room();
        }
        copyRuns(count, tail, [&](uint32_t at, uint32_t offset, uint32_t run) {
            std::memcpy(bytes.get() + at, data + offset, run);
        });
        tail += count;
        return count;
    }

    // Removes up to `count` bytes into `out`; returns how many.
    uint32_t pop(uint8_t* out, uint32_t count) {
        if (count > size()) {
            count = size();
        }
        copyRuns(count, head, [&](uint32_t at, uint32_t offset, uint32_t run) {
            std::memcpy(out + offset, bytes.get() + at, run);
        });
        head += count;
        return count;
    }

private:
    // Splits `count` bytes from ring position `position` into at most two contiguous runs.
    template <typename Copy>
    void copyRuns(uint32_t count, uint32_t position, Copy copy) {
        if (count == 0) {
            return;
        }
        uint32_t at = position & mask;
        uint32_t first = mask + 1 - at;
        if (first > count) {
            first = count;
        }
        copy(at, 0, first);
        if (count > first) {
            copy(0, first, count - first);
        }
    }

    std::unique_ptr<uint8_t[]> bytes;
    uint32_t mask;
    uint32_t head = 0; // free-running; wrap-around of the counters is harmless
    uint32_t tail = 0;
};

} // namespace dvkCommLib

#endif
