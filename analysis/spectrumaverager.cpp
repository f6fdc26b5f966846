/*
 * Averages power spectra of one channel. The first window after a reset fixes the transform size,
 * the bin frequencies, the transforms per spectrum and the scale. Each window is cut into
 * transforms whose squared magnitudes are summed, and every K-th transform turns the sums into a
 * scaled spectrum.
 */
#include "spectrumaverager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "fourier.h"

namespace {

// Long enough for any window a run can hold; keeps the size arithmetic in range.
constexpr long MaxFftSize = 1L << 28;

} // namespace

void SpectrumAverager::reset() {
    sizeFixed = false;
    averaged = 0;
}

void SpectrumAverager::fixSize(int frames, double samplingRate) {
    // Example: 1000 frames want 1011, so N doubles from 2 to 1024, giving 513 bins; the loop never
    // goes past 2^28.
    const long wanted = static_cast<long>(frames) + frames / 100 + 1;
    long n = 2;
    while (n <= wanted && n < MaxFftSize) {
        n *= 2;
    }
    size = static_cast<int>(n);
    bins = size / 2 + 1;
    freqs.resize(bins);
    density.resize(bins);
    powerSums.resize(bins);
    transform.resize(size);
    for (int k = 0; k < bins; k++) {
        freqs[k] = samplingRate * k / size;
    }
    // At 10000 Hz, 1000-frame windows give ceil(2 * 10000 / 1000) = 20 transforms per spectrum; a
    // huge count is held at INT_MAX.
    const double transforms = std::ceil(AveragingTime * samplingRate / frames);
    perResult = transforms >= INT_MAX ? INT_MAX : std::max(1, static_cast<int>(transforms));
    spectralScale = 2.0 / ((static_cast<double>(perResult) * frames - 1.0) * samplingRate);
    averaged = 0;
    sizeFixed = true;
}

bool SpectrumAverager::addTransform(const double* from, int count) {
    std::complex<double>* x = transform.data();
    double sum = 0.0;
    for (int n = 0; n < count; n++) {
        x[n] = from[n];
        sum += from[n];
    }
    const double mean = count > 0 ? sum / count : 0.0;
    // Padding with the mean keeps the padded tail at the level of the values instead of dropping
    // to zero.
    std::fill(x + count, x + size, std::complex<double>(mean, 0.0));
    fourierTransform(transform);

    double* sums = powerSums.data();
    // The first transform of a spectrum overwrites the sums, so neither a reset nor a completed
    // spectrum needs a separate clear.
    if (averaged == 0) {
        for (int k = 0; k < bins; k++) {
            sums[k] = std::norm(x[k]);
        }
    } else {
        for (int k = 0; k < bins; k++) {
            sums[k] += std::norm(x[k]);
        }
    }
    if (++averaged < perResult) {
        return false;
    }
    density[0] = 0.0;
    for (int k = 1; k < bins; k++) {
        density[k] = sums[k] * spectralScale;
    }
    averaged = 0;
    return true;
}

int SpectrumAverager::addWindow(const QVector<double>& values, double samplingRate) {
    int left = values.size();
    if (left == 0) {
        return 0;
    }
    if (!sizeFixed) {
        fixSize(left, samplingRate);
    }
    int completed = 0;
    const double* from = values.constData();
    while (left > 0) {
        const int count = std::min(left, size);
        if (addTransform(from, count)) {
            completed++;
        }
        from += count;
        left -= count;
    }
    return completed;
}
