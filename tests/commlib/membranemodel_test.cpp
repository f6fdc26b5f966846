// The demo devices' excitable membrane, stepped as the generator steps it.
#include <gtest/gtest.h>

#include <cmath>

#include "generatorpass.h"
#include "membranemodel.h"

using namespace dvkCommLib;

namespace {

struct Trace {
    int spikes = 0;        // upward crossings of 0 mV in the counted second
    double peak = -1.0;    // volts, over the counted second
    double last = 0.0;     // volts, at the end
};

// Settles without input for 1 s, injects `current` for 2 s and looks at its last second.
Trace inject(MembraneModel& m, double current, double rateHz) {
    const double dt = 1.0 / rateHz;
    const int perSecond = static_cast<int>(std::lround(rateHz));
    for (int k = 0; k < perSecond; k++) {
        m.step(0.0, dt);
    }
    Trace run;
    bool above = false;
    for (int k = 0; k < 2 * perSecond; k++) {
        run.last = m.step(current, dt);
        const bool counted = k >= perSecond;
        if (counted) {
            run.peak = std::max(run.peak, run.last);
        }
        if (run.last > 0.0 && !above) {
            run.spikes += counted;
            above = true;
        } else if (run.last < -0.02) {
            above = false;
        }
    }
    return run;
}

const double DemoRates[] = {1250.0, 5000.0, 10000.0, 20000.0};

TEST(MembraneModel, SettlesAtRestFromTheConstructedState) {
    for (double rate : DemoRates) {
        MembraneModel m;
        Trace run = inject(m, 0.0, rate);
        EXPECT_NEAR(run.last, -0.0650, 0.0001) << rate;
        EXPECT_EQ(run.spikes, 0) << rate;
    }
}

TEST(MembraneModel, FiresRepetitivelyAtEveryDemoRate) {
    struct Case {
        double current;
        int minSpikes;
        int maxSpikes;
    };
    const Case cases[] = {{20e-12, 42, 44}, {50e-12, 50, 52}};
    for (const Case& c : cases) {
        for (double rate : DemoRates) {
            MembraneModel m;
            Trace run = inject(m, c.current, rate);
            EXPECT_GE(run.spikes, c.minSpikes) << c.current << " A at " << rate << " Hz";
            EXPECT_LE(run.spikes, c.maxSpikes) << c.current << " A at " << rate << " Hz";
            EXPECT_GT(run.peak, 0.025) << c.current << " A at " << rate << " Hz";
        }
    }
}

TEST(MembraneModel, StrongCurrentHoldsItDepolarised) {
    for (double rate : DemoRates) {
        MembraneModel m;
        Trace run = inject(m, 100e-12, rate);
        EXPECT_NEAR(run.last, 0.0199, 0.0001) << rate;
        EXPECT_EQ(run.spikes, 0) << rate;
    }
}

// The explicit step is unstable for such currents at 0.8 ms: the model must
// neither leave finite numbers nor stay broken once the current stops.
TEST(MembraneModel, CurrentBeyondTheStableStepSaturatesAndRecovers) {
    const double rate = 1250.0;
    const double dt = 1.0 / rate;
    const double codesPerVolt = 1.0 / 0.0213623046875e-3; // current-clamp voltage range
    MembraneModel m;
    bool saturated = false;
    int edges = 0;
    for (int k = 0; k < 10 * 1250; k++) {
        double vm = m.step(2.5e-9, dt);
        uint16_t word = clippedWord(vm * codesPerVolt, saturated);
        edges += word == 0 || word == 65535;
        ASSERT_TRUE(std::isfinite(m.v()) && std::isfinite(m.w())) << k;
    }
    EXPECT_TRUE(saturated);
    EXPECT_GT(edges, 0);

    Trace after = inject(m, 0.0, rate);
    EXPECT_NEAR(after.last, -0.0650, 0.0001);
}

TEST(MembraneModel, ReturnsToRestWhenTheStepDiverges) {
    MembraneModel m;
    double vm = 0.0;
    int k = 0;
    for (; k < 1000 && std::isfinite(vm); k++) {
        vm = m.step(2.5e-9, 0.0008);
    }
    ASSERT_TRUE(std::isinf(vm)) << "no divergence within " << k << " steps";
    EXPECT_GT(vm, 0.0);
    EXPECT_NEAR(MembraneModel::membraneVoltage(m.v()), -0.0650, 0.0001);
    EXPECT_DOUBLE_EQ(m.w(), (MembraneModel::ParamA + m.v()) / MembraneModel::ParamB);
}

} // namespace
