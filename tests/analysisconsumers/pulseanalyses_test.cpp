// Resistance estimation and membrane test: the four-cursor cycle on driven runs, the frames
// used of each window, the pulse count, and the membrane estimate against an RC cell.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysisoracles.h"
#include "drivenanalysis.h"
#include "membranetestconsumer.h"
#include "membranetestestimate.h"
#include "resistanceestimationconsumer.h"

namespace {

// Frames of one voltage and one current channel: `frames` frames of (v, i), then `tail`
// frames of (tailV, tailI).
std::vector<double> pulseFrames(int frames, double v, double i, int tail = 0, double tailV = 0.0,
                                double tailI = 0.0) {
    // Values interleave per frame as voltage then current, so the vector holds 2 × (frames + tail)
    // numbers; pulseFrames(2, -70, 20, 1) gives {-70, 20, -70, 20, 0, 0}.
    std::vector<double> values;
    for (int f = 0; f < frames + tail; f++) {
        values.push_back(f < frames ? v : tailV);
        values.push_back(f < frames ? i : tailI);
    }
    return values;
}

// stepWindow takes a QVector, so the std::vector from pulseFrames is copied over element by
// element.
QVector<double> asWindow(const std::vector<double>& values) {
    return QVector<double>(values.begin(), values.end());
}

// A pulse analysis with millivolt and picoampere ranges applied, its results kept.
template <class C>
struct PulseRun {
    // The lambdas capture `this`, so a PulseRun must stay where it was built; a copy or move would
    // leave the connections writing into the old object.
    explicit PulseRun(int sweeps = 1) : analysis(1, 1) {
        QObject::connect(&analysis, &C::result, [this](typename C::Result_t r) { results.push_back(r); });
        QObject::connect(&analysis, &C::currentRangeEstimated,
                         [this](int, double lo, double hi) { currentRange = {lo, hi}; });
        QObject::connect(&analysis, &C::voltageRangeEstimated,
                         [this](int, double lo, double hi) { voltageRange = {lo, hi}; });
        DriveSetup setup;
        setup.sweeps = sweeps;
        setup.items = 2;
        // Baseline: the whole of item 0; pulse: the whole of item 1.
        cursors = beginDriven(analysis, setup, {{0, 0}, {0, 1 << 30}, {1, 0}, {1, 1 << 30}});
        // An empty caught-up pass lets the analysis take over the ranges before any window
        // arrives, so the tests below can call stepWindow directly.
        analysis.pass(HookCaughtUp, {}); // takes the ranges over
    }
    // One sweep: a baseline and a pulse item.
    void sweep(const std::vector<double>& baseline, const std::vector<double>& pulse) {
        // Each item is one tuple of two-value frames, so a sweep hands the analysis the baseline
        // window and then the pulse window.
        feedTuple(analysis, baseline, 2);
        feedTuple(analysis, pulse, 2);
    }
    Driven<C> analysis;
    std::vector<std::shared_ptr<AnalysisCursor>> cursors;
    std::vector<typename C::Result_t> results;
    std::pair<double, double> currentRange, voltageRange;
};

// Baseline -70 mV and 20 pA, pulse -60 mV and 220 pA: 10 mV over 200 pA gives 10e-3 / 200e-12 =
// 5e7 ohms, and one pulse per result makes a single pair enough.
TEST(ResistanceEstimation, TenMillivoltsOverTwoHundredPicoamperes) {
    PulseRun<ResistanceEstimationConsumer> run;
    run.analysis.onPulsesNumChanged(1);
    run.analysis.stepWindow(asWindow(pulseFrames(100, -70.0, 20.0)), 1);
    run.analysis.stepWindow(asWindow(pulseFrames(100, -60.0, 220.0)), 3);
    ASSERT_EQ(run.results.size(), 1u);
    // The tolerance is relative, one part in 1e12 of 5e7.
    EXPECT_NEAR(run.results[0], 5e7, 5e7 * 1e-12);
    // The test expects the ranges in amperes and volts, although the windows carry picoamperes and
    // millivolts.
    EXPECT_NEAR(run.currentRange.first, 20e-12, 1e-24);
    EXPECT_NEAR(run.currentRange.second, 220e-12, 1e-24);
    EXPECT_NEAR(run.voltageRange.first, -70e-3, 1e-15);
    EXPECT_NEAR(run.voltageRange.second, -60e-3, 1e-15);
}

// The used counts are 95 % of the frames, rounded down: 19 × 0.95 = 18.05 gives 18. Two pulses per
// result means two full pairs must be accepted before anything is reported.
TEST(ResistanceEstimation, UsesTheFirstNineteenTwentiethsAndDropsShortWindows) {
    // The frames beyond 95 % carry values that would spoil the means.
    struct Case {
        int frames, used;
    };
    for (const Case c : {Case{100, 95}, Case{19, 18}, Case{20, 19}, Case{1000, 950}}) {
        SCOPED_TRACE(c.frames);
        PulseRun<ResistanceEstimationConsumer> run;
        run.analysis.onPulsesNumChanged(2);
        // The tail frames carry 1e6; if the analysis read them, the means and the 5e7 result would
        // be far off.
        const int tail = c.frames - c.used;
        // Kind 1 is a baseline window and kind 3 a pulse window.
        run.analysis.stepWindow(asWindow(pulseFrames(c.used, 0.0, 0.0, tail, 1e6, 1e6)), 1);
        run.analysis.stepWindow(asWindow(pulseFrames(c.used, 10.0, 200.0, tail, 1e6, 1e6)), 3);
        // A shorter window of each kind is dropped, not counted.
        run.analysis.stepWindow(asWindow(pulseFrames(c.used - 1, 1e6, 1e6)), 1);
        // Each of these windows is one frame shorter than the count set by the first pair. The
        // test expects both to be dropped without filling the second slot.
        run.analysis.stepWindow(asWindow(pulseFrames(c.used - 1, 1e6, 1e6)), 3);
        EXPECT_TRUE(run.results.empty());
        // These windows are five frames longer than the first pair. The 1e6 tail must still be
        // ignored, so the test expects only the first `used` frames to count once the first window
        // has fixed that number.
        run.analysis.stepWindow(asWindow(pulseFrames(c.used, 0.0, 0.0, tail + 5, 1e6, 1e6)), 1);
        run.analysis.stepWindow(asWindow(pulseFrames(c.used, 10.0, 200.0, tail + 5, 1e6, 1e6)), 3);
        ASSERT_EQ(run.results.size(), 1u);
        EXPECT_NEAR(run.results[0], 5e7, 5e7 * 1e-12);
    }
}

// With 48 sweeps set up and one pulse per sweep, results appear after sweeps 16 and 32. After
// sweep 40 there are still two results.
TEST(ResistanceEstimation, FirstResultAfterSixteenPulsesThenEverySixteen) {
    PulseRun<ResistanceEstimationConsumer> run(48);
    for (int sweep = 1; sweep <= 40; sweep++) {
        run.sweep(pulseFrames(50, 0.0, 0.0), pulseFrames(50, 10.0, 200.0));
        EXPECT_EQ(run.results.size(), static_cast<size_t>(sweep / 16)) << "after sweep " << sweep;
    }
    // Lowered mid-cycle (8 windows held): the next pulse step reports.
    run.analysis.onPulsesNumChanged(4);
    run.sweep(pulseFrames(50, 0.0, 0.0), pulseFrames(50, 10.0, 200.0));
    EXPECT_EQ(run.results.size(), 3u);
    // Sweeps 42 to 45 make four fresh pairs, which completes the fourth result.
    for (int k = 0; k < 4; k++) {
        run.sweep(pulseFrames(50, 0.0, 0.0), pulseFrames(50, 10.0, 200.0));
    }
    EXPECT_EQ(run.results.size(), 4u);
    for (double r : run.results) {
        EXPECT_NEAR(r, 5e7, 5e7 * 1e-12);
    }
}

// The current of an RC cell behind an access resistance, sampled at `rate` for `samples`
// samples after a voltage step dV from a baseline current ib.
struct Cell {
    double ra, rm, cm;
};
// The trace starts at ib + dV/ra and decays to ib + iss. With Ra 10 MΩ, Rm 1 GΩ and Cm 30 pF, tau
// = 30e-12 × (10e6 ∥ 1e9) ≈ 2.97e-4 s, about 30 samples at 100 kHz.
QVector<double> rcResponse(const Cell& cell, double dV, double ib, double rate, int samples) {
    const double iss = dV / (cell.ra + cell.rm);
    const double tau = cell.cm * cell.ra * cell.rm / (cell.ra + cell.rm);
    QVector<double> trace(samples);
    for (int k = 0; k < samples; k++) {
        trace[k] = ib + iss + (dV / cell.ra - iss) * std::exp(-k / rate / tau);
    }
    return trace;
}

// The error is taken relative to b, so a b of zero gives inf or NaN and the comparison fails.
double relative(double a, double b) {
    return std::abs(a - b) / std::abs(b);
}

// Total resistance gets a 1e-9 bound because 2000 samples leave the transient at about e^-67 of
// its size. Capacitance and access resistance only need to land within 5 % of the cell's values.
// All four must match the oracle to 1e-9.
TEST(MembraneTestEstimate, RcCellAgainstTheTranscriptionAndTheTruth) {
    const double rate = 100000.0;
    const double vb = -70e-3;
    const double ib = -25e-12;
    for (const Cell cell : {Cell{10e6, 1e9, 30e-12}, Cell{10e6, 200e6, 30e-12}}) {
        for (double dV : {10e-3, -10e-3}) {
            SCOPED_TRACE(testing::Message() << "Rm " << cell.rm << ", step " << dV);
            const QVector<double> trace = rcResponse(cell, dV, ib, rate, 2000);
            // The arguments are baseline voltage, baseline current, pulse voltage, the current
            // trace and the sampling rate, the same values the oracle request carries.
            const MembraneTestResult_t r = membraneTestEstimate(vb, ib, vb + dV, trace, rate);
            EXPECT_LT(relative(r.totalResistance, cell.ra + cell.rm), 1e-9);
            EXPECT_LT(relative(r.membraneCapacitance, cell.cm), 0.05);
            EXPECT_LT(relative(r.accessResistance, cell.ra), 0.05);

            QString error;
            const QJsonDocument answer = askOracle({{"kind", "membrane"}, {"baselineVoltage", vb},
                                                    {"baselineCurrent", ib}, {"pulseVoltage", vb + dV},
                                                    {"rate", rate}, {"trace", jsonNumbers(trace)}},
                                                   error);
            ASSERT_TRUE(answer.isObject()) << error.toStdString();
            const QJsonObject o = answer.object();
            EXPECT_LT(relative(r.totalResistance, o["rt"].toDouble()), 1e-9);
            EXPECT_LT(relative(r.accessResistance, o["ra"].toDouble()), 1e-9);
            EXPECT_LT(relative(r.membraneResistance, o["rm"].toDouble()), 1e-9);
            EXPECT_LT(relative(r.membraneCapacitance, o["cm"].toDouble()), 1e-9);
        }
    }
}

// tau × rate = 10 samples. The transient stops at sample 400, so the last fifth (samples 400 to
// 499) equals iss exactly, and Rt = 0.01 / 1e-9 = 1e7 ohms.
TEST(MembraneTestEstimate, SingleExponentialGivesItsTimeConstant) {
    // J[k] = A r^k above a steady state: Cm = (dI tau + Q / rate) / dV with tau exact.
    const double rate = 50000.0;
    const double tau = 2e-4;
    const double iss = 1e-9;
    QVector<double> trace(500);
    double q = 0.0;
    for (int k = 0; k < trace.size(); k++) {
        const double j = k < 400 ? 5e-9 * std::exp(-k / (tau * rate)) : 0.0;
        trace[k] = iss + j;
        // q sums the transient samples, the discrete charge term that divides by the rate in the
        // formula above.
        q += k < 400 ? j : 0.0;
    }
    const MembraneTestResult_t r = membraneTestEstimate(0.0, 0.0, 0.01, trace, rate);
    EXPECT_NEAR(r.totalResistance, 0.01 / iss, 1e-3);
    EXPECT_LT(relative(r.membraneCapacitance, (iss * tau + q / rate) / 0.01), 1e-9);
}

// The last fifth of 95 samples is the final 19 samples, 76 to 94, whose mean is 85.
TEST(MembraneTestEstimate, SteadyStateIsTheLastFifth) {
    QVector<double> trace(95);
    for (int k = 0; k < 95; k++) {
        trace[k] = k;
    }
    EXPECT_DOUBLE_EQ(membraneTestSteadyState(trace), 85.0); // mean of 76 ... 94
}

// Each sample count gets a different constant level. The test expects NaN results for 0, 1 or 2
// samples, and a NaN result rather than a floating-point trap.
TEST(MembraneTestEstimate, TooFewSamplesGiveNaNWithoutTrap) {
    for (int samples : {0, 1, 2}) {
        SCOPED_TRACE(samples);
        const MembraneTestResult_t r =
            membraneTestEstimate(0.0, 0.0, 0.01, QVector<double>(samples, 1e-10 * (samples + 1)), 1e5);
        EXPECT_TRUE(std::isnan(r.membraneCapacitance));
        EXPECT_TRUE(std::isnan(r.accessResistance));
        EXPECT_TRUE(std::isnan(r.membraneResistance));
    }
}

// Twenty sweeps are set up and sixteen are fed, one result's worth. The ±1 pA offsets alternate,
// so over an even number of sweeps they cancel in the mean trace.
TEST(MembraneTestRun, AveragedPulsesGiveTheEstimateOfTheMeanTrace) {
    // 16 sweeps whose pulse currents alternate around an RC response; picoamperes and millivolts.
    PulseRun<MembraneTestConsumer> run(20);
    run.analysis.onSamplingRateChanged({1000.0, 5, "Hz"});
    const Cell cell{10e6, 500e6, 30e-12};
    // The response is shaped at 50 kHz only so that it decays within the window. The expected
    // estimate below reuses those same samples with rate 1000.
    const QVector<double> mean = rcResponse(cell, 10e-3, 0.0, 1000.0 * 50, 100); // decays over ~15 samples
    for (int sweep = 0; sweep < 16; sweep++) {
        std::vector<double> pulse;
        for (int k = 0; k < 100; k++) {
            pulse.push_back(-60.0);
            // The current is the RC trace converted from amperes to picoamperes, plus this sweep's
            // offset.
            pulse.push_back(mean[k] * 1e12 + (sweep % 2 ? 1.0 : -1.0));
        }
        run.sweep(pulseFrames(100, -70.0, 0.0), pulse);
    }
    ASSERT_EQ(run.results.size(), 1u);
    // Only the first 95 of the 100 pulse frames enter the estimate, the same 95 % cut as in the
    // resistance analysis.
    QVector<double> expectedTrace(95);
    for (int k = 0; k < 95; k++) {
        expectedTrace[k] = mean[k];
    }
    const MembraneTestResult_t expected = membraneTestEstimate(-70e-3, 0.0, -60e-3, expectedTrace, 1000.0);
    const MembraneTestResult_t& r = run.results[0];
    EXPECT_LT(relative(r.totalResistance, expected.totalResistance), 1e-9);
    EXPECT_LT(relative(r.membraneCapacitance, expected.membraneCapacitance), 1e-6);
    EXPECT_LT(relative(r.accessResistance, expected.accessResistance), 1e-6);
    EXPECT_NEAR(run.currentRange.first, 0.0, 1e-24);
    // The upper current range is expected to be the steady state of the mean trace, in amperes.
    EXPECT_NEAR(run.currentRange.second, membraneTestSteadyState(expectedTrace), 1e-18);
    EXPECT_NEAR(run.voltageRange.first, -70e-3, 1e-15);
    EXPECT_NEAR(run.voltageRange.second, -60e-3, 1e-15);
}

} // namespace
