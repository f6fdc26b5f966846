#ifndef DVKCOMMLIB_MESSAGEDISPATCHER_DRAVIK_H
#define DVKCOMMLIB_MESSAGEDISPATCHER_DRAVIK_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "messagedispatcher.h"

// The amplifier family: its framing and everything about compensations. A model
// fills the compensation tables in its constructor and implements the three
// pure operations (check, fill, record); the layer owns the per-channel state,
// the switch and register messages and the roll-back on a failed send.
class MessageDispatcher_Dravik : public MessageDispatcher {
public:
    // Index of a compensation in the flags, options and the compensation switch table.
    enum Compensation_t : uint16_t {
        CompPipette = 0,
        CompMembrane = 1,
        CompResistanceCompensation = 2,
        CompResistanceCorrection = 3,
        CompResistancePrediction = 4,
        CompLeakConductance = 5,
        CompCCPipette = 6,
        CompBridgeBalance = 7,
        CompensationsNum = 8
    };

    // Index of a compensation value and of the control that describes it.
    enum CompensationValue_t : uint16_t {
        ValuePipetteCapacitance = 0,
        ValueCCPipetteCapacitance = 1,
        ValueMembraneCapacitance = 2,
        ValueAccessResistance = 3,
        ValueResistanceCorrectionPercentage = 4,
        ValueResistanceCorrectionLag = 5,
        ValueResistancePredictionPercentage = 6,
        ValueResistancePredictionBandwidthGain = 7,
        ValueResistancePredictionTau = 8,
        ValueLeakConductance = 9,
        ValueBridgeBalanceResistance = 10,
        CompensationValuesNum = 11
    };

    // Clamp groups, each with one master flag per channel.
    enum CompensationGroup_t : uint16_t {
        GroupVoltageClamp = 0, // compensations 0 to 5
        GroupCurrentClamp = 1, // compensations 6 and 7
        CompensationGroupsNum = 2
    };

    // One switch that follows the in-effect flag of a compensation on the
    // selected channel: `word` is the offset within the channel's switch block.
    struct CompensationSwitch_t {
        uint16_t word = 0;
        uint16_t mask = 0;
        uint16_t compensation = 0;
        char polarityText = '1';
        bool polarity = true; // the switch is 1 while the in-effect flag equals this
    };

    explicit MessageDispatcher_Dravik(std::string deviceId);
    ~MessageDispatcher_Dravik() override;

