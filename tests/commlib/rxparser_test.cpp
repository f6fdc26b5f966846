// The receive path without threads: bytes fed straight into the parser.
#include <gtest/gtest.h>

#include <vector>

#include "support/transportdispatcher.h"
#include "wireframe.h"

using namespace dvkCommLib;

namespace {

using Bytes = std::vector<uint8_t>;

// Builds a frame with the dispatcher's own framing constants except the CRC seed. The default seed
// is the one every accepted case uses, and seed_mismatch passes 0xFFFF to get a frame the parser
// drops.
Bytes frame(uint16_t id, uint16_t type, const std::vector<uint16_t>& payload, uint16_t seed = 0x5AA5) {
    FramingConstants_t f = TransportDispatcher::framing();
    f.crcSeed = seed;
    return buildFrame(f, id, type, payload);
}

// Concatenates byte strings in the order given.
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// One parser scenario: the stream, the offsets at which it is cut into separate feeds, and the
// results expected from the queue and the host answers.
struct ParserCase {
    const char* name;
    Bytes stream;
    // Absolute offsets in ascending order, none larger than the stream; the bytes after the last
    // offset form the final feed.
    std::vector<size_t> splits;        // feed boundaries
    std::vector<uint16_t> queuedTypes; // messages the decoder will see
    std::vector<uint16_t> hostAnswers; // types queued for sending (ack/nack)
};

// Makes gtest print the case name rather than the bytes.
void PrintTo(const ParserCase& c, std::ostream* os) {
    *os << c.name;
}

class RxParserTest : public ::testing::TestWithParam<ParserCase> {};

// Feeds the stream in pieces, compares the answers queued for the host, then drains every decoded
// message and compares their types in order.
TEST_P(RxParserTest, QueuesAndAnswers) {
    const ParserCase& c = GetParam();
    TransportDispatcher d;
    size_t at = 0;
    for (size_t split : c.splits) {
        // For split_everywhere the feeds are 1, 1, 3, 5, 1, 4 and 6 bytes, then the rest, so
        // frames arrive in pieces.
        d.feedReceivedBytes(c.stream.data() + at, static_cast<uint32_t>(split - at));
        at = split;
    }
    d.feedReceivedBytes(c.stream.data() + at, static_cast<uint32_t>(c.stream.size() - at));

    std::vector<uint16_t> answers;
    for (const auto& m : d.pendingHostMessages()) {
        answers.push_back(m.type);
    }
    EXPECT_EQ(answers, c.hostAnswers);

    d.markReceiving();
    std::vector<uint16_t> types;
    RxOutput_t out;
    while (d.queuedMessages() > 0) {
        EXPECT_EQ(d.getNextMessage(out), dvkCommLib::Success);
        types.push_back(out.msgTypeId);
    }
    EXPECT_EQ(types, c.queuedTypes);
}

// Flips every bit of the final byte, where the payload CRC ends; the header still checks, so the
// frame is recognised and then rejected.
Bytes badPayloadCrc(Bytes f) {
    f[f.size() - 1] ^= 0xFF;
    return f;
}

// Flips the lowest bit of byte 8, which the header CRC check catches, and the frame is dropped
// without any answer.
Bytes badHeaderCrc(Bytes f) {
    f[8] ^= 0x01;
    return f;
}

// Frames shared by the cases, each with its own id. The data frame's last word, 4, counts its two
// index words and two codes; the count-word cases below break that layout.
const Bytes header = frame(1, MsgDevProtocolHeader, {5, 0, 0, 0});
const Bytes tail = frame(2, MsgDevProtocolTail, {5});
const Bytes data = frame(3, MsgDevData, {0, 0, 0x8000, 0x8000, 4});
const Bytes ping = frame(4, MsgDevPing, {});

// A frame of `type` whose payload CRC ends in the first sync byte: searched as loose bytes,
// that byte and the next frame's own sync byte would be skipped as a broken pair.
Bytes endingInSyncByte(uint16_t type) {
    // The CRC changes with the id, so ids are tried from 0 upward until the frame's last byte
    // equals sync0.
    for (uint16_t id = 0;; id++) {
        Bytes f = frame(id, type, {});
        if (f.back() == TransportDispatcher::framing().sync0) {
            return f;
        }
    }
}

// Of the valid frames, only the tail and a device ping get an Ack. A bad payload CRC gets a Nack
// only for the tail. Device Acks and Nacks are consumed without being queued. Data frames are
// dropped silently when too short or when the count word exceeds the words before it, and an
// unknown type is still queued.
INSTANTIATE_TEST_SUITE_P(
    Cases, RxParserTest,
    ::testing::Values(
        ParserCase{"whole", cat({header, data, tail}), {}, {MsgDevProtocolHeader, MsgDevData, MsgDevProtocolTail},
                   {MsgAck}},
        ParserCase{"split_everywhere", cat({header, data}), {1, 2, 5, 10, 11, 15, 21}, {MsgDevProtocolHeader, MsgDevData},
                   {}},
        ParserCase{"header_and_payload_apart", data, {10}, {MsgDevData}, {}},
        ParserCase{"garbage_before", cat({Bytes{0x00, 0x11, 0x5A, 0xA5, 0x00}, data}), {}, {MsgDevData}, {}},
        ParserCase{"sync_then_wrong_byte", cat({Bytes{0xA5, 0x00}, data}), {}, {MsgDevData}, {}},
        ParserCase{"bad_header_crc", cat({badHeaderCrc(header), data}), {}, {MsgDevData}, {}},
        ParserCase{"seed_mismatch", cat({frame(9, MsgDevProtocolTail, {5}, 0xFFFF), data}), {}, {MsgDevData}, {}},
        ParserCase{"bad_payload_crc_acknowledged_type", cat({badPayloadCrc(tail), data}), {}, {MsgDevData}, {MsgNack}},
        ParserCase{"bad_payload_crc_data", cat({badPayloadCrc(data), header}), {}, {MsgDevProtocolHeader}, {}},
        ParserCase{"device_ping", cat({ping, data}), {}, {MsgDevData}, {MsgAck}},
        ParserCase{"ping_crc_ends_in_sync_byte", cat({endingInSyncByte(MsgDevPing), data}), {}, {MsgDevData}, {MsgAck}},
        ParserCase{"ack_crc_ends_in_sync_byte", cat({endingInSyncByte(MsgDevAck), data}), {}, {MsgDevData}, {}},
        ParserCase{"nack_crc_ends_in_sync_byte", cat({endingInSyncByte(MsgDevNack), header}), {}, {MsgDevProtocolHeader},
                   {}},
        ParserCase{"data_too_short", cat({frame(5, MsgDevData, {0, 2}), header}), {}, {MsgDevProtocolHeader}, {}},
        ParserCase{"count_word_beyond_frame", cat({frame(6, MsgDevData, {0, 0, 0x8000, 0x9000, 9}), header}), {},
                   {MsgDevProtocolHeader}, {}},
        ParserCase{"count_word_too_large", cat({frame(6, MsgDevData, {0, 0, 0x8000, 4096}), header}), {},
                   {MsgDevProtocolHeader}, {}},
        ParserCase{"unknown_type_passes", frame(7, 0x9999, {1, 2}), {}, {0x9999}, {}}),
    [](const ::testing::TestParamInfo<ParserCase>& info) { return std::string(info.param.name); });

// Each answer's payload is the id of the frame it answers, and the answers take consecutive host
// ids; the cast keeps the comparison right if the id wraps past 0xFFFF.
TEST(RxParser, AcknowledgementsAndNacksCarryTheFrameId) {
    TransportDispatcher d;
    Bytes stream = cat({frame(0x0BCD, MsgDevPing, {}), badPayloadCrc(frame(0x0EEF, MsgDevProtocolTail, {1}))});
    d.feedReceivedBytes(stream.data(), static_cast<uint32_t>(stream.size()));
    auto sent = d.pendingHostMessages();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].type, MsgAck);
    EXPECT_EQ(sent[0].payload, std::vector<uint16_t>{0x0BCD});
    EXPECT_EQ(sent[1].type, MsgNack);
    EXPECT_EQ(sent[1].payload, std::vector<uint16_t>{0x0EEF});
    EXPECT_EQ(sent[1].id, static_cast<uint16_t>(sent[0].id + 1)) << "acknowledgements consume ids";
}

