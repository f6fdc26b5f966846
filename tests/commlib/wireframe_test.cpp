/*
 * Checks that the block CRC, the byte-at-a-time CRC and the ring CRC agree with each other and
 * with a fixed check value, and that buildFrame produces exact byte sequences under two seeds. It
 * also checks how the payload checksum chains from the header checksum, and which host and device
 * message types need an acknowledgement. The byte-wise helper is the reference for the faster
 * routines.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "crc16ccitt.h"
#include "wireframe.h"

using namespace dvkCommLib;

namespace {

TEST(Crc16Ccitt, MatchesThePublishedCheckValue) {
    const char* check = "123456789";
    EXPECT_EQ(crc16Ccitt(reinterpret_cast<const uint8_t*>(check), 9, 0xFFFF), 0x29B1);
    // An empty input returns the seed unchanged, which is why an empty payload's checksum equals
    // the header checksum below.
    EXPECT_EQ(crc16Ccitt(nullptr, 0, 0x5AA5), 0x5AA5);
}

// Reference value: folds crc16CcittByte over the bytes one at a time, the plain definition that
// the faster loop is checked against.
uint16_t bytewiseCrc(const uint8_t* bytes, size_t count, uint16_t seed) {
    uint16_t crc = seed;
    for (size_t i = 0; i < count; i++) {
        crc = crc16CcittByte(crc, bytes[i]);
    }
    return crc;
}

// The several-bytes-a-step loop against the byte-by-byte definition, over every length up
// to a few steps and every start alignment, from both family seeds and the check seed.
TEST(Crc16Ccitt, WholeStepsGiveTheBytewiseValue) {
    // A fixed seed keeps the random buffer, and so any failure, reproducible.
    std::mt19937 random(12345);
    std::vector<uint8_t> buffer(300);
    for (uint8_t& b : buffer) {
        b = static_cast<uint8_t>(random());
    }
    for (uint16_t seed : {0xFFFF, 0x5AA5, 0x0000}) {
        for (size_t align = 0; align < 16; align++) {
            // Start offsets 0 to 15, with every length up to 280 minus the offset, exercise
            // partial steps before and after whole ones, and zero length too.
            for (size_t count = 0; align + count <= 280; count++) {
                ASSERT_EQ(crc16Ccitt(&buffer[align], count, seed), bytewiseCrc(&buffer[align], count, seed))
                    << "seed " << seed << " alignment " << align << " length " << count;
            }
        }
    }
    // A run of 0xFF bytes is checked on its own as well.
    const std::vector<uint8_t> ones(64, 0xFF);
    EXPECT_EQ(crc16Ccitt(ones.data(), ones.size(), 0xFFFF), bytewiseCrc(ones.data(), ones.size(), 0xFFFF));
}

TEST(Crc16Ccitt, RingCrcAcrossTheEndEqualsLinear) {
    std::vector<uint8_t> ring(64);
    for (size_t i = 0; i < ring.size(); i++) {
        ring[i] = static_cast<uint8_t>(i * 37 + 11);
    }
    std::vector<uint8_t> linear;
    for (uint32_t i = 0; i < 20; i++) {
        linear.push_back(ring[(54 + i) % 64]);
    }
    // Start 54 with length 20 crosses the end of the 64-byte ring: bytes 54 to 63, then 0 to 9,
    // the same order the modulo copy builds.
    EXPECT_EQ(crc16CcittRing(ring.data(), 64, 54, 20, 0x5AA5), crc16Ccitt(linear.data(), linear.size(), 0x5AA5));
    // 54 plus 10 ends exactly at the ring's end, so there is no wrap and the result must equal a
    // plain CRC of those ten bytes.
    EXPECT_EQ(crc16CcittRing(ring.data(), 64, 54, 10, 0xFFFF), crc16Ccitt(&ring[54], 10, 0xFFFF));
}

// One reference frame: the seed and message fields fed to buildFrame and the exact bytes it must
// return.
struct GoldenFrame {
    uint16_t seed;
    uint16_t id;
    uint16_t type;
    std::vector<uint16_t> payload;
    std::vector<uint8_t> bytes;
};

TEST(WireFrame, GoldenFramesUnderBothSeeds) {
    // Each message appears under both seeds, so the seed must reach both checksums; any change to
    // field order, byte order or checksum chaining breaks a match.
    const std::vector<GoldenFrame> frames = {
        {0x5AA5, 0, MsgPing, {}, {0xa5, 0x5a, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x79, 0x64, 0x79, 0x64}},
        {0xFFFF, 0, MsgPing, {}, {0xa5, 0x5a, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0xcc, 0x95, 0xcc, 0x95}},
        {0x5AA5, 0x1234, MsgSamplingRate, {4},
         {0xa5, 0x5a, 0x34, 0x12, 0x01, 0x04, 0x01, 0x00, 0x14, 0x0f, 0x04, 0x00, 0x4f, 0x8e}},
        {0xFFFF, 0x1234, MsgSamplingRate, {4},
         {0xa5, 0x5a, 0x34, 0x12, 0x01, 0x04, 0x01, 0x00, 0xa1, 0xfe, 0x04, 0x00, 0xc1, 0x59}},
        {0x5AA5, 7, MsgDevProtocolTail, {0x002A},
         {0xa5, 0x5a, 0x07, 0x00, 0x03, 0x94, 0x01, 0x00, 0xf0, 0x3b, 0x2a, 0x00, 0x5d, 0xdf}},
        {0xFFFF, 7, MsgDevProtocolTail, {0x002A},
         {0xa5, 0x5a, 0x07, 0x00, 0x03, 0x94, 0x01, 0x00, 0x45, 0xca, 0x2a, 0x00, 0xd3, 0x08}},
        {0x5AA5, 0xFFFF, MsgDevData, {1, 0, 0x8000, 0x8001, 4},
         {0xa5, 0x5a, 0xff, 0xff, 0x02, 0x94, 0x05, 0x00, 0xd1, 0x47, 0x01, 0x00, 0x00, 0x00,
          0x00, 0x80, 0x01, 0x80, 0x04, 0x00, 0xe9, 0xfa}},
        {0xFFFF, 0xFFFF, MsgDevData, {1, 0, 0x8000, 0x8001, 4},
         {0xa5, 0x5a, 0xff, 0xff, 0x02, 0x94, 0x05, 0x00, 0x64, 0xb6, 0x01, 0x00, 0x00, 0x00,
          0x00, 0x80, 0x01, 0x80, 0x04, 0x00, 0x65, 0x92}},
    };
    for (const GoldenFrame& g : frames) {
        FramingConstants_t framing{'B', 0xA5, 0x5A, g.seed};
        EXPECT_EQ(buildFrame(framing, g.id, g.type, g.payload), g.bytes) << std::hex << g.type << " seed " << g.seed;
    }
}

TEST(WireFrame, PayloadCrcContinuesFromTheHeaderCrc) {
    FramingConstants_t framing{'B', 0xA5, 0x5A, 0x5AA5};
    std::vector<uint8_t> empty = buildFrame(framing, 3, MsgPing, std::vector<uint16_t>());
    // An empty payload gives 12 bytes: eight header bytes, then the header checksum and the
    // payload checksum. Each payload word adds two bytes, so one word gives 14.
    ASSERT_EQ(empty.size(), 12u);
    // The payload checksum over zero bytes is its seed, the header checksum, so bytes 10 and 11
    // repeat bytes 8 and 9.
    EXPECT_EQ(empty[8], empty[10]);
    EXPECT_EQ(empty[9], empty[11]);

    std::vector<uint8_t> frame = buildFrame(framing, 3, MsgSamplingRate, std::vector<uint16_t>{9});
    uint16_t headerCrc = static_cast<uint16_t>(frame[8] | frame[9] << 8);
    // The header checksum covers bytes 2 to 7, skipping the two leading bytes, and is stored low
    // byte first.
    EXPECT_EQ(headerCrc, crc16Ccitt(&frame[2], 6, 0x5AA5));
    uint16_t payloadCrc = static_cast<uint16_t>(frame[12] | frame[13] << 8);
    EXPECT_EQ(payloadCrc, crc16Ccitt(&frame[10], 2, headerCrc));
    // A payload checksum seeded afresh would differ, which proves the chaining.
    EXPECT_NE(payloadCrc, crc16Ccitt(&frame[10], 2, 0x5AA5));
}

TEST(WireFrame, AcknowledgementRules) {
    for (uint16_t type : {MsgAck, MsgNack, MsgFpgaReset}) {
        EXPECT_FALSE(hostTypeAcknowledged(type)) << std::hex << type;
    }
    for (uint16_t type : {MsgPing, MsgSwitchCtrl, MsgRegistersCtrl, MsgStartProtocol, MsgDigitalTriggerOutput, MsgZap}) {
        EXPECT_TRUE(hostTypeAcknowledged(type)) << std::hex << type;
    }
    for (uint16_t type : {MsgDevPing, MsgDevProtocolTail, MsgDevDigitalOffsetComp}) {
        EXPECT_TRUE(deviceTypeAcknowledged(type)) << std::hex << type;
    }
    for (uint16_t type : std::vector<uint16_t>{MsgDevAck, MsgDevNack, MsgDevData, MsgDevProtocolHeader, MsgDevSaturation,
                          MsgDevFpgaResetDone, uint16_t(0x9999)}) {
        EXPECT_FALSE(deviceTypeAcknowledged(type)) << std::hex << type;
    }
}

} // namespace
