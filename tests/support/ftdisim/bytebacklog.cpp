/*
 * The segments form a queue. append fills the last segment and, once it is full, takes a new one
 * from the spare or from mmap. take copies from the front segment at readAt and releases that
 * segment when it has been read to its end. release keeps at most one spare and unmaps the rest.
 */
#include "bytebacklog.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace ftdisim {

ByteBacklog::~ByteBacklog() {
    clear();
    if (spare != nullptr) {
        munmap(spare, SegmentBytes);
    }
}

ByteBacklog::ByteBacklog(ByteBacklog&& other) noexcept
    : segments(std::move(other.segments)), spare(other.spare), readAt(other.readAt), bytes(other.bytes) {
    // Emptying the moved-from backlog stops its destructor from unmapping segments it no longer
    // owns.
    other.segments.clear();
    other.spare = nullptr;
    other.readAt = 0;
    other.bytes = 0;
}

void ByteBacklog::append(const uint8_t* in, size_t count) {
    bytes += count;
    while (count > 0) {
        // A new segment is added only when there is none or the last one is full.
        if (segments.empty() || segments.back().filled == SegmentBytes) {
            void* p = spare;
            spare = nullptr;
            if (p == nullptr) {
                p = mmap(nullptr, SegmentBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                if (p == MAP_FAILED) {
                    throw std::bad_alloc();
                }
            }
            segments.push_back(Segment{static_cast<uint8_t*>(p), 0});
        }
        Segment& last = segments.back();
        const size_t run = std::min(count, SegmentBytes - last.filled);
        std::memcpy(last.data + last.filled, in, run);
        last.filled += run;
        in += run;
        count -= run;
    }
}

void ByteBacklog::take(uint8_t* out, size_t count) {
    // The count is clamped to size(): asking for 10 with 4 queued copies 4.
    count = std::min(count, bytes);
    bytes -= count;
    while (count > 0) {
        Segment& first = segments.front();
        const size_t run = std::min(count, first.filled - readAt);
        std::memcpy(out, first.data + readAt, run);
        readAt += run;
        out += run;
        count -= run;
        // A segment read only up to its filled mark stays, because append may still write into it
        // when it is also the last.
        if (readAt == SegmentBytes) {
            release(first.data);
            segments.pop_front();
            readAt = 0;
        }
    }
}

void ByteBacklog::clear() {
    for (const Segment& s : segments) {
        release(s.data);
    }
    segments.clear();
    readAt = 0;
    bytes = 0;
}

void ByteBacklog::release(uint8_t* segment) {
    if (spare == nullptr) {
        spare = segment;
    } else {
        munmap(segment, SegmentBytes);
    }
}

} // namespace ftdisim
