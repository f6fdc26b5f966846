#ifndef SPECTRUMAVERAGER_H
#define SPECTRUMAVERAGER_H

#include <QVector>

#include <complex>

// The power spectral density of one channel, averaged over about two seconds of windows. The
// first window after a reset fixes the transform size N (the smallest power of two above its
// frames plus a percent plus one), the transforms per spectrum K (two seconds over the window's
// duration) and the scale 2 / ((K F - 1) rate); later windows of any length keep them. A
// window shorter than N is padded with its mean, a longer one is cut into transforms of N.
class SpectrumAverager {
public:
    static constexpr double AveragingTime = 2.0; // seconds

    // Forgets N, K, the scale and the transforms summed so far.
    void reset();
    // One window's values of the channel; answers how many spectra it completed.
    int addWindow(const QVector<double>& values, double samplingRate);

    int fftSize() const { return size; }
    int transformsPerResult() const { return perResult; }
    double scale() const { return spectralScale; }
    // N / 2 + 1 entries: rate k / N, hertz.
    const QVector<double>& frequencies() const { return freqs; }
    // The last completed spectrum, squared units per hertz, entry 0 set to 0.
    const QVector<double>& spectrum() const { return density; }

private:
    void fixSize(int frames, double samplingRate);
    // Transforms `count` values from `from` (padded with their mean up to N) and sums the
    // power; true when that completed a spectrum.
    bool addTransform(const double* from, int count);

    bool sizeFixed = false;
    int size = 0;
    int bins = 0;
    int perResult = 0;
    int averaged = 0;
    double spectralScale = 0.0;
    QVector<std::complex<double>> transform;
    QVector<double> powerSums;
    QVector<double> freqs;
    QVector<double> density;
};

#endif