    // --- engine operations this layer implements, in slot order ---
    // 0x40003 (selection kept) for a channel not below the current-channel count.
    dvkCommLib::ErrorCodes_t setCompensationsChannel(uint16_t channelIdx) override;
    dvkCommLib::ErrorCodes_t turnVoltageCompensationsOn(bool on) override;
    dvkCommLib::ErrorCodes_t turnCurrentCompensationsOn(bool on) override;
    dvkCommLib::ErrorCodes_t turnPipetteCompensationOn(bool on) override;
    dvkCommLib::ErrorCodes_t turnCCPipetteCompensationOn(bool on) override;
    dvkCommLib::ErrorCodes_t turnMembraneCompensationOn(bool on) override;
    dvkCommLib::ErrorCodes_t turnResistanceCompensationOn(bool on) override;
    dvkCommLib::ErrorCodes_t turnResistanceCorrectionOn(bool on) override;
    dvkCommLib::ErrorCodes_t turnResistancePredictionOn(bool on) override;
    dvkCommLib::ErrorCodes_t turnLeakConductanceCompensationOn(bool on) override;
    dvkCommLib::ErrorCodes_t turnBridgeBalanceCompensationOn(bool on) override;
    dvkCommLib::ErrorCodes_t setPipetteCompensationOptions(uint16_t optionIdx) override;
    dvkCommLib::ErrorCodes_t setCCPipetteCompensationOptions(uint16_t optionIdx) override;
    dvkCommLib::ErrorCodes_t setMembraneCompensationOptions(uint16_t optionIdx) override;
    dvkCommLib::ErrorCodes_t setResistanceCompensationOptions(uint16_t optionIdx) override;
    dvkCommLib::ErrorCodes_t setResistanceCorrectionOptions(uint16_t optionIdx) override;
    dvkCommLib::ErrorCodes_t setResistancePredictionOptions(uint16_t optionIdx) override;
    dvkCommLib::ErrorCodes_t setLeakConductanceCompensationOptions(uint16_t optionIdx) override;
    dvkCommLib::ErrorCodes_t setBridgeBalanceCompensationOptions(uint16_t optionIdx) override;
    dvkCommLib::ErrorCodes_t setPipetteCapacitance(dvkCommLib::Measurement value) override;
    dvkCommLib::ErrorCodes_t setCCPipetteCapacitance(dvkCommLib::Measurement value) override;
    dvkCommLib::ErrorCodes_t setMembraneCapacitance(dvkCommLib::Measurement value) override;
    dvkCommLib::ErrorCodes_t setAccessResistance(dvkCommLib::Measurement value) override;
    dvkCommLib::ErrorCodes_t setResistanceCorrectionPercentage(dvkCommLib::Measurement value) override;
    dvkCommLib::ErrorCodes_t setResistanceCorrectionLag(dvkCommLib::Measurement value) override;
    dvkCommLib::ErrorCodes_t setResistancePredictionPercentage(dvkCommLib::Measurement value) override;
    dvkCommLib::ErrorCodes_t setResistancePredictionBandwidthGain(dvkCommLib::Measurement value) override;
    dvkCommLib::ErrorCodes_t setResistancePredictionTau(dvkCommLib::Measurement value) override;
    dvkCommLib::ErrorCodes_t setLeakConductance(dvkCommLib::Measurement value) override;
    dvkCommLib::ErrorCodes_t setBridgeBalanceResistance(dvkCommLib::Measurement value) override;
    dvkCommLib::ErrorCodes_t hasPipetteCompensation() override;
    dvkCommLib::ErrorCodes_t hasCCPipetteCompensation() override;
    dvkCommLib::ErrorCodes_t hasMembraneCompensation() override;
    dvkCommLib::ErrorCodes_t hasResistanceCompensation() override;
    dvkCommLib::ErrorCodes_t hasResistanceCorrection() override;
    dvkCommLib::ErrorCodes_t hasResistancePrediction() override;
    dvkCommLib::ErrorCodes_t hasLeakConductanceCompensation() override;
    dvkCommLib::ErrorCodes_t hasBridgeBalanceCompensation() override;
    dvkCommLib::ErrorCodes_t getPipetteCompensationOptions(std::vector<std::string>& options) override;
    dvkCommLib::ErrorCodes_t getCCPipetteCompensationOptions(std::vector<std::string>& options) override;
    dvkCommLib::ErrorCodes_t getMembraneCompensationOptions(std::vector<std::string>& options) override;
    dvkCommLib::ErrorCodes_t getResistanceCompensationOptions(std::vector<std::string>& options) override;
    dvkCommLib::ErrorCodes_t getResistanceCorrectionOptions(std::vector<std::string>& options) override;
    dvkCommLib::ErrorCodes_t getResistancePredictionOptions(std::vector<std::string>& options) override;
    dvkCommLib::ErrorCodes_t getLeakConductanceCompensationOptions(std::vector<std::string>& options) override;
    dvkCommLib::ErrorCodes_t getBridgeBalanceCompensationOptions(std::vector<std::string>& options) override;
    dvkCommLib::ErrorCodes_t getPipetteCapacitanceControl(dvkCommLib::CompensationControl_t& control) override;
    dvkCommLib::ErrorCodes_t getCCPipetteCapacitanceControl(dvkCommLib::CompensationControl_t& control) override;
    dvkCommLib::ErrorCodes_t getMembraneCapacitanceControl(dvkCommLib::CompensationControl_t& control) override;
    dvkCommLib::ErrorCodes_t getAccessResistanceControl(dvkCommLib::CompensationControl_t& control) override;
    dvkCommLib::ErrorCodes_t getResistanceCorrectionPercentageControl(
        dvkCommLib::CompensationControl_t& control) override;
    dvkCommLib::ErrorCodes_t getResistanceCorrectionLagControl(dvkCommLib::CompensationControl_t& control) override;
    dvkCommLib::ErrorCodes_t getResistancePredictionPercentageControl(
        dvkCommLib::CompensationControl_t& control) override;
    dvkCommLib::ErrorCodes_t getResistancePredictionBandwidthGainControl(
        dvkCommLib::CompensationControl_t& control) override;
    dvkCommLib::ErrorCodes_t getResistancePredictionTauControl(dvkCommLib::CompensationControl_t& control) override;
    dvkCommLib::ErrorCodes_t getLeakConductanceControl(dvkCommLib::CompensationControl_t& control) override;
    dvkCommLib::ErrorCodes_t getBridgeBalanceResistanceControl(dvkCommLib::CompensationControl_t& control) override;
    // Sizes every per-channel list to the current-channel count, all 0 or false.
    // Models that keep per-channel state of their own override it and call it first.
    void initializeCompensations() override;

