#ifndef SOAKFASTMODEL_H
#define SOAKFASTMODEL_H

#include <chrono>
#include <cstdint>
#include <memory>

// The fastest model for the soak run: an eight-channel amplifier (8 voltage + 8 current
// channels) on the simulated USB bridge, which plays the protocols the program sends at
// 200 kHz. Kept apart from Qt's headers, like the simulated bridge itself.
//
// What the channels carry, so that the run can be checked:
// - voltage 8: a staircase of the time, one code up every StairPoints time points, wrapping
//   after StairSteps steps; the recording proves from it that no sample was lost or doubled,
//   the live plot tells from it which sample it shows;
// - voltage 7: CalibrationCodes, constant, the scale of the staircase in the plot's units;
// - the other channels: the response of a 100 MOhm seal to the protocol's pulses, so that the
//   membrane test and the noise report on channel 1 have something to measure.
class FastModel {
public:
    using Clock = std::chrono::steady_clock;

    static const char Serial[];
    static constexpr double Rate = 200000.0;
    static constexpr int StairPoints = 128;
    static constexpr int StairSteps = 1 << 14;
    static constexpr int CalibrationCodes = 4096;
    static constexpr int StairChannel = 7;       // voltage channel index
    static constexpr int CalibrationChannel = 6; // voltage channel index

    // Installs the simulated bridge for the process until destroyed.
    FastModel();
    ~FastModel();

    // When time point `t` was due.
    Clock::time_point due(uint64_t timePoint) const;
    // The time point that is due now.
    uint64_t timePointNow() const;
    // The last time point of the staircase step whose offset from zero, in codes, reads
    // `codes`, taken as the latest such step not after `notAfter`.
    static uint64_t stepEnd(long codes, uint64_t notAfter);

private:
    struct Parts;
    std::unique_ptr<Parts> parts;
};

#endif
