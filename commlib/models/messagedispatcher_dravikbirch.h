#ifndef DVKCOMMLIB_MESSAGEDISPATCHER_DRAVIKBIRCH_H
#define DVKCOMMLIB_MESSAGEDISPATCHER_DRAVIKBIRCH_H

#include <string>
#include <vector>

#include "bircharithmetic.h"
#include "boardtables.h"
#include "messagedispatcher_alderfamily.h"

// The single-channel Birch board: voltage, zero-current and current clamp, both
// hold tuners, slave mode, and seven compensation registers of its own arithmetic.
class MessageDispatcher_DravikBirch : public MessageDispatcher_AlderFamily {
public:
    explicit MessageDispatcher_DravikBirch(std::string deviceId);
    ~MessageDispatcher_DravikBirch() override;

    void selectChannelsResolutions() override;
    void selectVoltageOffsetResolution() override;
    bool checkCompensationsValues() override;

protected:
    std::vector<uint16_t> initialRegisterCodes() const override;
    std::vector<uint16_t> selectedChannelCodes() const override;

    dvkCommLib::birch::Values_t selectedChannelValues() const;
    dvkCommLib::birch::Flags_t selectedChannelFlags() const;

    void fillChannelsAndRanges() override;
    void fillSwitches() override;
    void fillRegistersAndLimits() override;
    void fillCompensations() override;
};

// Firmware that cannot be triggered by its digital input.
class MessageDispatcher_DravikBirch_V02 : public MessageDispatcher_DravikBirch {
public:
    explicit MessageDispatcher_DravikBirch_V02(std::string deviceId);
};

// Firmware that also lacks both hold tuners.
class MessageDispatcher_DravikBirch_V01 : public MessageDispatcher_DravikBirch_V02 {
public:
    explicit MessageDispatcher_DravikBirch_V01(std::string deviceId);
};

// Firmware that also lacks the programmable digital output, and whose voltage
// channel always reads the current-clamp voltage.
class MessageDispatcher_DravikBirch_V00 : public MessageDispatcher_DravikBirch_V01 {
public:
    explicit MessageDispatcher_DravikBirch_V00(std::string deviceId);

    void selectChannelsResolutions() override;
    void selectVoltageOffsetResolution() override;
};

#endif
