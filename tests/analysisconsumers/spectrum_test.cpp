// Spectrum: the transform against numpy, averaged spectra against scipy's Welch estimate,
// the fixed size, transform count and scale, and the consumer's result.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "analysisoracles.h"
#include "drivenanalysis.h"
#include "spectrumaverager.h"
#include "spectrumconsumer.h"

namespace {

// A fixed seed makes every trace reproducible between the test and the oracle; `level` shifts the
// mean.
QVector<double> gaussian(int n, unsigned seed, double level = 0.0) {
    std::mt19937 generator(seed);
    std::normal_distribution<double> gauss;
    QVector<double> x(n);
    for (double& v : x) {
        v = level + gauss(generator);
    }
    return x;
}

// n runs over the 16 powers of two from 2 to 65536, each with its own pair of seeds. All inputs go
// to the oracle in a single request.
TEST(SpectrumFft, EqualsNumpyForEveryPowerOfTwo) {
    QJsonArray inputs;
    std::vector<QVector<std::complex<double>>> transforms;
    unsigned seed = 3;
    for (int n = 2; n <= 65536; n *= 2) {
        const QVector<double> re = gaussian(n, seed++, 0.5);
        const QVector<double> im = gaussian(n, seed++);
        QVector<std::complex<double>> x(n);
        for (int k = 0; k < n; k++) {
            x[k] = {re[k], im[k]};
        }
        SpectrumConsumer::fft(x);
        transforms.push_back(x);
        inputs.append(QJsonObject{{"re", jsonNumbers(re)}, {"im", jsonNumbers(im)}});
    }
    QString error;
    const QJsonDocument answer = askOracle({{"kind", "fft"}, {"inputs", inputs}}, error);
    ASSERT_TRUE(answer.isArray()) << error.toStdString();
    for (size_t t = 0; t < transforms.size(); t++) {
        // The oracle returns its transforms in the order the inputs were appended.
        const std::vector<double> re = numbersOf(answer.array().at(static_cast<int>(t)).toObject()["re"]);
        const std::vector<double> im = numbersOf(answer.array().at(static_cast<int>(t)).toObject()["im"]);
        const QVector<std::complex<double>>& x = transforms[t];
        ASSERT_EQ(re.size(), static_cast<size_t>(x.size()));
        double largest = 0.0;
        for (size_t k = 0; k < re.size(); k++) {
            largest = std::max(largest, std::hypot(re[k], im[k]));
        }
        double worst = 0.0;
        for (size_t k = 0; k < re.size(); k++) {
            worst = std::max(worst, std::abs(x[static_cast<int>(k)] - std::complex<double>(re[k], im[k])));
        }
        // The bound scales with the largest magnitude in the same transform, so large and small N
        // are judged alike.
        EXPECT_LE(worst, 1e-9 * largest) << "N = " << x.size();
    }
}

// Three is not a power of two, so the test expects the values untouched. The empty vector only has
// to pass through without failing.
TEST(SpectrumFft, OtherLengthsAreLeftAlone) {
    QVector<std::complex<double>> x{{1.0, 0.0}, {2.0, 0.0}, {3.0, 0.0}};
    SpectrumConsumer::fft(x);
    EXPECT_EQ(x[1], std::complex<double>(2.0, 0.0));
    QVector<std::complex<double>> none;
    SpectrumConsumer::fft(none);
}

TEST(SpectrumAverager, EqualsWelchOnEqualWindows) {
    struct Case {
        double rate;
        int frames; // F
        int transforms; // K
        int fftSize;    // N
    };
    // In every case K windows of F frames span about two seconds, e.g. 20 × 1000 / 10000 = 2 s. N
    // is the power of two above F: 2048 for F = 1024.
    for (const Case& c : {Case{10000.0, 1000, 20, 1024}, Case{1000.0, 1024, 2, 2048}, Case{50000.0, 4000, 25, 4096},
                          Case{200.0, 100, 4, 128}}) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames at " << c.rate << " Hz");
        SpectrumAverager averager;
        const QVector<double> x = gaussian(c.transforms * c.frames, 11, -65.0);
        int completed = 0;
        for (int k = 0; k < c.transforms; k++) {
            // addWindow returns the number of spectra it completed, so only the K-th window may
            // return 1.
            completed += averager.addWindow(x.mid(k * c.frames, c.frames), c.rate);
            EXPECT_EQ(completed, k + 1 == c.transforms ? 1 : 0);
        }
        ASSERT_EQ(averager.fftSize(), c.fftSize);
        ASSERT_EQ(averager.transformsPerResult(), c.transforms);
        // For the first case this is 2 / (19999 × 10000).
        EXPECT_DOUBLE_EQ(averager.scale(), 2.0 / ((c.transforms * c.frames - 1.0) * c.rate));

        QString error;
        const QJsonDocument answer = askOracle({{"kind", "welch"}, {"rate", c.rate}, {"frames", c.frames},
                                                {"fftSize", c.fftSize}, {"values", jsonNumbers(x)}},
                                               error);
        ASSERT_TRUE(answer.isObject()) << error.toStdString();
        const std::vector<double> f = numbersOf(answer.object()["frequencies"]);
        const std::vector<double> p = numbersOf(answer.object()["density"]);
        // A one-sided spectrum of N points has N/2 + 1 bins, 513 for N = 1024.
        const int bins = c.fftSize / 2 + 1;
        ASSERT_EQ(p.size(), static_cast<size_t>(bins));
        ASSERT_EQ(averager.spectrum().size(), bins);
        // The averager's scale divides by K·F − 1 where Welch's estimate divides by K·F, hence
        // this factor: 20000 / 19999 in the first case. The Nyquist bin is expected at twice
        // Welch's value, and the DC bin at exactly 0.
        const double correction = c.transforms * c.frames / (c.transforms * c.frames - 1.0);
        EXPECT_EQ(averager.spectrum()[0], 0.0);
        for (int k = 1; k < bins; k++) {
            const double expected = p[static_cast<size_t>(k)] * correction * (k == bins - 1 ? 2.0 : 1.0);
            EXPECT_NEAR(averager.spectrum()[k], expected, 1e-9 * expected) << "bin " << k;
            EXPECT_NEAR(averager.frequencies()[k], f[static_cast<size_t>(k)], 1e-9 * f[static_cast<size_t>(k)]);
        }
    }
}

