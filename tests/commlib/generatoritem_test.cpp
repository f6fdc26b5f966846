// Item and holding-level payloads as the demo devices read them.
#include <gtest/gtest.h>

#include <vector>

#include "generatoritem.h"
#include "wireframe.h"

using namespace dvkCommLib;

namespace {

// The low 16 bits go first, then the high 16 bits; -1 gives 0xFFFF, 0xFFFF.
void put32(std::vector<uint16_t>& p, int32_t code) {
    p.push_back(static_cast<uint16_t>(code & 0xFFFF));
    p.push_back(static_cast<uint16_t>((static_cast<uint32_t>(code) >> 16) & 0xFFFF));
}

// The host's layout: four 32-bit values, two constant or zero pairs, then the place words.
std::vector<uint16_t> itemPayload(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f,
                                  std::vector<uint16_t> place) {
    // Six values make 12 words, so four place words make the 16-word payload.
    std::vector<uint16_t> p;
    for (int32_t code : {a, b, c, d, e, f}) {
        put32(p, code);
    }
    p.insert(p.end(), place.begin(), place.end());
    return p;
}

// Only the data pointer and count are set; the other fields keep their defaults.
PayloadView_t view(const std::vector<uint16_t>& p, uint32_t count) {
    PayloadView_t v;
    v.ring = p.data();
    v.count = count;
    return v;
}
PayloadView_t view(const std::vector<uint16_t>& p) {
    return view(p, static_cast<uint32_t>(p.size()));
}

const ItemResolutions_t Res{0.25, 0.5, 0.001, 0.125};

TEST(GeneratorItem, DecodesEveryKindWithItsUnits) {
    struct Case {
        uint16_t type;
        uint32_t kind;
        double p0, p1, p2, p3, p4;
    };
    // Codes 4, -1, 6, 2, 8 in every payload; 0xBAADF00D sits in the step's fifth and sixth value.
    const int32_t bad = static_cast<int32_t>(0xBAADF00Du);
    // With Res, voltage levels scale by 0.25 and current levels by 0.5; step times scale by 0.001
    // (6 gives 0.006) and the step's fifth value stays unscaled. Ramps scale their third and
    // fourth values by the level resolution and the fifth by 0.001 (8 gives 0.008); sines scale
    // the fifth by 0.125 (8 gives 1.0).
    const Case cases[] = {
        {MsgVoltageStepTimeStep, GeneratorVoltageStep, 4 * 0.25, -0.25, 0.006, 0.002, bad * 1.0},
        {MsgVoltageRamp, GeneratorVoltageRamp, 1.0, -0.25, 1.5, 0.5, 0.008},
        {MsgVoltageSin, GeneratorVoltageSin, 1.0, -0.25, 1.5, 0.5, 1.0},
        {MsgCurrentStepTimeStep, GeneratorCurrentStep, 2.0, -0.5, 0.006, 0.002, bad * 1.0},
        {MsgCurrentRamp, GeneratorCurrentRamp, 2.0, -0.5, 3.0, 1.0, 0.008},
        {MsgCurrentSin, GeneratorCurrentSin, 2.0, -0.5, 3.0, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        const bool step = c.kind == GeneratorVoltageStep || c.kind == GeneratorCurrentStep;
        // The place words give item 3, next item 1, 7 repetitions and a nonzero flag for
        // applySteps.
        std::vector<uint16_t> p = itemPayload(4, -1, 6, 2, step ? bad : 8, step ? bad : 0, {3, 1, 7, 1});
        GeneratorItem_t item;
        ASSERT_TRUE(decodeGeneratorItem(c.type, view(p), Res, item)) << std::hex << c.type;
        EXPECT_EQ(item.kind, c.kind);
        EXPECT_DOUBLE_EQ(item.p0, c.p0);
        EXPECT_DOUBLE_EQ(item.p1, c.p1);
        EXPECT_DOUBLE_EQ(item.p2, c.p2);
        EXPECT_DOUBLE_EQ(item.p3, c.p3);
        EXPECT_DOUBLE_EQ(item.p4, c.p4);
        EXPECT_EQ(item.itemIdx, 3);
        EXPECT_EQ(item.nextItem, 1);
        EXPECT_EQ(item.repsNum, 7);
        EXPECT_TRUE(item.applySteps);
    }
}

TEST(GeneratorItem, RefusesOtherTypesAndShortPayloads) {
    std::vector<uint16_t> p = itemPayload(1, 2, 3, 4, 5, 6, {0, 0, 1, 0});
    GeneratorItem_t item;
    // A refused decode must leave the item as it was, which this marker checks.
    item.p0 = 42.0;
    EXPECT_FALSE(decodeGeneratorItem(MsgRegistersCtrl, view(p), Res, item));
    // A count of 15 is one word short of the 16-word payload.
    EXPECT_FALSE(decodeGeneratorItem(MsgVoltageRamp, view(p, 15), Res, item));
    EXPECT_EQ(item.p0, 42.0);
}

TEST(GeneratorItem, ReadsAcrossTheRingEnd) {
    std::vector<uint16_t> ring(16);
    std::vector<uint16_t> p = itemPayload(-3, 0, 0, 0, 0, 0, {2, 0, 1, 0});
    // The payload starts at word 13 of the 16-word ring, so its words after the third wrap to the
    // front.
    for (uint32_t i = 0; i < 16; i++) {
        ring[(13 + i) & 15] = p[i];
    }
    PayloadView_t v{ring.data(), 13, 15, 16};
    GeneratorItem_t item;
    ASSERT_TRUE(decodeGeneratorItem(MsgVoltageStepTimeStep, v, Res, item));
    // -3 codes at the 0.25 voltage resolution.
    EXPECT_DOUBLE_EQ(item.p0, -0.75);
    EXPECT_EQ(item.itemIdx, 2);
}

TEST(HoldingLevels, ReadsBothTunersAndSkipsOtherPairs) {
    // Channel source pair, holding voltage -2 codes, holding current 0x12345 codes.
    std::vector<uint16_t> p{2, 0, 12, 0xFFFE, 13, 0xFFFF, 5, 9, 14, 0x2345, 15, 0x0001};
    // Voltage: 0xFFFE low and 0xFFFF high make -2 codes, times 0.25 gives -0.5.
    HoldingLevels_t h = decodeHoldingLevels(view(p), 12, 14, 0.25, 0.5);
    EXPECT_TRUE(h.voltageSet);
    EXPECT_DOUBLE_EQ(h.voltage, -0.5);
    EXPECT_TRUE(h.currentSet);
    EXPECT_DOUBLE_EQ(h.current, 0x12345 * 0.5);
}

TEST(HoldingLevels, IgnoresAHoldingPairWithoutItsHighHalf) {
    // Only the first pair belongs to the message; the words after it are stale ring content.
    std::vector<uint16_t> ring{12, 4, 13, 1};
    // With a count of 2 the high half at address 13 lies outside the message.
    HoldingLevels_t h = decodeHoldingLevels(view(ring, 2), 12, 14, 1.0, 1.0);
    EXPECT_FALSE(h.voltageSet);
    EXPECT_FALSE(h.currentSet);

    // A lone trailing word is no pair either.
    std::vector<uint16_t> odd{14, 3, 15, 0, 12};
    // The pairs (14, 3) and (15, 0) set the current, and the trailing 12 has no value word.
    h = decodeHoldingLevels(view(odd), 12, 14, 1.0, 1.0);
    EXPECT_TRUE(h.currentSet);
    EXPECT_FALSE(h.voltageSet);
}

} // namespace
