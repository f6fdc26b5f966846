/*
 * Tests drive a simulated FTDI backend only through the FT_* calls: opening interfaces by serial
 * number, EEPROM reads, injected failures, captured writes with a hook, and chunked reads. A
 * fixture registers one two-interface device and opens interface B before each test. After each
 * test it checks that the simulator has no handle left open. Two further tests check that
 * ByteBacklog keeps byte order and returns memory, measured as resident size from
 * /proc/self/status, and that ByteFifo wraps and stops at its capacity.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "bytebacklog.h"
#include "bytefifo.h"
#include "ftdiapi.h"
#include "ftdisimbackend.h"

using ftdisim::Call;

namespace {

class SimBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The device is listed with interfaces "AB" and EEPROM word 116 set, so the serial "SIM1B"
        // used below is the device name plus an interface letter.
        sim.addDevice({"SIM1", "AB", {{116, 0x0704}}});
        // If this open fails, handle stays null and TearDown skips the close.
        ASSERT_EQ(FT_OpenEx(const_cast<char*>("SIM1B"), FT_OPEN_BY_SERIAL_NUMBER, &handle), FT_OK);
    }
    void TearDown() override {
        if (handle != nullptr) {
            EXPECT_EQ(FT_Close(handle), FT_OK);
        }
        // Counting across the whole simulator also catches handles a test opened itself and left
        // open.
        EXPECT_EQ(sim.openHandles(), 0u);
    }

    // The buffer is cut to the count FT_Read reports, so an empty result means nothing was
    // pending.
    std::vector<uint8_t> readOnce(uint32_t request) {
        std::vector<uint8_t> bytes(request);
        uint32_t got = 0;
        EXPECT_EQ(FT_Read(handle, bytes.data(), request, &got), FT_OK);
        bytes.resize(got);
        return bytes;
    }

    ftdisim::SimBackend sim;
    // Declared after sim, so the guard is built after the simulator and destroyed before it.
    ftdisim::BackendGuard guard{sim};
    FT_HANDLE handle = nullptr;
};

TEST_F(SimBackendTest, OpensEachListedInterfaceOnce) {
    FT_HANDLE other = nullptr;
    // Interface B is already open from SetUp, which gives a different status than the letter C,
    // which the device does not list.
    EXPECT_EQ(FT_OpenEx(const_cast<char*>("SIM1B"), FT_OPEN_BY_SERIAL_NUMBER, &other), FT_DEVICE_NOT_OPENED);
    EXPECT_EQ(FT_OpenEx(const_cast<char*>("SIM1C"), FT_OPEN_BY_SERIAL_NUMBER, &other), FT_DEVICE_NOT_FOUND);
    ASSERT_EQ(FT_OpenEx(const_cast<char*>("SIM1A"), FT_OPEN_BY_SERIAL_NUMBER, &other), FT_OK);
    EXPECT_EQ(sim.openHandles(), 2u);
    EXPECT_EQ(sim.openHandles("SIM1A"), 1u);

    uint16_t word = 0;
    EXPECT_EQ(FT_ReadEE(other, 116, &word), FT_OK);
    EXPECT_EQ(word, 0x0704);
    EXPECT_EQ(FT_ReadEE(other, 117, &word), FT_OK);
    // Word 117 was never set for the device.
    EXPECT_EQ(word, 0xFFFF) << "an unset word reads as erased";

    EXPECT_EQ(FT_Close(other), FT_OK);
    EXPECT_EQ(FT_Close(other), FT_INVALID_HANDLE) << "a closed handle is never valid again";
    EXPECT_EQ(sim.openHandles("SIM1A"), 0u);
}

TEST_F(SimBackendTest, InjectedFailuresHitTheNextCallsOrEveryCall) {
    uint32_t queued = 0;
    // The third call succeeds because only two failures were queued.
    sim.failNext(Call::GetQueueStatus, 2, FT_OTHER_ERROR);
    EXPECT_EQ(FT_GetQueueStatus(handle, &queued), FT_OTHER_ERROR);
    EXPECT_EQ(FT_GetQueueStatus(handle, &queued), FT_OTHER_ERROR);
    EXPECT_EQ(FT_GetQueueStatus(handle, &queued), FT_OK);

    // Without an explicit status the injected failure is FT_IO_ERROR, and it lasts until
    // clearFailures.
    sim.failAlways(Call::Purge);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(FT_Purge(handle, FT_PURGE_RX | FT_PURGE_TX), FT_IO_ERROR);
    }
    EXPECT_EQ(sim.settings("SIM1B").rxPurges, 0u) << "a failed call does nothing";
    sim.clearFailures();
    EXPECT_EQ(FT_Purge(handle, FT_PURGE_RX | FT_PURGE_TX), FT_OK);
    EXPECT_EQ(sim.settings("SIM1B").rxPurges, 1u);
    // Failed calls are counted too: two failed and one good queue-status call, three failed and
    // one good purge.
    EXPECT_EQ(sim.calls(Call::GetQueueStatus), 3u);
    EXPECT_EQ(sim.calls(Call::Purge), 4u);

    // The fixture's handle is still open after this, so TearDown's close, no longer failed, closes
    // it.
    sim.failNext(Call::Close, 1);
    EXPECT_EQ(FT_Close(handle), FT_IO_ERROR);
    EXPECT_EQ(sim.openHandles("SIM1B"), 1u) << "a failed close keeps the handle open";
}

TEST_F(SimBackendTest, CapturesWritesAndPassesThemToTheHook) {
    std::vector<uint8_t> hooked;
    sim.setWriteHook("SIM1B", [&](const std::string& channel, const uint8_t* bytes, size_t count) {
        EXPECT_EQ(channel, "SIM1B");
        hooked.insert(hooked.end(), bytes, bytes + count);
    });
    const std::vector<uint8_t> frame{1, 2, 3, 4, 5, 6};
    uint32_t written = 0;
    ASSERT_EQ(FT_Write(handle, frame.data(), 6, &written), FT_OK);
    EXPECT_EQ(written, 6u);

    // The next single write accepts only 2 of its 6 bytes, and only those 2 are captured.
    sim.shortWriteNext(1, 2);
    ASSERT_EQ(FT_Write(handle, frame.data(), 6, &written), FT_OK);
    EXPECT_EQ(written, 2u);
    sim.failNext(Call::Write, 1);
    EXPECT_EQ(FT_Write(handle, frame.data(), 6, &written), FT_IO_ERROR);
    EXPECT_EQ(written, 0u);

    // The 6 bytes of the full write plus the 2 of the short one; the failed write adds none.
    const std::vector<uint8_t> expected{1, 2, 3, 4, 5, 6, 1, 2};
    EXPECT_EQ(sim.written("SIM1B"), expected);
    EXPECT_EQ(hooked, expected);
    sim.setWriteHook("SIM1B", nullptr);
    sim.clearWritten();
    EXPECT_TRUE(sim.written("SIM1B").empty());
}

TEST_F(SimBackendTest, ReadsNeverCrossAChunk) {
    std::vector<uint8_t> bytes(10);
    for (uint8_t i = 0; i < 10; i++) {
        bytes[i] = i;
    }
    // The third argument splits the 10 bytes into chunks of 4, 4 and 2, and each FT_Read returns
    // bytes from one chunk only.
    sim.inject("SIM1B", bytes, 4);
    // Without a size the byte arrives as a chunk of its own.
    sim.inject("SIM1B", {0xAA});
    uint32_t queued = 0;
    ASSERT_EQ(FT_GetQueueStatus(handle, &queued), FT_OK);
    EXPECT_EQ(queued, 11u);

    EXPECT_EQ(readOnce(3), (std::vector<uint8_t>{0, 1, 2}));
    // Three bytes of the first chunk were taken, so a large request still gets just its last byte.
    EXPECT_EQ(readOnce(100), (std::vector<uint8_t>{3}));
    EXPECT_EQ(readOnce(100), (std::vector<uint8_t>{4, 5, 6, 7}));
    EXPECT_EQ(readOnce(100), (std::vector<uint8_t>{8, 9}));
    EXPECT_EQ(readOnce(100), (std::vector<uint8_t>{0xAA}));
    EXPECT_TRUE(readOnce(100).empty());

    sim.inject("SIM1B", bytes);
    ASSERT_EQ(FT_Purge(handle, FT_PURGE_RX), FT_OK);
    EXPECT_EQ(sim.pendingReceive("SIM1B"), 0u);
}

// Returns VmRSS converted from kB to bytes, or 0 if the line is not found; each other line is
// skipped by ignoring up to 1 MiB of characters.
long long residentBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long long kib = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> kib;
            break;
        }
        status.ignore(1 << 20, '\n');
    }
    return kib * 1024;
}

// A sanitizer's shadow of freed pages stays resident, so memory is checked only without one.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr bool PlainResidentMemory = false;
#else
constexpr bool PlainResidentMemory = true;
#endif

// Order across segments, and a drained backlog gives its pages back but for one spare.
TEST(ByteBacklog, KeepsOrderAcrossSegmentsAndGivesDrainedPagesBack) {
    // The extra 12345 bytes leave the last segment partly filled.
    constexpr size_t Total = 24 * ftdisim::ByteBacklog::SegmentBytes + 12345;
    std::vector<uint8_t> in(Total);
    for (size_t i = 0; i < Total; i++) {
        // The value depends on position, so bytes returned out of order make the final comparison
        // fail.
        in[i] = static_cast<uint8_t>(i * 7 + i / 251);
    }
    std::vector<uint8_t> out(Total);
    const long long before = residentBytes();
    ftdisim::ByteBacklog backlog;
    // Appends of 7001 bytes and takes of 4093 bytes split the data at different points.
    for (size_t at = 0; at < Total; at += 7001) {
        backlog.append(in.data() + at, std::min<size_t>(7001, Total - at));
    }
    EXPECT_EQ(backlog.size(), Total);
    if (PlainResidentMemory) {
        EXPECT_GE(residentBytes() - before, static_cast<long long>(Total / 2));
    }
    for (size_t at = 0; at < Total; at += 4093) {
        backlog.take(out.data() + at, std::min<size_t>(4093, Total - at));
    }
    EXPECT_EQ(backlog.size(), 0u);
    EXPECT_TRUE(in == out);
    if (PlainResidentMemory) {
        // The allowance of three segments leaves room for the one spare segment and for other
        // allocations.
        EXPECT_LE(residentBytes() - before, static_cast<long long>(3 * ftdisim::ByteBacklog::SegmentBytes));
    }
}

TEST(ByteFifo, WrapsAndStopsAtItsBounds) {
    // Trace: 6 pushed, 5 popped leaves {5}; the push of 10 fits only 7 (0 to 6), wrapping past the
    // buffer end, and popping gives 5, 0 to 6.
    dvkCommLib::ByteFifo fifo(8);
    const uint8_t in[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    uint8_t out[10] = {};
    EXPECT_EQ(fifo.push(in, 6), 6u);
    EXPECT_EQ(fifo.pop(out, 5), 5u);
    EXPECT_EQ(fifo.push(in, 10), 7u) << "only the room left is taken";
    EXPECT_EQ(fifo.room(), 0u);
    EXPECT_EQ(fifo.pop(out, 10), 8u);
    const uint8_t expected[8] = {5, 0, 1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(std::equal(expected, expected + 8, out));
    EXPECT_EQ(fifo.size(), 0u);
}

} // namespace