    // --- model operations (the layer calls them for the selected channel only) ---
    // True when the channel's values can be encoded; when true, also rewrites the
    // controls' maxCompensable from the channel's other values.
    virtual bool checkCompensationsValues() = 0;
    // Fills the zeroed payload (compensationRegistersNum address/code pairs) with the
    // channel's register codes (the off code where the master or enable flag is off);
    // true when any code differs from the codes last written for the channel.
    virtual bool fillCompensationsRegistersTxData(std::vector<uint16_t>& txDataMessage) = 0;
    // Records the code words of an acknowledged payload as the codes last written.
    virtual void updateWrittenCompesantionValues(const std::vector<uint16_t>& txDataMessage) = 0;
    // Sends the image with every option switch of the channel set for options other than 0.
    virtual dvkCommLib::ErrorCodes_t setCompensationsOptions();
    // Writes the compensation switch table into the channel's block of `txDataMessage`.
    virtual void compensationsFlags2Switches(std::vector<uint16_t>& txDataMessage);

protected:
    // Sends the register codes when one changed; a failure is not reported (the
    // codes last written stay, so the next register message repeats them).
    void updateCompensations();
    // Sets the channel's entry of `masterFlags` (or `enableFlags`), sends the switch image
    // and then the registers; on a failed send the flag is restored.
    dvkCommLib::ErrorCodes_t turnCompensationsOn(std::vector<bool>& masterFlags, bool on);
    dvkCommLib::ErrorCodes_t turnCompensationOn(std::vector<bool>& enableFlags, bool on);
    // Stores `value` (in the control's prefix) in `entry`, checks and sends it;
    // `entry` is left as it was on a refusal or a failed send.
    dvkCommLib::ErrorCodes_t setCompensationValue(double& entry, const dvkCommLib::CompensationControl_t& control,
                                                  dvkCommLib::Measurement value);
    // The same for the selected channel's entry of value `valueIdx`, checked against
    // the per-channel state (for models that describe a value with a control of their own).
    dvkCommLib::ErrorCodes_t setCompensationValue(CompensationValue_t valueIdx,
                                                  const dvkCommLib::CompensationControl_t& control,
                                                  dvkCommLib::Measurement value);

    // True once the per-channel state covers the selected channel.
    bool compensationsReady() const { return compensationsChannel < compensationsChannelsNum; }
    static CompensationGroup_t groupOf(Compensation_t compensation) {
        return compensation >= CompCCPipette ? GroupCurrentClamp : GroupVoltageClamp;
    }

    // Shorthands for the model arithmetic, on the selected channel.
    double compensationValue(CompensationValue_t valueIdx) const {
        return compensationValues[valueIdx][compensationsChannel];
    }
    bool compensationsMasterOn(CompensationGroup_t group) const {
        return compensationsMasterFlags[group][compensationsChannel];
    }
    bool compensationEnabled(Compensation_t compensation) const {
        return compensationsEnableFlags[compensation][compensationsChannel];
    }

