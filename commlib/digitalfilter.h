#ifndef DVKCOMMLIB_DIGITALFILTER_H
#define DVKCOMMLIB_DIGITALFILTER_H

#include <cassert>
#include <cstdint>
#include <vector>

#include "errorcodes.h"

namespace dvkCommLib {

// Fourth-order Butterworth low- or high-pass filter, two biquad sections, one
// history per channel row. Rows 0..nV-1 are the voltage channels, nV..nV+nI-1
// the current channels. The owner serialises every call (it holds the lock
// that guards decoding); the class takes none.
class DigitalFilter {
public:
    struct Section {
        double b0 = 1.0;
        double b1 = 0.0;
        double b2 = 0.0;
        double a1 = 0.0;
        double a2 = 0.0;
    };
    struct CoefficientSet {
        Section first;
        Section second;
    };

    // No rows and a sampling rate of 0 (every cutoff rejected) until
    // initializeFilterVariables.
    DigitalFilter() = default;

    // Sizes and zeroes the histories and sets the sampling rate (kHz) the
    // filter starts from: the model's selected real rate. Allocates; call once
    // from the model's construction, never while decoding.
    void initializeFilterVariables(uint16_t voltageChannels, uint16_t currentChannels, double samplingRateKHz);

    // 0, or 0x40003 (settings kept) unless 0 < cutoff < samplingRate / 2.
    ErrorCodes_t setDigitalFilter(double cutoffKHz, bool lowPass, bool enabled);

    // Recomputes both coefficient sets from the settings and clears every
    // history; the ring index stays.
    void computeFilterCoefficients();

    // Store only: the owner recomputes when it needs to (after a rate change
    // with the filter enabled, after choosing the filtered channel kinds).
    void setSamplingRate(double samplingRateKHz) { samplingRate = samplingRateKHz; }
    void setVoltageFiltered(bool filtered) { voltageFiltered = filtered; }
    void setCurrentFiltered(bool filtered) { currentFiltered = filtered; }

    double getSamplingRate() const { return samplingRate; }
    double getCutoff() const { return cutoff; }
    bool isLowPass() const { return lowPass; }
    bool isEnabled() const { return enabled; }
    bool isVoltageFiltered() const { return voltageFiltered; }
    bool isCurrentFiltered() const { return currentFiltered; }
    const CoefficientSet& getVoltageCoefficients() const { return voltageCoefficients; }
    const CoefficientSet& getCurrentCoefficients() const { return currentCoefficients; }
    uint16_t getRowsNumber() const { return static_cast<uint16_t>(rows.size()); }

    // One filter step on `row` at the ring index; the result is left in the
    // row's output history (getFilteredValue).
    void applyVoltageFilter(unsigned short row, double x) { step(voltageCoefficients, row, x); }
    void applyCurrentFilter(unsigned short row, double x) { step(currentCoefficients, row, x); }

    double getFilteredValue(unsigned short row) const {
        assert(row < rows.size());
        return rows[row].output[slot0];
    }

    // After every frame: the ring index moves back by one (0 -> 2), so the
    // slot just written becomes "one sample ago".
    void moveRingIndexBack() {
        const uint8_t newest = slot0;
        slot0 = slot2;
        slot2 = slot1;
        slot1 = newest;
    }
    uint8_t getRingIndex() const { return slot0; }

private:
    struct RowHistory {
        double input[3];
        double first[3];
        double output[3];
    };

    void step(const CoefficientSet& c, unsigned short row, double x) {
        assert(row < rows.size());
        RowHistory& h = rows[row];
        h.input[slot0] = x;
        double y1 = c.first.b0 * x;
        y1 = y1 + (c.first.b1 * h.input[slot1] - c.first.a1 * h.first[slot1]);
        y1 = y1 + (c.first.b2 * h.input[slot2] - c.first.a2 * h.first[slot2]);
        h.first[slot0] = y1;
        double y2 = c.second.b0 * y1;
        y2 = y2 + (c.second.b1 * h.first[slot1] - c.second.a1 * h.output[slot1]);
        y2 = y2 + (c.second.b2 * h.first[slot2] - c.second.a2 * h.output[slot2]);
        h.output[slot0] = y2;
    }

    void clearHistories();

    double samplingRate = 0.0; // kHz
    double cutoff = 1.0;       // kHz
    bool lowPass = true;
    bool enabled = false;
    bool voltageFiltered = false;
    bool currentFiltered = false;

    CoefficientSet voltageCoefficients;
    CoefficientSet currentCoefficients;

    std::vector<RowHistory> rows;
    // Ring slots of the current sample, the previous one and the one before
    // (i, i + 1, i + 2 modulo 3), kept so the step needs no modulo.
    uint8_t slot0 = 0;
    uint8_t slot1 = 1;
    uint8_t slot2 = 2;
};

} // namespace dvkCommLib

#endif
