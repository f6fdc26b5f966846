/*
 * Builds a two-channel MessageDispatcher_Dravik with a plain linear code per compensation value,
 * so tests can drive the base class's compensation layer and read back what it did. The
 * constructor lays out the switch words, option bits and compensation switches and declares five
 * value controls. checkCompensationsValues validates the values and caps the membrane range, and
 * fillCompensationsRegistersTxData turns the current channel's values into five address and code
 * pairs. It compares them with lastWritten, which updateWrittenCompesantionValues fills and
 * initializeCompensations resets to zeros.
 */
#ifndef TESTS_COMPENSATIONMODEL_H
#define TESTS_COMPENSATIONMODEL_H

// A two-channel family model with plain linear compensation arithmetic, for the
// mechanics of the compensation layer.
//
// Switch image: word 0 common (ResetChip bit 14, ResetDComp bit 15); word 1 + c
// is channel c's block (words per channel 1):
//   bit 0 Cfast (pipette)   bit 1 Cslow (membrane)   bit 2 Corr_EN   bit 3 Pred_EN
//   bit 4 RLeak_EN          bit 5 CC_Cfast           bit 6 CC_BridgeDIS (polarity 0)
//   bit 8 Corr_BW (correction option)                bit 9 Pred_range (prediction option)
// Registers: channel c writes five codes at c x 8 + 2 + k (pipette, membrane, leak,
// current-clamp pipette, bridge); a code is round((value - min) / step) while the
// group's master and the compensation's enable flag are on, else 0.

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "messagedispatcher_dravik.h"

class CompensationModel : public MessageDispatcher_Dravik {
public:
    static constexpr uint16_t Channels = 2;
    static constexpr uint16_t Stride = 8;
    static constexpr uint16_t FirstRegister = 2;
    static constexpr uint16_t Registers = 5;
    using Codes = std::array<uint16_t, Registers>;

    explicit CompensationModel(const std::string& serial = "SIM1") : MessageDispatcher_Dravik(serial) {
        using namespace dvkCommLib;
        deviceName = "CompensationModel";
        currentChannelsNum = Channels;
        voltageChannelsNum = Channels;
        totalChannelsNum = 2 * Channels;
        maxDataMessageSize = 122;

        // Three switch words: the common word 0 and one word per channel.
        switchWordsNum = 1 + Channels;
        wordsPerChannel = 1;
        switchesStatus.assign(switchWordsNum, 0);
        switchesNames.assign(switchWordsNum, std::vector<std::string>(16, "free"));
        resetChipSwitch = {0, 0x4000};
        resetDigitalOffsetSwitch = {0, 0x8000};
        registerStride = Stride;

        compensationsAvailable = {true, true, false, true, true, true, true, true};
        compensationOptionNames[CompResistanceCorrection] = {"BW 160Hz", "BW 1.6kHz"};
        // Option switches sit in word 1, channel 0's block: bit 8 for the correction bandwidth,
        // bit 9 for the prediction option.
        compensationOptionSwitches[CompResistanceCorrection] = {1, 0x0100};
        compensationOptionNames[CompResistancePrediction] = {"BW gain x2", "BW gain x3"};
        compensationOptionSwitches[CompResistancePrediction] = {1, 0x0200};
        // Each of the seven compensations gets one bit of word 1, in list order from 0x01 to 0x40;
        // the polarity string's final 0 gives bridge balance, the last, polarity 0 as in the table
        // above.
        assignCompensationSwitches({1, 1, 1, 1, 1, 1, 1}, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40},
                                   {CompPipette, CompMembrane, CompResistanceCorrection, CompResistancePrediction,
                                    CompLeakConductance, CompCCPipette, CompBridgeBalance},
                                   "1111110");
        compensationRegistersNum = Registers;

        const int32_t p = 1, n = 2, M = 7;
        // Pipette range 0 to 31.875 in steps of 0.125: 256 steps, codes 0 to 255.
        declare(ValuePipetteCapacitance, 0.0, 31.875, 0.125, p, "F", "Pipette\nCapacitance");
        declare(ValueCCPipetteCapacitance, 0.0, 31.875, 0.125, p, "F", "Pipette\nCapacitance");
        declare(ValueMembraneCapacitance, 0.0, 100.0, 0.5, p, "F", "Membrane\nCapacitance");
        declare(ValueLeakConductance, 0.0, 20.0, 0.078125, n, "S", "Leak\nConductance");
        declare(ValueBridgeBalanceResistance, 0.0, 40.0, 40.0 / 255.0, M, "Ohm", "Bridge\nResistance");