    // --- model declarations: filled by the model constructor ---
    std::array<bool, CompensationsNum> compensationsAvailable{};
    // Empty: the compensation has no options.
    std::array<std::vector<std::string>, CompensationsNum> compensationOptionNames;
    // Word offset within the channel's block and mask; used only where there are options.
    std::array<dvkCommLib::SingleSwitch_t, CompensationsNum> compensationOptionSwitches{};
    std::vector<CompensationSwitch_t> compensationSwitches;
    // Register pairs of one compensation message.
    uint16_t compensationRegistersNum = 0;
    // One record for all channels; maxCompensable describes the selected channel.
    std::array<dvkCommLib::CompensationControl_t, CompensationValuesNum> compensationControls;

    // Fills the compensation switch table; polarities as text, '1' or '0' per switch.
    void assignCompensationSwitches(const std::vector<uint16_t>& words, const std::vector<uint16_t>& masks,
                                    const std::vector<uint16_t>& compensations, const std::string& polarities);

    // --- what the model classes share (messagedispatcher_dravik_models.cpp) ---
    // `channels` current channels and as many voltage channels.
    void declareChannels(uint16_t channels);
    // Voltage, zero-current and current clamp, each channel reading source 0 (the
    // voltage-clamp side) or 1 (the current-clamp side), chosen through the two registers.
    void declareClampSources(uint16_t voltageSourceRegister, uint16_t currentSourceRegister);
    // Last in a constructor: the first entry of every range table that has entries and of
    // the real rates, their resolutions, and the filter rows at that rate.
    void selectFirstEntries();
    // The reading resolutions, the holding values (only `withHolding`) and the filter rows
    // of the two sources (0 the voltage-clamp side, 1 the current-clamp side, any other
    // leaves its channel as it is), then the voltage offset and the filter coefficients.
    void selectSourceResolutions(int32_t voltageSourceIdx, int32_t currentSourceIdx, bool withHolding);
    // 0 while the voltage channel reads source 0, else the last offset answer in the
    // prefix of the current-clamp voltage range.
    void selectVoltageOffset(int32_t voltageSourceIdx);
    // The correction bandwidth and prediction gain options, switched by bits 9 and 10 of
    // word `word` of a channel's block.
    void declareResistanceOptions(uint16_t word);
    // The maxCompensable of the four controls that the channel's other values limit.
    void setCompensableMaxima(double membrane, double access, double correction, double prediction);

    // --- per-channel state: [kind][channel], sized by initializeCompensations ---
    uint16_t compensationsChannel = 0;
    uint16_t compensationsChannelsNum = 0;
    std::array<std::vector<double>, CompensationValuesNum> compensationValues;
    std::array<std::vector<bool>, CompensationGroupsNum> compensationsMasterFlags;
    std::array<std::vector<bool>, CompensationsNum> compensationsEnableFlags;
    std::array<std::vector<bool>, CompensationsNum> compensationsInEffectFlags;
    std::array<std::vector<uint16_t>, CompensationsNum> selectedCompensationOptions;

private:
    dvkCommLib::ErrorCodes_t turnCompensationOnAt(Compensation_t compensation, bool on);
    dvkCommLib::ErrorCodes_t turnGroupOn(CompensationGroup_t group, bool on);
    dvkCommLib::ErrorCodes_t setCompensationOptionAt(Compensation_t compensation, uint16_t optionIdx);
    dvkCommLib::ErrorCodes_t setCompensationValueAt(CompensationValue_t valueIdx, dvkCommLib::Measurement value);
    dvkCommLib::ErrorCodes_t hasCompensationAt(Compensation_t compensation) const;
    dvkCommLib::ErrorCodes_t getOptionsAt(Compensation_t compensation, std::vector<std::string>& options) const;
    dvkCommLib::ErrorCodes_t getControlAt(CompensationValue_t valueIdx,
                                          dvkCommLib::CompensationControl_t& control) const;
};

#endif
