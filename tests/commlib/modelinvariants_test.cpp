// What every model constructor must keep: counts equal to their tables, one option
// string per option and one character per switch, as many real as nominal rates,
// clamp modes 0, 1 or 2. A new model class is one more entry in ModelTypes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "messagedispatcher_dravikalder.h"
#include "messagedispatcher_dravikbirch.h"
#include "messagedispatcher_dravikcedar.h"
#include "messagedispatcher_draviklarch.h"
#include "messagedispatcher_dravikmaple.h"
#include "messagedispatcher_dravikrowan.h"
#include "messagedispatcher_fakedravik.h"
#include "messagedispatcher_fakedravik4.h"
#include "messagedispatcher_octrixautoplex.h"
#include "messagedispatcher_quadrixautoplex.h"
#include "messagedispatcher_quadrixrowan.h"
#include "support/modeltables.h"

using namespace dvkCommLib;
using ::testing::IsEmpty;

namespace {

using ModelTypes = ::testing::Types<MessageDispatcher_DravikRowan,
                                    MessageDispatcher_DravikAlder,
                                    MessageDispatcher_DravikAlder_V01,
                                    MessageDispatcher_DravikAlder_V00,
                                    MessageDispatcher_DravikLarch,
                                    MessageDispatcher_DravikBirch,
                                    MessageDispatcher_DravikBirch_V02,
                                    MessageDispatcher_DravikBirch_V01,
                                    MessageDispatcher_DravikBirch_V00,
                                    MessageDispatcher_DravikCedar,
                                    MessageDispatcher_DravikCedar_V02,
                                    MessageDispatcher_DravikCedar_V01,
                                    MessageDispatcher_DravikCedar_V00,
                                    MessageDispatcher_DravikMaple,
                                    MessageDispatcher_QuadrixRowan,
                                    MessageDispatcher_QuadrixAutoplex,
                                    MessageDispatcher_OctrixAutoplex,
                                    MessageDispatcher_fakeDravik,
                                    MessageDispatcher_fakeDravik4>;

// The demo devices keep the board's rate switches and the rate in force before the
// first rate command, but their own shorter rate table: their rate command never
// uses the switches.
template <class Model>
constexpr bool isDemoDevice =
    std::is_base_of_v<MessageDispatcher_fakeDravik, Model> || std::is_base_of_v<MessageDispatcher_fakeDravik4, Model>;

// The table checker plus what it leaves out.
template <class Model>
class Inspected : public ModelTables<Model> {
public:
    // Each test builds a fresh instance and checks it at once, so every field inspected here is
    // what construction alone left, before any command has run.
    Inspected() : ModelTables<Model>("INVARIANT1") {}

    // Each protocol table that depends on a range count is checked only when that count is
    // nonzero. For example, a model with 3 voltage-clamp voltage ranges needs 3 entries in each of
    // the min, max, step and resolution tables. A model with none may leave all four empty.
    void expectCounts() const {
        for (const std::vector<std::string>& names : this->switchesNames) {
            // 16 names per switch word, one per bit position.
            EXPECT_EQ(names.size(), 16u);
        }
        // The sum of the two slot counts is cast so that it compares unsigned with unsigned
        // against size(); each source slot needs its own register entry.
        EXPECT_EQ(this->channelSourcesRegisters.size(),
                  static_cast<size_t>(this->voltageSourceSlotsNum + this->currentSourceSlotsNum));
        EXPECT_EQ(this->totalChannelsNum, this->voltageChannelsNum + this->currentChannelsNum);
        // Voltage-clamp voltage ranges are counted by the array size, while current-clamp current
        // ranges use ccCurrentRangesNum, because that array may hold a placeholder entry when the
        // count is 0.
        const size_t vcVoltageRanges = this->vcVoltageRangesArray.size();
        if (vcVoltageRanges > 0) {
            EXPECT_EQ(this->voltageProtocolMin.size(), vcVoltageRanges);
            EXPECT_EQ(this->voltageProtocolMax.size(), vcVoltageRanges);
            EXPECT_EQ(this->voltageProtocolStep.size(), vcVoltageRanges);
            EXPECT_EQ(this->voltageProtocolResolution.size(), vcVoltageRanges);
        }
        if (this->ccCurrentRangesNum > 0) {
            EXPECT_EQ(this->currentProtocolMin.size(), this->ccCurrentRangesNum);
            EXPECT_EQ(this->currentProtocolMax.size(), this->ccCurrentRangesNum);
            EXPECT_EQ(this->currentProtocolStep.size(), this->ccCurrentRangesNum);
            EXPECT_EQ(this->currentProtocolResolution.size(), this->ccCurrentRangesNum);
        }
    }

    // One rate string per sampling rate, one character per rate switch.
    void expectRateSwitches() const {
        // The branch is not instantiated for models outside the Rowan family. It is also skipped
        // for the demo devices, whose rate table is shorter than the switch table they keep.
        if constexpr (std::is_base_of_v<MessageDispatcher_RowanFamily, Model> && !isDemoDevice<Model>) {
            const SwitchGroup_t& g = this->samplingRateSwitches;
            // A model with no rate switches has nothing to match against its rates.
            if (g.num == 0) {
                return;
            }
            // One row of switch bits per sampling rate, each row as long as the group. For
            // example, 8 rates and 4 switches give 8 rows of 4 bools.
            EXPECT_EQ(g.bits.size(), this->samplingRatesArray.size());
            for (const std::vector<bool>& bits : g.bits) {
                EXPECT_EQ(bits.size(), g.num);
            }
            // Each rate switch must name a word inside the switch image.
            for (uint16_t w : g.word) {
                EXPECT_LT(w, this->switchWordsNum);
            }
        }
    }

