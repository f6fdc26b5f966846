/*
 * Each step computes a PID output from one window and returns how much it moved since the previous
 * step, along with the values behind it.
 */
#include "voltagetrackingpid.h"

void VoltageTrackingPid::reset() {
    errorIntegral = 0.0;
    previousError = 0.0;
    controlCurrent = 0.0;
}

VoltageTrackingStep_t VoltageTrackingPid::step(const QVector<double>& window, int nCh, int voltageOffset,
                                               double trackedVoltage, double samplingRate) {
    // A partial frame at the end is dropped. For example, 1003 values with nCh 4 gives 1000 values
    // and 250 frames; start is 200 / 4 * 4 = 200, so frames 50 to 249 are averaged.
    const int values = window.size() / nCh * nCh;
    const int frames = values / nCh;
    // The first fifth is left out: the voltage settles after the step that opened the window.
    const int start = values / 5 / nCh * nCh;
    const double* w = window.constData();
    double sum = 0.0;
    int count = 0;
    for (int o = start; o < values; o += nCh) {
        sum += w[o + voltageOffset];
        count++;
    }
    VoltageTrackingStep_t s;
    s.meanVoltage = sum / count; // NaN without frames
    s.error = trackedVoltage - s.meanVoltage;
    // The integral and the derivative both use the window's duration, frames / samplingRate
    // seconds.
    errorIntegral += s.error * frames / samplingRate;
    s.errorIntegral = errorIntegral;
    s.derivative = (s.error - previousError) * samplingRate / frames;
    previousError = s.error;
    const double u = DerivativeGain * s.derivative + IntegralGain * errorIntegral + ProportionalGain * s.error;
    s.controlCurrentChange = u - controlCurrent;
    controlCurrent = u;
    s.controlCurrent = u;
    return s;
}
