/*
 * Keeps a cursor's delays in seconds beside their sample counts; setSamplingRate fills the counts,
 * which a copy starts at 0, and sampleDelayAt hands them to the variant classes.
 */
#include "analysiscursor.h"

#include <climits>
#include <cmath>

namespace {

int nearestSampleCount(double samples) {
    const double below = std::floor(samples);
    // samples - below is exact, so a product just under one half never rounds up.
    const double rounded = samples - below >= 0.5 ? below + 1.0 : below;
    // A NaN delay or rate gives 0; values beyond the int range clamp to its ends.
    if (std::isnan(rounded)) {
        return 0;
    }
    if (rounded >= double(INT_MAX)) {
        return INT_MAX;
    }
    if (rounded <= double(INT_MIN)) {
        return INT_MIN;
    }
    return int(rounded);
}

} // namespace

AnalysisCursor::AnalysisCursor(AnalysisCursorType_t type) : type(type) {}

AnalysisCursor::AnalysisCursor(const AnalysisCursor* other)
    : type(other->type), item(other->item), repetition(other->repetition), sweep(other->sweep) {
    // Going through setDelays sizes sampleDelays to match but fills it with zeros, not the other
    // cursor's counts.
    setDelays(other->getDelays());
}

void AnalysisCursor::setDelays(QVector<double> newDelays) {
    delays = newDelays;
    sampleDelays.resize(delays.size()); // new entries are 0, existing ones are kept
}

QVector<double> AnalysisCursor::getDelays() const {
    return delays;
}

void AnalysisCursor::setSamplingRate(double rate) {
    for (int i = 0; i < delays.size(); ++i) {
        // 0.0125 s at 20000 samples per second gives 250.
        sampleDelays[i] = nearestSampleCount(delays.at(i) * rate);
    }
}

int AnalysisCursor::sampleDelayAt(int index) const {
    return index >= 0 && index < sampleDelays.size() ? sampleDelays.at(index) : 0;
}
