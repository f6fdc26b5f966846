#ifndef DVKCOMMLIB_MESSAGEDISPATCHER_DRAVIKALDER_H
#define DVKCOMMLIB_MESSAGEDISPATCHER_DRAVIKALDER_H

#include <string>
#include <vector>

#include "alderarithmetic.h"
#include "boardtables.h"
#include "messagedispatcher_alderfamily.h"
#include "switchgroup.h"

// The single-channel, voltage-clamp-only Alder board. Its compensation switches
// follow one of eight patterns chosen by the enable flags, and its correction
// register depends on the voltage-clamp current range.
class MessageDispatcher_DravikAlder : public MessageDispatcher_AlderFamily {
public:
    explicit MessageDispatcher_DravikAlder(std::string deviceId);
    ~MessageDispatcher_DravikAlder() override;

    // The board has no channel sources: accepts any pair, sends nothing.
    dvkCommLib::ErrorCodes_t setChannelsSources(int16_t voltageSourcesIdx, int16_t currentSourcesIdx) override;
    // The base range change, then the compensation registers again when the values
    // still pass the check (the correction register follows the range).
    dvkCommLib::ErrorCodes_t setVCCurrentRange(uint16_t currentRangeIdx) override;
    void selectChannelsResolutions() override;
    void selectVoltageOffsetResolution() override;
    bool checkCompensationsValues() override;
    void compensationsFlags2Switches(std::vector<uint16_t>& txDataMessage) override;

protected:
    std::vector<uint16_t> initialRegisterCodes() const override;
    std::vector<uint16_t> selectedChannelCodes() const override;

    dvkCommLib::alder::Values_t selectedChannelValues() const;
    dvkCommLib::alder::Flags_t selectedChannelFlags() const;
    double correctionDivisor() const;

    // One option string per switch code (0 to 7).
    dvkCommLib::SwitchGroup_t compensationCodeSwitches;

    void fillChannelsAndRanges() override;
    void fillSwitches() override;
    void fillRegistersAndLimits() override;
    void fillCompensations() override;
};

// Firmware without the holding-voltage tuner.
class MessageDispatcher_DravikAlder_V01 : public MessageDispatcher_DravikAlder {
public:
    explicit MessageDispatcher_DravikAlder_V01(std::string deviceId);
};

// Firmware that also lacks the programmable digital output: one trigger per protocol.
class MessageDispatcher_DravikAlder_V00 : public MessageDispatcher_DravikAlder_V01 {
public:
    explicit MessageDispatcher_DravikAlder_V00(std::string deviceId);
};

#endif