        digitalFilter.initializeFilterVariables(voltageChannelsNum, currentChannelsNum, 10.0);
    }

    void selectChannelsResolutions() override {}
    void selectVoltageOffsetResolution() override {}

    void initializeCompensations() override {
        MessageDispatcher_Dravik::initializeCompensations();
        // One row of five zero codes per current channel, so written(c) is valid only for c below
        // currentChannelsNum.
        lastWritten.assign(currentChannelsNum, Codes{});
    }

    // Every value inside its control's range widened by half a step; the pipette
    // takes its share of the membrane range.
    bool checkCompensationsValues() override {
        // Open interval widened by half a step on each side, e.g. the pipette accepts 31.9 (below
        // 31.9375) but rejects 31.94.
        for (CompensationValue_t v : registerValues) {
            const dvkCommLib::CompensationControl_t& k = compensationControls[v];
            const double x = compensationValue(v);
            if (!(x > k.min - k.step / 2.0 && x < k.max + k.step / 2.0)) {
                // Returns before touching maxCompensable, so a rejected value leaves the membrane
                // cap as it was.
                return false;
            }
        }
        dvkCommLib::CompensationControl_t& membrane = compensationControls[ValueMembraneCapacitance];
        // Pipette 2.5 leaves the membrane 97.5 of its 100.
        membrane.maxCompensable = membrane.max - compensationValue(ValuePipetteCapacitance);
        return true;
    }

    bool fillCompensationsRegistersTxData(std::vector<uint16_t>& txDataMessage) override {
        // Works on compensationsChannel only; just that channel's row of lastWritten is compared.
        const uint16_t c = compensationsChannel;
        bool changed = false;
        for (uint16_t k = 0; k < Registers; k++) {
            const CompensationValue_t v = registerValues[k];
            const dvkCommLib::CompensationControl_t& control = compensationControls[v];
            const Compensation_t comp = registerCompensations[k];
            uint16_t code = 0;
            // A code is nonzero only when both the group master and the compensation's own enable
            // flag are on; either one off writes 0.
            if (compensationsMasterOn(groupOf(comp)) && compensationEnabled(comp)) {
                // E.g. membrane 12.3 gives (12.3 - 0) / 0.5 = 24.6, rounded to 25.
                code = static_cast<uint16_t>(std::lround((compensationValue(v) - control.min) / control.step));
            }
            // Address c x 8 + 2 + k: channel 0 uses 2 to 6, channel 1 uses 10 to 14; the message
            // needs ten words, indices 0 to 9.
            txDataMessage[2 * k] = static_cast<uint16_t>(c * Stride + FirstRegister + k);
            txDataMessage[2 * k + 1] = code;
            changed = changed || code != lastWritten[c][k];
        }
        // False when all five codes equal the last written ones, the case in which the tests see
        // WarningNoValueChanged.
        return changed;
    }

    void updateWrittenCompesantionValues(const std::vector<uint16_t>& txDataMessage) override {
        for (uint16_t k = 0; k < Registers; k++) {
            lastWritten[compensationsChannel][k] = txDataMessage[2 * k + 1];
        }
    }

    // --- what the tests read back ---
    uint16_t channel() const { return compensationsChannel; }
    bool inEffect(Compensation_t comp, uint16_t c) const { return compensationsInEffectFlags[comp][c]; }
    bool enabled(Compensation_t comp, uint16_t c) const { return compensationsEnableFlags[comp][c]; }
    bool master(CompensationGroup_t group, uint16_t c) const { return compensationsMasterFlags[group][c]; }
    uint16_t option(Compensation_t comp, uint16_t c) const { return selectedCompensationOptions[comp][c]; }
    double value(CompensationValue_t v, uint16_t c) const { return compensationValues[v][c]; }
    Codes written(uint16_t c) const { return lastWritten[c]; }
    std::vector<uint16_t> switches() {
        std::vector<uint16_t> words;
        std::vector<std::vector<std::string>> names;
        (void)getSwitchesStatus(words, names);
        return words;
    }

private:
    void declare(CompensationValue_t v, double min, double max, double step, int32_t prefix, const char* unit,
                 const char* name) {
        dvkCommLib::CompensationControl_t& k = compensationControls[v];
        k.implemented = true;
        k.min = min;
        k.max = max;
        k.maxCompensable = max;
        k.step = step;
        // Count of code values including both ends, e.g. (100 - 0) / 0.5 + 1 = 201 for the
        // membrane.
        k.steps = std::round((max - min) / step) + 1.0;
        k.decimals = 2;
        // Every control starts at its minimum, with maxCompensable at the full maximum until
        // checkCompensationsValues caps the membrane.
        k.value = min;
        k.prefix = prefix;
        k.unit = unit;
        k.name = name;
    }

    // Parallel to registerCompensations: index k pairs a value with the compensation that enables
    // it and fixes its register offset k, so the pipette is at 2 and bridge balance at 6.
    static constexpr std::array<CompensationValue_t, Registers> registerValues{
        ValuePipetteCapacitance, ValueMembraneCapacitance, ValueLeakConductance, ValueCCPipetteCapacitance,
        ValueBridgeBalanceResistance};
    static constexpr std::array<Compensation_t, Registers> registerCompensations{
        CompPipette, CompMembrane, CompLeakConductance, CompCCPipette, CompBridgeBalance};

    std::vector<Codes> lastWritten;
};

#endif
