#ifndef DVKCOMMLIB_MESSAGEDISPATCHER_ALDERFAMILY_H
#define DVKCOMMLIB_MESSAGEDISPATCHER_ALDERFAMILY_H

#include <string>
#include <vector>

#include "boardregisterarithmetic.h"
#include "boardtables.h"
#include "messagedispatcher_dravik.h"

// What the boards built on the Alder board's tables share: the Alder board itself and
// the Birch board (and the boards sold as them). Each fills, in its constructor, these
// tables and its own, and gives the codes of its register arithmetic, which the family
// writes and records per channel; its older-firmware classes mark themselves through
// the helpers below.
class MessageDispatcher_AlderFamily : public MessageDispatcher_Dravik {
public:
    explicit MessageDispatcher_AlderFamily(std::string deviceId);
    ~MessageDispatcher_AlderFamily() override;

    // The family's state, then every channel's last-written codes at the board's initial codes.
    void initializeCompensations() override;
    // The selected channel's codes from its register block on.
    bool fillCompensationsRegistersTxData(std::vector<uint16_t>& txDataMessage) override;
    void updateWrittenCompesantionValues(const std::vector<uint16_t>& txDataMessage) override;

protected:
    // --- building a board: its constructor calls buildBoard, which runs the board's fills
    // in this order, then names the model and selects the first entry of every table ---
    void buildBoard(const char* modelName);
    // Channels, clamp modes, ranges and rates.
    virtual void fillChannelsAndRanges() = 0;
    // Switch image, switch groups, LEDs and compensation switches.
    virtual void fillSwitches() = 0;
    // Registers, hold tuners and protocol limits.
    virtual void fillRegistersAndLimits() = 0;
    // Compensation availability, options and controls.
    virtual void fillCompensations() = 0;

    // --- the board's register arithmetic ---
    // What initializeCompensations records as last written, one code per register.
    virtual std::vector<uint16_t> initialRegisterCodes() const = 0;
    // The selected channel's codes, one per register (the compensation state is ready).
    virtual std::vector<uint16_t> selectedChannelCodes() const = 0;
    // The selected channel's values that every board of the family compensates.
    void readCompensationValues(dvkCommLib::CompensationValues_t& v) const;

    // --- the Alder tables (aldertables.h) ---
    // The four voltage-clamp current ranges and the one voltage-clamp voltage range.
    void fillAlderVoltageClampRanges();
    // Rates (nominal and real), ratios and the unfiltered voltage stimulus.
    void fillAlderSampling();
    // Voltage, time and frequency protocol limits, protocol items and triggers, the largest
    // data message, and the offset control with its codes.
    void fillAlderProtocolLimits();
    // The pipette control on `pipette` and the resistance-compensation controls.
    void fillAlderCompensationControls(const dvkCommLib::RegisterScale_t& pipette);

    // --- firmware versions: each version class derives from the next newer one and runs
    // after it, so the notes read from the newest missing feature down ---
    // Appends the note line(s) and reports the model string plus `suffix`.
    void markOlderFirmware(const char* suffix, const std::string& notes);
    // Firmware without the hold tuners: a note for each tuner the board has, then none.
    void markWithoutHoldTuners(const char* suffix);
    // Firmware without the programmable digital output: one trigger per protocol.
    void markWithoutDigitalOutput(const char* suffix);
    // The same board sold under another model string: the version suffix stays.
    void renameModel(const std::string& modelName);

private:
    dvkCommLib::LastWrittenCodes writtenCodes;
};

#endif
