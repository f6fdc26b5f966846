/*
 * Tests the Nelder-Mead pieces from the bottom up: vertex arithmetic, the start simplex, ranking,
 * trial points and the flatness test, then nelderMeadLoop on scripted objective functions. Each
 * loop test builds a simplex with initSimplex and passes it to nelderMeadLoop through minimise.
 * minimise then reads vertex 0 as the best point, so these tests rely on the loop leaving the best
 * vertex first. Values that are not numbers appear in several tests. They rank after every number,
 * the flatness test skips them, and the loop must contract away from them rather than take them as
 * best.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "neldermeadloop.h"

namespace {

// Quiet NaN stands in for an objective value or coordinate that is not a number.
const double notANumber = std::numeric_limits<double>::quiet_NaN();

NelderMeadVertex vertex(std::initializer_list<double> c) {
    return NelderMeadVertex(QVector<double>(c));
}

// Binary operators give a result as long as the shorter operand, so {1,2,3} + {0.5,-1} has two
// coordinates. Compound operators keep the left operand's length and change only the shared
// coordinates.
TEST(NelderMeadVertex, ArithmeticWorksOverTheCommonLength) {
    const NelderMeadVertex a = vertex({1.0, 2.0, 3.0});
    const NelderMeadVertex b = vertex({0.5, -1.0});
    EXPECT_EQ((a + b).coordinates, QVector<double>({1.5, 1.0}));
    EXPECT_EQ((b - a).coordinates, QVector<double>({-0.5, -3.0}));
    EXPECT_EQ((a * 2.0).coordinates, QVector<double>({2.0, 4.0, 6.0}));
    EXPECT_EQ((a / 4.0).coordinates, QVector<double>({0.25, 0.5, 0.75}));

    NelderMeadVertex c = a;
    // The compound operator's return value is the updated vertex, as the next checks show.
    const NelderMeadVertex returned = (c += b);
    EXPECT_EQ(c.coordinates, QVector<double>({1.5, 1.0, 3.0}));
    EXPECT_EQ(returned.coordinates, c.coordinates);
    c -= b;
    EXPECT_EQ(c.coordinates, a.coordinates);
    c *= 3.0;
    c /= 3.0;
    EXPECT_EQ(c.coordinates, a.coordinates);
}

// A start of n coordinates gives n + 1 vertices. Vertex k + 1 changes only coordinate k of the
// start: a nonzero value is multiplied by 1.05 and a zero becomes 0.00025.
TEST(NelderMeadSimplex, StartsWithOneScaledCoordinatePerVertex) {
    NelderMeadSimplex s;
    EXPECT_EQ(s.getDimsNum(), 0);
    NelderMeadVertex start = vertex({1.0, 0.0});
    s.initSimplex(start);
    ASSERT_EQ(s.getVerticesNum(), 3);
    EXPECT_EQ(s.getVertex(0).coordinates, QVector<double>({1.0, 0.0}));
    EXPECT_EQ(s.getVertex(1).coordinates, QVector<double>({1.05, 0.0}));
    EXPECT_EQ(s.getVertex(2).coordinates, QVector<double>({1.0, 0.00025}));

    // A coordinate that is not a number is scaled like any other that is not zero.
    s.initSimplex(vertex({notANumber, -2.0}));
    EXPECT_TRUE(std::isnan(s.getVertex(1).coordinates[0]));
    // Vertex 2 scales coordinate 1: -2.0 becomes -2.1.
    EXPECT_EQ(s.getVertex(2).coordinates[1], -2.0 * 1.05);
}

// Ranks the vertices of a simplex of values.size() - 1 dimensions by values and
// answers the vertex index (its first coordinate) at each position.
std::vector<int> ranking(const std::vector<double>& values) {
    NelderMeadSimplex s;
    // A zero start of values.size() - 1 coordinates makes exactly values.size() vertices to
    // overwrite.
    s.initSimplex(NelderMeadVertex(QVector<double>(int(values.size()) - 1, 0.0)));
    for (int p = 0; p < int(values.size()); ++p) {
        // Each vertex's only coordinate is its original index, so the sorted order can be read
        // back from it.
        s.setVertex(p, vertex({double(p)}), values[p]);
    }
    s.sortFunctionValues();
    std::vector<int> order;
    for (int p = 0; p < int(values.size()); ++p) {
        order.push_back(int(s.getVertex(p).coordinates[0]));
    }
    return order;
}

// Ties keep their input order, as in {2,2,1,2} -> {2,0,1,3}. -inf ranks first and +inf ranks
// before NaN. NaNs go last in their input order.
TEST(NelderMeadSimplex, RanksStablyWithValuesThatAreNotNumbersLast) {
    struct Case {
        std::vector<double> values;
        std::vector<int> order;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {{3.0, 1.0, 2.0}, {1, 2, 0}},
        {{2.0, 2.0, 1.0, 2.0}, {2, 0, 1, 3}},
        {{notANumber, 1.0, notANumber, 0.5, -inf}, {4, 3, 1, 0, 2}},
        {{notANumber, notANumber, notANumber}, {0, 1, 2}},
        {{inf, notANumber, 0.0}, {2, 0, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ranking(c.values), c.order);
    }
}

TEST(NelderMeadSimplex, TrialPointsComeFromTheCentroidAndTheWorstVertex) {
    NelderMeadSimplex s;
    s.initSimplex(vertex({0.0, 0.0}));
    s.setVertex(0, vertex({0.0, 0.0}), 0.0);
    s.setVertex(1, vertex({2.0, 0.0}), 1.0);
    s.setVertex(2, vertex({1.0, 4.0}), 2.0);
    s.computeBaricenter(); // (1, 0)
    // Reflection 2c - w from the centroid c = (1,0) and worst w = (1,4). Expansion c + 2(c - w),
    // outside contraction c + (c - w)/2 and inside contraction c - (c - w)/2. Shrink moves vertex
    // 2 halfway to vertex 0.
    EXPECT_EQ(s.computeReflection().coordinates, QVector<double>({1.0, -4.0}));
    EXPECT_EQ(s.computeExpansion().coordinates, QVector<double>({1.0, -8.0}));
    EXPECT_EQ(s.computeOutContraction().coordinates, QVector<double>({1.0, -2.0}));
    EXPECT_EQ(s.computeInContraction().coordinates, QVector<double>({1.0, 2.0}));
    EXPECT_EQ(s.computeShrink(2).coordinates, QVector<double>({0.5, 2.0}));
}

TEST(NelderMeadSimplex, FlatWhenEveryValueIsWithinAMillionthOfTheBest) {
    struct Case {
        std::vector<double> values;
        bool flat;
    };
    const Case cases[] = {
        {{1.0, 1.0 + 0.9e-6, 1.0 + 0.5e-6}, true},
        {{0.0, 1e-6, 0.0}, false}, // strict test
        {{0.0, 0.0, 2e-6}, false},
        {{notANumber, notANumber, notANumber}, true},
        {{5.0, 5.0, notANumber}, true}, // a difference that is not a number is skipped
    };
    for (const Case& c : cases) {
        NelderMeadSimplex s;
        s.initSimplex(vertex({0.0, 0.0}));
        for (int p = 0; p < 3; ++p) {
            s.setVertex(p, vertex({0.0, 0.0}), c.values[p]);
        }
        EXPECT_EQ(s.flatError(), c.flat) << c.values[0] << " " << c.values[1] << " " << c.values[2];
    }
    // A default simplex has no vertices and counts as flat.
    EXPECT_TRUE(NelderMeadSimplex().flatError());
}

struct LoopResult {
    int iterations;
    NelderMeadVertex best;
    double bestValue;
};

// Runs the loop from start and returns vertex 0 with its value, which is the best after the loop's
// final ranking.
template <typename F>
LoopResult minimise(std::initializer_list<double> start, F f) {
    NelderMeadSimplex s;
    s.initSimplex(vertex(start));
    const int iterations = nelderMeadLoop(s, f);
    return {iterations, s.getVertex(0), s.getFunctionValue(0)};
}

// A flat start ends the loop before any step, leaving the start point as best. With no parameters
// the simplex has a single vertex.
TEST(NelderMeadLoop, StopsBeforeTheFirstIterationOnAFlatStart) {
    struct Case {
        const char* what;
        std::initializer_list<double> start;
        double value;
    };
    const Case cases[] = {
        {"same value everywhere", {2.0, -3.0, 0.0}, 7.0},
        {"not a number everywhere", {2.0, -3.0}, notANumber},
        {"no parameters", {}, 1.0},
    };
    for (const Case& c : cases) {
        const LoopResult r = minimise(c.start, [&](const NelderMeadVertex&) { return c.value; });
        EXPECT_EQ(r.iterations, 0) << c.what;
        EXPECT_EQ(r.best.coordinates, QVector<double>(c.start)) << c.what;
    }
}

TEST(NelderMeadLoop, EndsAfterTheIterationLimitWithTheBestVertex) {
    // Every new point is better than all before: never flat.
    double next = 0.0;
    double lowest = 0.0;
    const LoopResult r = minimise({1.0, 1.0}, [&](const NelderMeadVertex&) {
        next -= 1.0;
        lowest = std::min(lowest, next);
        return next;
    });
    // The iteration limit is the only stop here, and vertex 0 holds the last and lowest value.
    EXPECT_EQ(r.iterations, nelderMeadMaxIterations);
    EXPECT_EQ(r.bestValue, lowest);
}

// 1-D simplex {1.0: 0, 1.05: 1}; the reflection 0.95 is worse than the worst,
// so the inside contraction 1.025 is tried with the given value. Accepted, the
// next point is the reflection 0.975 of the new worst; rejected, the shrink
// point 1.025 comes next.
TEST(NelderMeadLoop, InsideContractionEqualToTheWorstIsAccepted) {
    struct Case {
        double contraction;
        double nextPoint;
    };
    // Accepted: the new worst 1.025 reflects through centroid 1.0 to 0.975. Rejected: the shrink
    // point is 1.0 + (1.05 - 1.0)/2 = 1.025.
    const Case cases[] = {{1.0, 1.0 * 2.0 - 1.025 * 1.0}, {1.5, 1.025}};
    for (const Case& c : cases) {
        std::vector<double> calls;
        minimise({1.0}, [&](const NelderMeadVertex& v) {
            const double x = v.coordinates[0];
            calls.push_back(x);
            if (x == 1.0) {
                return 0.0;
            }
            if (x == 1.05) {
                return 1.0;
            }
            if (x == 0.95) {
                return 2.0;
            }
            // Evaluations go 1.0, 1.05, 0.95, 1.025, so the fourth call is the contraction. A
            // later shrink point at 1.025 gets 0 instead.
            if (x == 1.025 && calls.size() == 4) {
                return c.contraction;
            }
            return 0.0;
        });
        ASSERT_GE(calls.size(), 5u);
        EXPECT_EQ(calls[2], 0.95);
        EXPECT_EQ(calls[3], 1.025);
        EXPECT_EQ(calls[4], c.nextPoint) << c.contraction;
    }
}

TEST(NelderMeadLoop, ReachesTheMinimumOfABowlThroughRegionsThatAreNotNumbers) {
    // Not a number left of x = -1, the minimum just right of it: steps that
    // overshoot into that region must contract, not rank first.
    int nanValues = 0;
    const LoopResult r = minimise({6.0, 3.0}, [&](const NelderMeadVertex& v) {
        const double x = v.coordinates[0];
        const double y = v.coordinates[1];
        if (x < -1.0) {
            ++nanValues;
            return notANumber;
        }
        return (x + 0.9) * (x + 0.9) + (y + 1.0) * (y + 1.0);
    });
    // The check that NaN values were seen makes sure the NaN region was really probed.
    EXPECT_GT(nanValues, 0);
    // Stopping before the limit shows that the simplex went flat near the minimum (-0.9, -1).
    EXPECT_LT(r.iterations, nelderMeadMaxIterations);
    EXPECT_NEAR(r.best.coordinates[0], -0.9, 1e-2);
    EXPECT_NEAR(r.best.coordinates[1], -1.0, 1e-2);
}

} // namespace
