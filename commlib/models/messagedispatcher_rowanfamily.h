#ifndef DVKCOMMLIB_MESSAGEDISPATCHER_ROWANFAMILY_H
#define DVKCOMMLIB_MESSAGEDISPATCHER_ROWANFAMILY_H

#include <string>
#include <vector>

#include "messagedispatcher_dravik.h"
#include "rowanarithmetic.h"
#include "rowanchiptables.h"

// The operations that every board built on the Rowan chip shares: the sampling-rate
// switches, the two leak controls, the resolutions, and the compensation test, fill
// and record of the chip arithmetic (rowanarithmetic.h). A board derives from it and
// fills, in its constructor, the tables of its bases and the declarations below; it
// adds no operation of its own unless the board differs.
class MessageDispatcher_RowanFamily : public MessageDispatcher_Dravik {
public:
    explicit MessageDispatcher_RowanFamily(std::string deviceId);

    // The rate switches first, then the base rate command; with no rate switches
    // declared, the base rate command alone.
    dvkCommLib::ErrorCodes_t setSamplingRate(uint16_t samplingRateIdx) override;
    // Through leak control A or B, whichever serves the voltage-clamp current range in force.
    dvkCommLib::ErrorCodes_t setLeakConductance(dvkCommLib::Measurement value) override;
    // Always 0: a copy of leak control A or B.
    dvkCommLib::ErrorCodes_t getLeakConductanceControl(dvkCommLib::CompensationControl_t& control) override;
    // The family's state, then the last-written codes of every channel at 0.
    void initializeCompensations() override;
    void selectChannelsResolutions() override;
    void selectVoltageOffsetResolution() override;
    bool checkCompensationsValues() override;
    bool fillCompensationsRegistersTxData(std::vector<uint16_t>& txDataMessage) override;
    void updateWrittenCompesantionValues(const std::vector<uint16_t>& txDataMessage) override;

protected:
    // --- the Rowan chip's tables, the same on every board built on it but for the
    // steps of the board's gain stages (messagedispatcher_rowanfamily_tables.cpp) ---
    // The four range tables.
    void fillChipRanges(const dvkCommLib::rowan::BoardScale_t& scale);
    // Rates (nominal and real), ratios and the voltage stimulus filters.
    void fillChipSampling();
    // Protocol limits and code units, and the offset control with its codes.
    void fillChipProtocolLimits(const dvkCommLib::rowan::BoardScale_t& scale);
    // Controls and register ranges.
    void fillChipCompensations();
    // The switch groups of the boards wired as the Rowan board is (the Rowan board and the
    // multi-channel boards): ranges, rates, stimulus filters (with the current filter names),
    // and the compensation options and switches, all in word 3 of a channel's block; the
    // compensation registers from register 4 of a channel's block.
    void fillRowanBoardWiring();

    // --- board declarations, filled by the board constructor ---
    // One option string per sampling rate; empty on a board without rate switches.
    dvkCommLib::SwitchGroup_t samplingRateSwitches;
    // The chip's register ranges; the other limits are read from the controls.
    dvkCommLib::rowan::RegisterRanges_t compensationRegisterRanges;
    // Channel-0 address of the first compensation register.
    uint16_t firstCompensationRegister = 0;
    // Leak control A serves the voltage-clamp current ranges below this index, B the others.
    uint16_t leakControlBFromRange = 2;
    dvkCommLib::CompensationControl_t leakConductanceControlA;
    dvkCommLib::CompensationControl_t leakConductanceControlB;

    // The constants and the selected channel as the arithmetic takes them.
    dvkCommLib::rowan::Constants_t arithmeticConstants() const;
    dvkCommLib::rowan::ChannelState_t selectedChannelState() const;
    const dvkCommLib::CompensationControl_t& selectedLeakControl() const;

    dvkCommLib::rowan::WrittenCodes_t writtenCompensationCodes;
};

#endif
