#ifndef FTDISIM_BYTEBACKLOG_H
#define FTDISIM_BYTEBACKLOG_H

#include <cstddef>
#include <cstdint>
#include <deque>

namespace ftdisim {

// The bytes a simulated device sent and the host has not read, first in first out, in
// segments of mapped pages that go back to the system once read. A backlog that drained (the
// host not reading for a few seconds while its window is built) then leaves nothing resident
// in the host's process, as a real bridge's buffers would not; heap blocks would stay with the
// allocator. Segments are large, so that unmapping (which interrupts every core the process
// runs on) stays rare, and one read segment is kept for the next: a host that keeps up
// writes and reads the same two segments, without fresh pages.
class ByteBacklog {
public:
    static constexpr size_t SegmentBytes = size_t(1) << 20;

    ByteBacklog() = default;
    ~ByteBacklog();
    ByteBacklog(const ByteBacklog&) = delete;
    ByteBacklog& operator=(const ByteBacklog&) = delete;
    ByteBacklog(ByteBacklog&& other) noexcept;
    ByteBacklog& operator=(ByteBacklog&& other) = delete;

    void append(const uint8_t* bytes, size_t count);
    // Moves the first `count` bytes (no more than size()) to `out`.
    void take(uint8_t* out, size_t count);
    void clear();
    size_t size() const { return bytes; }

private:
    struct Segment {
        uint8_t* data;
        size_t filled;
    };

    // Keeps `segment` as the spare or unmaps it.
    void release(uint8_t* segment);

    std::deque<Segment> segments;
    uint8_t* spare = nullptr;
    size_t readAt = 0; // in the front segment
    size_t bytes = 0;
};

} // namespace ftdisim

#endif
