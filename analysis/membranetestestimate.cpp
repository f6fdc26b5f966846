/*
 * Estimates membrane test values from a pulse's averaged current trace. The last fifth gives the
 * steady current, and the first four fifths give the transient's charge and decay ratio.
 */
#include "membranetestestimate.h"

#include <cmath>
#include <limits>

namespace {

// Start of the steady-state part: the last fifth.
int steadyStart(int samples) {
    // Multiplied as long so a large count cannot overflow; 10 samples give 8, leaving the mean of
    // the last 2.
    return static_cast<int>(4L * samples / 5);
}

} // namespace

double membraneTestSteadyState(const QVector<double>& pulseCurrent) {
    const int samples = pulseCurrent.size();
    const int s = steadyStart(samples);
    // Only an empty trace reaches here, since one sample gives start 0.
    if (s >= samples) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    double sum = 0.0;
    for (int k = s; k < samples; k++) {
        sum += pulseCurrent.at(k);
    }
    return sum / (samples - s);
}

MembraneTestResult_t membraneTestEstimate(double baselineVoltage, double baselineCurrent, double pulseVoltage,
                                          const QVector<double>& pulseCurrent, double samplingRate) {
    const int samples = pulseCurrent.size();
    const int s = steadyStart(samples);
    const double* trace = pulseCurrent.constData();
    const double iss = membraneTestSteadyState(pulseCurrent);
    const double dI = iss - baselineCurrent;
    const double dV = pulseVoltage - baselineVoltage;
    const double rt = dV / dI;

    // Charge of the transient above the steady state, as a sample sum.
    double q = 0.0;
    for (int k = 0; k < s; k++) {
        q += trace[k] - iss;
    }

    // Ratio of successive samples after the transient's last extreme.
    double s1 = 0.0;
    double s2 = 0.0;
    if (samples >= 3) {
        double extreme = 0.0;
        bool previousWasExtreme = false;
        for (int k = 1; k < s; k++) {
            const double j = trace[k] - iss;
            const double previous = trace[k - 1] - iss;
            if (!previousWasExtreme) {
                s2 += previous * previous;
                s1 += j * previous;
            }
            previousWasExtreme = dV >= 0.0 ? j > extreme : j < extreme;
            if (previousWasExtreme) {
                extreme = j;
                s1 = s2 = 0.0;
            }
        }
    }
    // Least-squares ratio of each sample to the one before it, over the pairs after the last
    // extreme, with the pair starting at the extreme itself excluded.
    const double r = s1 / s2;
    // A ratio of 0.5 at 10000 Hz gives tau = 1 / (0.693 × 10000), about 0.144 ms.
    const double tau = -1.0 / (std::log(r) * samplingRate);
    // Dividing q by the sampling rate turns the sample sum into a time integral of the transient
    // current.
    const double cm = (dI * tau + q / samplingRate) / dV;
    const double ra = 0.5 * rt - std::sqrt((0.25 * rt - tau / cm) * rt);
    return MembraneTestResult_t{rt, ra, rt - ra, cm};
}
