// Codes from products with the reciprocal of the range, against the exact quotient rule, on
// millions of random and adversarial values.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "samplecodes.h"

namespace {

const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Values at, around and between the code boundaries of `max`, and the special numbers.
std::vector<double> adversarialValues(double max) {
    const double specials[] = {0.0, -0.0, max, -max, 2 * max, -2 * max, Inf, -Inf, NaN, -NaN,
                               DBL_MAX, -DBL_MAX, DBL_MIN, -DBL_MIN, DBL_TRUE_MIN, -DBL_TRUE_MIN,
                               DBL_MIN / 3, -DBL_MIN / 7, std::nextafter(max, Inf), std::nextafter(-max, -Inf),
                               std::nextafter(max, 0.0), std::nextafter(-max, 0.0)};
    std::vector<double> v(std::begin(specials), std::end(specials));
    for (int k = -32770; k <= 32770; ++k) {
        // The boundary written three ways (each rounds differently), and its neighbours.
        const double ways[] = {k / 32768.0 * max, k * (max / 32768.0), double(k) * max / 32768.0};
        for (double b : ways) {
            double up = b;
            double down = b;
            v.push_back(b);
            for (int step = 0; step < 4; ++step) {
                up = std::nextafter(up, Inf);
                down = std::nextafter(down, -Inf);
                v.push_back(up);
                v.push_back(down);
            }
        }
        // Halfway between boundaries, where no code changes.
        v.push_back((k + 0.5) / 32768.0 * max);
    }
    return v;
}

// Any bit pattern: every exponent, subnormals, infinities and NaNs included.
double anyDouble(std::mt19937_64& random) {
    const uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

struct Layout {
    int currents;
    int voltages;
    double currentMax;
    double voltageMax;
};

// Every code of `values` (producer frames of the layout) is the quotient rule's code.
void expectExactCodes(const Layout& l, const std::vector<double>& values) {
    const int c = l.currents + l.voltages;
    const int frames = int(values.size()) / c;
    const RecordedChannels layout(l.currents, l.voltages, l.currentMax, l.voltageMax);
    std::vector<int16_t> out(std::size_t(frames) * std::size_t(c));
    framesToCodes(values.data(), frames, layout, out.data());
    for (int f = 0; f < frames; ++f) {
        for (int k = 0; k < c; ++k) {
            // Recorded order: currents first; producer order: voltages first.
            const bool current = k < l.currents;
            const double value = values[std::size_t(f * c + (current ? l.voltages + k : k - l.currents))];
            const int16_t expected = sampleCode(value, current ? l.currentMax : l.voltageMax);
            ASSERT_EQ(out[std::size_t(f * c + k)], expected)
                << "value " << value << " (" << std::hexfloat << value << std::defaultfloat << ") frame " << f
                << " recorded channel " << k;
        }
    }
}

const Layout layouts[] = {
    {1, 1, 200.0, 500.0},      {3, 1, 2.0, 1000.0},  {2, 0, 0.1, 1.0},    {0, 3, 1.0 / 3.0, 7.0},
    {1, 2, 1e-300, 1e300},     {1, 1, 20.0, DBL_MIN}, {1, 1, 5.0, 1e-310}, {1, 1, -200.0, 0.0},
    {1, 1, Inf, NaN},          {4, 4, 12.5, 65536.0}, {2, 2, -200.0, -0.5}, {1, 3, 3e-5, 3e5},
};

TEST(SampleCodesFast, AdversarialValuesGiveTheQuotientsCodes) {
    std::mt19937_64 random(20240531);
    for (const Layout& l : layouts) {
        SCOPED_TRACE(testing::Message() << l.currents << " currents of " << l.currentMax << ", " << l.voltages
                                        << " voltages of " << l.voltageMax);
        const int c = l.currents + l.voltages;
        // Each channel gets its own range's adversaries, frame by frame.
        const std::vector<double> forCurrent = adversarialValues(l.currentMax);
        const std::vector<double> forVoltage = adversarialValues(l.voltageMax);
        const std::size_t frames = std::max(forCurrent.size(), forVoltage.size());
        std::vector<double> dense(frames * std::size_t(c));
        // Some of them sprinkled among random values, so most blocks hold only a few.
        std::vector<double> sparse(dense.size() / 4);
        std::uniform_real_distribution<double> inRange(-1.5, 1.5);
        for (std::size_t f = 0; f < frames; ++f) {
            for (int k = 0; k < c; ++k) {
                const bool voltage = k < l.voltages;
                const std::vector<double>& from = voltage ? forVoltage : forCurrent;
                dense[f * std::size_t(c) + std::size_t(k)] = from[(f + std::size_t(k) * 7919) % from.size()];
            }
        }
        for (std::size_t i = 0; i < sparse.size(); ++i) {
            const bool voltage = int(i % std::size_t(c)) < l.voltages;
            sparse[i] = inRange(random) * (voltage ? l.voltageMax : l.currentMax);
        }
        for (std::size_t i = 0; i < sparse.size(); i += 61) {
            sparse[i] = dense[(i * 7919) % dense.size()];
        }
        expectExactCodes(l, dense);
        expectExactCodes(l, sparse);
    }
}

TEST(SampleCodesFast, RandomValuesGiveTheQuotientsCodes) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> inRange(-1.2, 1.2);
    std::vector<double> values(std::size_t(1) << 20);
    for (const Layout& l : layouts) {
        SCOPED_TRACE(testing::Message() << l.currentMax << " / " << l.voltageMax);
        const int c = l.currents + l.voltages;
        for (int round = 0; round < 2; ++round) {
            for (std::size_t i = 0; i < values.size(); ++i) {
                const bool voltage = int(i % std::size_t(c)) < l.voltages;
                values[i] = round == 0 ? inRange(random) * (voltage ? l.voltageMax : l.currentMax) : anyDouble(random);
            }
            expectExactCodes(l, values);
        }
    }
}

// The adversaries do reach the cases where the product alone would give another code, and the
// boundary test catches every one of them: the exactness does not rest on luck in the test data.
TEST(SampleCodesFast, ProductsNearBoundariesAreTheOnlyOnesThatDiffer) {
    const double maxima[] = {200.0, 0.1, 1.0 / 3.0, 7.0, 1e-300, 1e300, 12.5, 65536.0};
    long differing = 0;
    for (double max : maxima) {
        const double scale = 32768.0 / max;
        for (double v : adversarialValues(max)) {
            const double product = v * scale;
            if (scaledCode(product) != sampleCode(v, max)) {
                ++differing;
                ASSERT_TRUE(nearCodeBoundary(product)) << v << " of " << max;
            }
        }
    }
    EXPECT_GT(differing, 1000);
}

} // namespace