TEST(SpectrumAverager, FirstWindowFixesSizeUntilReset) {
    SpectrumAverager averager;
    // 1000 frames at 10 kHz fix N = 1024, 513 frequencies and K = 20.
    averager.addWindow(gaussian(1000, 1), 10000.0);
    EXPECT_EQ(averager.fftSize(), 1024);
    EXPECT_EQ(averager.frequencies().size(), 513);
    EXPECT_EQ(averager.transformsPerResult(), 20);
    const double scale = averager.scale();
    // Later windows of other lengths keep N, K and the scale; a long one makes several transforms.
    averager.addWindow(gaussian(300, 2), 10000.0);
    // At 5000 frames this window spans five transforms of 1024. Its different rate still leaves N,
    // K and the scale as the first window set them.
    averager.addWindow(gaussian(5000, 3), 20000.0);
    EXPECT_EQ(averager.fftSize(), 1024);
    EXPECT_EQ(averager.transformsPerResult(), 20);
    EXPECT_EQ(averager.scale(), scale);
    // 1 + 1 + 5 transforms so far; 13 more complete the spectrum.
    EXPECT_EQ(averager.addWindow(gaussian(13 * 1024 - 10, 4), 10000.0), 1);
    // An empty window completes nothing.
    EXPECT_EQ(averager.addWindow({}, 10000.0), 0);
    averager.reset();
    // After reset, 1024 frames set N = 2048; K stays 20, since 20 × 1024 / 10000 ≈ 2 s.
    averager.addWindow(gaussian(1024, 5), 10000.0);
    EXPECT_EQ(averager.fftSize(), 2048);
    EXPECT_EQ(averager.transformsPerResult(), 20);
}

TEST(SpectrumRun, SpectrumEveryTwentyWindowsAtTenKilohertz) {
    DriveSetup setup;
    setup.rate = 10000.0;
    setup.sweeps = 41;
    Driven<SpectrumConsumer> analysis(2, 2);
    int results = 0;
    QObject::connect(&analysis, &SpectrumConsumer::result, [&] { results++; });
    analysis.onChannelSelected(1);
    // The window takes frames 0 to 1000 of item 0, so the last 100 of each 1100-frame tuple lie
    // outside it.
    const auto cursors = beginDriven(analysis, setup, {{0, 0}, {0, 1000}});
    SpectrumAverager voltage, current;
    for (int sweep = 0; sweep < 41; sweep++) {
        const QVector<double> v = gaussian(1100, 100 + sweep);
        const QVector<double> i = gaussian(1100, 200 + sweep, 3.0);
        std::vector<double> values;
        for (int f = 0; f < 1100; f++) {
            // Four values per frame, with voltage and current at the second and fourth positions;
            // 0.0 and 1.0 are decoys that selecting channel 1 must skip.
            values.insert(values.end(), {0.0, v[f], 1.0, i[f]});
        }
        feedTuple(analysis, values, 4);
        // The reference averagers get the same 1000 frames in the same order, so the consumer's
        // spectra are expected to match them exactly.
        voltage.addWindow(v.mid(0, 1000), setup.rate);
        current.addWindow(i.mid(0, 1000), setup.rate);
        // Spectra are complete after windows 20 and 40, so there are (sweep + 1) / 20 results.
        EXPECT_EQ(results, (sweep + 1) / 20) << "after window " << sweep;
    }
    const SpectrumConsumer::Result_t r = analysis.getResult();
    EXPECT_EQ(r.frequencies, voltage.frequencies());
    EXPECT_EQ(r.voltageSpectrum, voltage.spectrum());
    EXPECT_EQ(r.currentSpectrum, current.spectrum());
    EXPECT_EQ(r.voltageSpectrum[0], 0.0);
    EXPECT_EQ(r.frequencies.size(), 513);
    EXPECT_EQ(r.currentUnitText, "pA");
    EXPECT_EQ(r.voltageUnitText, "mV");
}

// The test expects a blank before an unprefixed unit symbol, so the text reads " V" and " A".
TEST(SpectrumRun, UnitTextWithoutPrefixBeginsWithABlank) {
    DriveSetup setup;
    setup.voltageRange = {-1.0, 1.0, 0.001, 5, "V"};
    setup.currentRange = {-1.0, 1.0, 0.001, 5, "A"};
    Driven<SpectrumConsumer> analysis(1, 1);
    const auto cursors = beginDriven(analysis, setup, {{0, 0}, {0, 10}});
    analysis.pass(HookCaughtUp, {});
    EXPECT_EQ(analysis.getResult().voltageUnitText, " V");
    EXPECT_EQ(analysis.getResult().currentUnitText, " A");
}

} // namespace
