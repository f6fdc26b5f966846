#ifndef VOLTAGETRACKINGPID_H
#define VOLTAGETRACKINGPID_H

#include <QVector>

// What one window of the voltage tracking computed, in voltage range units and seconds.
struct VoltageTrackingStep_t {
    double meanVoltage = 0.0;
    double error = 0.0;
    double errorIntegral = 0.0;
    double derivative = 0.0;
    double controlCurrent = 0.0;
    double controlCurrentChange = 0.0;
};

// The PID rule that moves the control current so the membrane voltage reaches the tracked
// voltage. It keeps the integral, the previous error and the last output from window to
// window until reset; a NaN window keeps NaN in the integral until then.
class VoltageTrackingPid {
public:
    static constexpr double ProportionalGain = 1.0;
    static constexpr double IntegralGain = 0.2;
    static constexpr double DerivativeGain = 0.05;

    void reset();
    // One window of whole frames of `nCh` values; the voltage is the value at
    // `voltageOffset`, averaged over the last four fifths of the window.
    VoltageTrackingStep_t step(const QVector<double>& window, int nCh, int voltageOffset, double trackedVoltage,
                               double samplingRate);

private:
    double errorIntegral = 0.0;
    double previousError = 0.0;
    double controlCurrent = 0.0;
};

#endif