TEST(RxParser, RingWrapKeepsFramesWhole) {
    // Push enough data through to cross the end of the byte ring and of the word ring.
    TransportDispatcher d;
    d.markReceiving();
    // 2 index words, 120 codes and the count word 122; payload[0] changes each frame so that the
    // frames differ.
    std::vector<uint16_t> payload(2 + 120 + 1, 0x8000);
    payload.back() = 122;
    RxOutput_t out;
    uint32_t decoded = 0;
    for (uint16_t i = 0; i < 12000; i++) {
        payload[0] = i;
        Bytes f = frame(i, MsgDevData, payload);
        d.feedReceivedBytes(f.data(), static_cast<uint32_t>(f.size()));
        // Draining once more than 100 messages wait keeps reads interleaved with writes, so the
        // read positions also cross the ring ends.
        if (d.queuedMessages() > 100) {
            while (d.queuedMessages() > 0) {
                ASSERT_EQ(d.getNextMessage(out), Success);
                decoded += out.dataLen;
            }
        }
    }
    while (d.queuedMessages() > 0) {
        ASSERT_EQ(d.getNextMessage(out), Success);
        decoded += out.dataLen;
    }
    // 12000 frames of 120 codes each make 1,440,000 words, and nothing may be left in the word
    // ring.
    EXPECT_EQ(decoded, 12000u * 120u);
    EXPECT_EQ(d.queuedWords(), 0u);
}

} // namespace
