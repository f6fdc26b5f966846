/*
 * Computes the mean and population standard deviation of each channel in a frame window. The
 * voltage and current channel blocks run through the same shifted-sum routine.
 */
#include "noisemoments.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Channels [first, first + count) of the frames into means and deviations.
void channelMoments(const double* values, int frames, int frameValues, int first, int count, QVector<double>& means,
                    QVector<double>& stds) {
    means.resize(count);
    stds.resize(count);
    if (frames <= 0) {
        std::fill(means.begin(), means.end(), std::numeric_limits<double>::quiet_NaN());
        std::fill(stds.begin(), stds.end(), std::numeric_limits<double>::quiet_NaN());
        return;
    }
    std::vector<double> sums(count, 0.0);
    std::vector<double> squareSums(count, 0.0);
    const double* reference = values + first;
    for (int f = 0; f < frames; f++) {
        const double* frame = values + static_cast<long>(f) * frameValues + first;
        for (int h = 0; h < count; h++) {
            const double d = frame[h] - reference[h];
            sums[h] += d;
            squareSums[h] += d * d;
        }
    }
    for (int h = 0; h < count; h++) {
        // Dividing by frames, not frames − 1, gives the population variance.
        const double meanDifference = sums[h] / frames;
        // Rounding may leave a flat channel a hair below zero.
        const double variance = std::max(0.0, (squareSums[h] - sums[h] * meanDifference) / frames);
        means[h] = reference[h] + meanDifference;
        stds[h] = std::sqrt(variance);
    }
}

} // namespace

NoiseMoments noiseWindowMoments(const QVector<double>& window, int nV, int nI) {
    NoiseMoments moments;
    // Negative counts become 0; with no values per frame there are no frames, and the vectors come
    // back empty.
    nV = std::max(nV, 0);
    nI = std::max(nI, 0);
    const int frameValues = nV + nI;
    const int frames = frameValues > 0 ? window.size() / frameValues : 0;
    channelMoments(window.constData(), frames, frameValues, 0, nV, moments.voltageMeans, moments.voltageStds);
    channelMoments(window.constData(), frames, frameValues, nV, nI, moments.currentMeans, moments.currentStds);
    return moments;
}