    void expectModesAndSources() const {
        // At least one clamp mode must be listed.
        EXPECT_FALSE(this->clampingModalities.empty());
        for (uint16_t mode : this->clampingModalities) {
            EXPECT_LE(mode, 2) << "clamp modes are 0, 1 or 2";
        }
        // Each source a kind reports must appear in that kind's allowed list; 0xFFFF means the
        // kind has none.
        expectSource(this->availableVoltageSources.VoltageFromVoltageClamp, this->allowedVoltageSources);
        expectSource(this->availableVoltageSources.VoltageFromCurrentClamp, this->allowedVoltageSources);
        expectSource(this->availableCurrentSources.CurrentFromVoltageClamp, this->allowedCurrentSources);
        expectSource(this->availableCurrentSources.CurrentFromCurrentClamp, this->allowedCurrentSources);
        // The cross entries must be 0xFFFF: the voltage sources never name a current reading, and
        // the current sources never name a voltage reading.
        EXPECT_EQ(this->availableVoltageSources.CurrentFromVoltageClamp, 0xFFFF);
        EXPECT_EQ(this->availableVoltageSources.CurrentFromCurrentClamp, 0xFFFF);
        EXPECT_EQ(this->availableCurrentSources.VoltageFromVoltageClamp, 0xFFFF);
        EXPECT_EQ(this->availableCurrentSources.VoltageFromCurrentClamp, 0xFFFF);
    }

    void expectFirstEntriesInForce() const {
        // The current-clamp current range is checked against ccCurrentRangesNum rather than the
        // array size, for the same placeholder reason as in expectCounts.
        expectInForce(this->vcCurrentRange, this->vcCurrentRangesArray, this->vcCurrentRangesArray.size());
        expectInForce(this->ccCurrentRange, this->ccCurrentRangesArray, this->ccCurrentRangesNum);
        expectInForce(this->vcVoltageRange, this->vcVoltageRangesArray, this->vcVoltageRangesArray.size());
        expectInForce(this->ccVoltageRange, this->ccVoltageRangesArray, this->ccVoltageRangesArray.size());
        // The rate in force must be the first real rate. Demo devices are excluded because they
        // keep the board's rate in force while using a shorter table of their own.
        if (!this->realSamplingRatesArray.empty() && !isDemoDevice<Model>) {
            EXPECT_EQ(this->samplingRate.value, this->realSamplingRatesArray[0].value);
        }
        EXPECT_FALSE(this->deviceName.empty());
    }

private:
    // The allowed list is signed, so the source is compared after a cast to int16_t. 0xFFFF
    // returns before the cast, where it would become -1. For example, source 1 passes against an
    // allowed list of {0, 1}.
    static void expectSource(uint16_t source, const std::vector<int16_t>& allowed) {
        if (source == 0xFFFF) {
            return;
        }
        bool found = false;
        for (int16_t a : allowed) {
            found = found || a == static_cast<int16_t>(source);
        }
        EXPECT_TRUE(found) << "source " << source << " is not allowed";
    }
    // A kind the model lacks (count 0, perhaps with a placeholder entry) has no range in force.
    static void expectInForce(const RangedMeasurement_t& inForce, const std::vector<RangedMeasurement_t>& table,
                              size_t count) {
        // With no ranges of this kind, only the prefix is checked, and it must be UnitPfxNone.
        // Otherwise min, max, step and unit must equal entry 0; the prefix is not compared in that
        // branch.
        if (count == 0 || table.empty()) {
            EXPECT_EQ(inForce.prefix, UnitPfxNone);
            return;
        }
        EXPECT_EQ(inForce.min, table[0].min);
        EXPECT_EQ(inForce.max, table[0].max);
        EXPECT_EQ(inForce.step, table[0].step);
        EXPECT_EQ(inForce.unit, table[0].unit);
    }
};

// The fixture is empty: each TYPED_TEST below runs once per type in ModelTypes, so 19 models × 5
// tests give 95 instances.
template <class Model>
class ModelInvariants : public ::testing::Test {};

TYPED_TEST_SUITE(ModelInvariants, ModelTypes);

TYPED_TEST(ModelInvariants, CountsMatchTheirTables) {
    Inspected<TypeParam> model;
    model.expectCounts();
}

TYPED_TEST(ModelInvariants, OptionStringsMatchTheirGroups) {
    Inspected<TypeParam> model;
    // IsEmpty prints the collected problem descriptions when it fails, so a broken model shows
    // every mismatch at once.
    EXPECT_THAT(model.switchProblems(), IsEmpty());
    model.expectRateSwitches();
}

TYPED_TEST(ModelInvariants, CompensationTablesAreConsistent) {
    Inspected<TypeParam> model;
    EXPECT_THAT(model.compensationProblems(), IsEmpty());
}

TYPED_TEST(ModelInvariants, ModesAndSources) {
    Inspected<TypeParam> model;
    model.expectModesAndSources();
}

TYPED_TEST(ModelInvariants, FirstEntriesInForce) {
    Inspected<TypeParam> model;
    model.expectFirstEntriesInForce();
}

} // namespace
