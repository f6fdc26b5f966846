/*
 * Checks the data fitters on small series. The tests cover the closed-form line fit and its
 * degenerate inputs, and the rule that evaluation is refused until a fit has begun on the current
 * data or when the model is of another kind. They also cover the linear grid spanning the data's x
 * range, histogram bars reduced to their centres, the simplex fitters' starting values when no
 * step can be taken, and a Gaussian minimisation that starts at sigma 0. Series are built by
 * `series` and held in unique_ptr, while setData receives a raw pointer, so the data must outlive
 * each use of the fitter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <qwt_series_data.h>

#include "boltzmannsigmoiddatafitter.h"
#include "gaussiandatafitter.h"
#include "lineardatafitter.h"

namespace {

// Serves both as the "not finite" marker in expected values and as a y value that spoils the
// objective.
const double nan = std::numeric_limits<double>::quiet_NaN();

// The caller owns the returned series.
QwtPointSeriesData* series(const QVector<QPointF>& p) {
    return new QwtPointSeriesData(p);
}

TEST(LinearDataFitter, ClosedFormLine) {
    struct Case {
        const char* what;
        QVector<QPointF> points;
        double offset;
        double slope;
    };
    // Points (0,1), (1,3) and (2,5) give slope 2 and offset 1 exactly. With every x equal, or with
    // no points at all, the fit cannot be finite.
    const Case cases[] = {
        {"exact line", {{0, 1}, {1, 3}, {2, 5}}, 1.0, 2.0},
        {"one x only: Sxx is 0", {{2, 1}, {2, 3}}, nan, nan},
        {"no points", {}, nan, nan},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QwtPointSeriesData> data(series(c.points));
        LinearDataFitter fitter;
        fitter.setData(data.get());
        const LinearFitModel m = fitter.computeFit();
        // For degenerate cases, only non-finiteness is checked, so either an infinity or a NaN
        // passes.
        if (std::isnan(c.offset)) {
            EXPECT_FALSE(std::isfinite(m.slope)) << c.what;
            EXPECT_FALSE(std::isfinite(m.offset)) << c.what;
        } else {
            EXPECT_EQ(m.offset, c.offset) << c.what;
            EXPECT_EQ(m.slope, c.slope) << c.what;
        }
    }
}

TEST(DataFitter, EvaluatesOnlyAfterAFitHasBegunOnTheCurrentData) {
    LinearDataFitter fitter;
    LinearFitModel m;
    m.offset = 1.0;
    m.slope = 2.0;
    QVector<double> x{7.0};
    QVector<double> y{8.0};
    // Before any data is set, both evaluators refuse and leave x and y untouched.
    EXPECT_FALSE(fitter.evaluateOnSamples(m, x, y));
    EXPECT_FALSE(fitter.evaluateLinearly(m, 3, x, y));
    EXPECT_EQ(x, QVector<double>{7.0});
    EXPECT_EQ(y, QVector<double>{8.0});

    std::unique_ptr<QwtPointSeriesData> data(series({{0, 1}, {4, 9}}));
    fitter.setData(data.get());
    // Data alone is not enough: without computeFit, evaluation is still refused.
    EXPECT_FALSE(fitter.evaluateOnSamples(m, x, y));
    EXPECT_EQ(y, QVector<double>{8.0});

    fitter.computeFit();
    // x becomes the data's x values, and y becomes the model at each one: 1 + 2·0 = 1 and 1 + 2·4
    // = 9.
    ASSERT_TRUE(fitter.evaluateOnSamples(m, x, y));
    EXPECT_EQ(x, QVector<double>({0.0, 4.0}));
    EXPECT_EQ(y, QVector<double>({1.0, 9.0}));

    // A model of another kind is refused.
    EXPECT_FALSE(fitter.evaluate(GaussianFitModel(), x, y));

    // New data: back to refusing until the next fit.
    fitter.setData(data.get());
    EXPECT_FALSE(fitter.evaluateOnSamples(m, x, y));
}

TEST(DataFitter, LinearGridSpansTheDataRange) {
    struct Case {
        int pointsNum;
        QVector<double> x;
    };
    // The grid runs from the smallest x, -2, to the largest, 5. With 5 points the step is 7/4 =
    // 1.75, one point gives the midpoint 1.5, and zero or negative counts give empty output.
    const Case cases[] = {
        {-1, {}},
        {0, {}},
        {1, {1.5}},
        {2, {-2.0, 5.0}},
        {5, {-2.0, -0.25, 1.5, 3.25, 5.0}},
    };
    std::unique_ptr<QwtPointSeriesData> data(series({{1, 0}, {-2, 0}, {5, 0}}));
    LinearDataFitter fitter;
    fitter.setData(data.get());
    fitter.computeFit();
    LinearFitModel m;
    m.slope = 1.0;
    for (const Case& c : cases) {
        // The 99 checks that x is replaced, not appended to. With slope 1, y is expected to equal
        // x.
        QVector<double> x{99.0};
        QVector<double> y;
        EXPECT_TRUE(fitter.evaluateLinearly(m, c.pointsNum, x, y));
        EXPECT_EQ(x, c.x) << c.pointsNum;
        EXPECT_EQ(y, c.x) << c.pointsNum;
    }
}

TEST(DataFitter, HistogramBarsBecomeTheirCentres) {
    // The bars are value 4 on [0,1] and value 6 on [1,2]. Their centres 0.5 and 1.5 give the line
    // through (0.5, 4) and (1.5, 6): slope 2 and offset 3.
    QwtIntervalSeriesData bars({QwtIntervalSample(4.0, 0.0, 1.0), QwtIntervalSample(6.0, 1.0, 2.0)});
    LinearDataFitter fitter;
    fitter.setData(&bars);
    const LinearFitModel m = fitter.computeFit();
    EXPECT_EQ(m.slope, 2.0);
    EXPECT_EQ(m.offset, 3.0);
    QVector<double> x;
    QVector<double> y;
    ASSERT_TRUE(fitter.evaluateOnSamples(m, x, y));
    EXPECT_EQ(x, QVector<double>({0.5, 1.5}));
    EXPECT_EQ(y, QVector<double>({4.0, 6.0}));
}

// With a y that is not a number the objective is never a number, so the
// simplex stops at once and the fit answers its starting values.
TEST(BoltzmannSigmoidDataFitter, StartsFromTheFirstPointAtEachEnd) {
    // Traced: at the smallest x, 0, the first point has y 1, and at the largest x, 10, the first
    // point has y 5. Halfway in x is 5, and 2.5 is a quarter of the x span of 10.
    std::unique_ptr<QwtPointSeriesData> data(series({{0, 1}, {5, nan}, {0, 2}, {10, 5}, {10, 7}}));
    BoltzmannSigmoidDataFitter fitter;
    fitter.setData(data.get());
    const BoltzmannSigmoidFitModel m = fitter.computeFit();
    EXPECT_EQ(m.minActivation, 1.0);
    EXPECT_EQ(m.maxActivation, 5.0);
    EXPECT_EQ(m.halfActivationVoltage, 5.0);
    EXPECT_EQ(m.inverseSlope, 2.5);
}

// With no data, the simplex fitters return their starting values unchanged.
TEST(SimplexFitters, WithoutPointsAnswerTheirStart) {
    std::unique_ptr<QwtPointSeriesData> none(series({}));
    BoltzmannSigmoidDataFitter boltzmann;
    boltzmann.setData(none.get());
    const BoltzmannSigmoidFitModel b = boltzmann.computeFit();
    EXPECT_EQ(b.minActivation, 0.0);
    EXPECT_EQ(b.maxActivation, 0.0);
    EXPECT_EQ(b.halfActivationVoltage, 0.0);
    EXPECT_EQ(b.inverseSlope, -std::numeric_limits<double>::infinity());

    GaussianDataFitter gaussian;
    // The cast picks the interval-series overload of setData for the null pointer.
    gaussian.setData(static_cast<QwtSeriesData<QwtIntervalSample>*>(nullptr));
    const GaussianFitModel g = gaussian.computeFit();
    EXPECT_TRUE(std::isnan(g.area));
    EXPECT_EQ(g.mean, 0.0);
    EXPECT_EQ(g.sigma, -std::numeric_limits<double>::infinity());
}

// Samples 100 x values from 0.2 to 39.8 in steps of 0.4, taking the normal density with the given
// mean and sigma, scaled by area.
QVector<QPointF> gaussianPoints(double area, double mean, double sigma) {
    QVector<QPointF> p;
    for (int i = 0; i < 100; ++i) {
        const double x = 0.2 + 0.4 * i;
        const double d = x - mean;
        p.append(QPointF(x, area / (std::sqrt(2.0 * M_PI) * sigma) * std::exp(-d * d / (2.0 * sigma * sigma))));
    }
    return p;
}

// sigma 0 makes the objective not a number (0 / 0 at the mean). Started there,
// only the vertex with sigma 0.00025 has a number: it must rank first, and with
// the other differences skipped the simplex counts as flat at once.
TEST(GaussianDataFitter, MinimisesAcrossSigmaZero) {
    std::unique_ptr<QwtPointSeriesData> data(series(gaussianPoints(4000.0, 20.2, 3.0)));
    GaussianDataFitter fitter;
    fitter.setData(data.get());
    GaussianFitModel m;
    m.area = 3000.0;
    m.mean = 20.2;
    m.sigma = 0.0;
    // The result 0 comes with sigma moved to 0.00025 and area left at 3000.
    EXPECT_EQ(fitter.nelderMead(m), 0);
    EXPECT_EQ(m.sigma, 0.00025);
    EXPECT_EQ(m.area, 3000.0);

    // All points at one x: the fitter's own start has sigma 0.
    std::unique_ptr<QwtPointSeriesData> column(series({{3, 1}, {3, 2}, {3, 4}}));
    fitter.setData(column.get());
    const GaussianFitModel c = fitter.computeFit();
    // The fitter's own start at a single x must still give a numeric squared error.
    EXPECT_FALSE(std::isnan(fitter.squaredError(c)));
}

} // namespace
