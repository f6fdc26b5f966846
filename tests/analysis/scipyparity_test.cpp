// Our simplex against scipy.optimize.minimize(method='Nelder-Mead') run in a
// subprocess on the same data (see scipyfits.py), and the linear fit against
// numpy.polyfit. The reference values are computed at test time, not stored.
#include <gtest/gtest.h>

#include <QHash>
#include <cmath>
#include <qwt_series_data.h>

#include "boltzmannsigmoiddatafitter.h"
#include "fitreference.h"
#include "gaussiandatafitter.h"
#include "lineardatafitter.h"
#include "neldermeadloop.h"

namespace {

// Runs the scipy reference once per fixture and caches it for the whole test binary. A fixture
// that fails is reported once and cached as an empty object, so later lookups do not retry it.
const QJsonObject& reference(const QString& fixture) {
    static QHash<QString, QJsonObject> cache;
    if (!cache.contains(fixture)) {
        QString error;
        cache.insert(fixture, fitReference(fixture, error));
        EXPECT_FALSE(cache[fixture].isEmpty()) << fixture.toStdString() << ": " << error.toStdString();
    }
    return cache[fixture];
}

::testing::AssertionResult relativelyEqual(const QVector<double>& ours, const QVector<double>& theirs, double tolerance) {
    if (ours.size() != theirs.size()) {
        return ::testing::AssertionFailure() << "sizes " << ours.size() << " and " << theirs.size();
    }
    for (int i = 0; i < ours.size(); ++i) {
        // The test is written negated so that a NaN on either side fails. The tolerance is
        // relative to the reference: 1e-12 around 2.0 allows 2e-12, and a reference of zero needs
        // an exact match.
        if (!(std::fabs(ours[i] - theirs[i]) <= tolerance * std::fabs(theirs[i]))) {
            return ::testing::AssertionFailure() << "coordinate " << i << ": " << ours[i] << " vs " << theirs[i];
        }
    }
    return ::testing::AssertionSuccess();
}

// Pairs the fixture's x and y arrays point by point, indexed over x.
QVector<QPointF> points(const QJsonObject& r) {
    const QVector<double> x = numbers(r["x"]);
    const QVector<double> y = numbers(r["y"]);
    QVector<QPointF> p;
    for (int i = 0; i < x.size(); ++i) {
        p.append(QPointF(x[i], y[i]));
    }
    return p;
}

// Builds one bar per y value, with interval lo to hi.
QVector<QwtIntervalSample> bars(const QJsonObject& r) {
    const QVector<double> lo = numbers(r["lo"]);
    const QVector<double> hi = numbers(r["hi"]);
    const QVector<double> y = numbers(r["y"]);
    QVector<QwtIntervalSample> b;
    for (int i = 0; i < y.size(); ++i) {
        b.append(QwtIntervalSample(y[i], lo[i], hi[i]));
    }
    return b;
}

// Parameters are listed in the order they are compared against scipy's xopt.
QVector<double> parameters(const BoltzmannSigmoidFitModel& m) {
    return {m.minActivation, m.maxActivation, m.halfActivationVoltage, m.inverseSlope};
}

QVector<double> parameters(const GaussianFitModel& m) {
    return {m.area, m.mean, m.sigma};
}

// The fitter's own fit equals scipy's from the fitter's start; run from scipy's
// printed start, the minimisation counts one iteration less than scipy.
template <typename Fitter, typename Model>
void expectScipyParity(Fitter& fitter, const QJsonObject& r) {
    const Model fitted = fitter.computeFit();
    EXPECT_TRUE(relativelyEqual(parameters(fitted), numbers(r["xopt"]), 1e-12));
    // The squared error of our fit must also match scipy's minimum value fun.
    EXPECT_TRUE(relativelyEqual({fitter.squaredError(fitted)}, {r["fun"].toDouble()}, 1e-12));

    Model start;
    // Starts from scipy's p0 so that both minimisations run from the same simplex.
    start.setFromVertex(NelderMeadVertex(numbers(r["p0"])));
    const int iterations = fitter.nelderMead(start);
    EXPECT_EQ(iterations + 1, r["nit"].toInt());
    // nelderMead is expected to leave its result in start, equal exactly to computeFit's result.
    EXPECT_EQ(parameters(start), parameters(fitted));
}

// The Rosenbrock valley from (-1.2, 1), the standard hard start, with its minimum at (1, 1).
TEST(ScipyParity, RosenbrockFromTheClassicStart) {
    const QJsonObject& r = reference("rosenbrock");
    NelderMeadSimplex s;
    s.initSimplex(NelderMeadVertex({-1.2, 1.0}));
    const int iterations = nelderMeadLoop(s, [](const NelderMeadVertex& v) {
        const double x = v.coordinates[0];
        const double y = v.coordinates[1];
        return 100.0 * ((y - x * x) * (y - x * x)) + (1.0 - x) * (1.0 - x);
    });
    // The count is pinned as well as compared, so the test still fails if the reference changes
    // together with ours.
    EXPECT_EQ(iterations, 75);
    EXPECT_EQ(iterations + 1, r["nit"].toInt());
    EXPECT_TRUE(relativelyEqual(s.getVertex(0).coordinates, numbers(r["xopt"]), 1e-12));
    EXPECT_TRUE(relativelyEqual({s.getFunctionValue(0)}, {r["fun"].toDouble()}, 1e-12));
}

TEST(ScipyParity, BoltzmannFitOfNoisyActivation) {
    const QJsonObject& r = reference("boltzmann");
    QwtPointSeriesData data(points(r));
    BoltzmannSigmoidDataFitter fitter;
    fitter.setData(&data);
    expectScipyParity<BoltzmannSigmoidDataFitter, BoltzmannSigmoidFitModel>(fitter, r);

    // y = -5 + 105 / (1 + e^((-20 - x) / 8)) + noise
    const BoltzmannSigmoidFitModel m = fitter.computeFit();
    // Beyond parity, the fit must recover the generating curve within 2%: -20 ± 0.4 and 8 ± 0.16.
    EXPECT_NEAR(m.halfActivationVoltage, -20.0, 0.02 * 20.0);
    EXPECT_NEAR(m.inverseSlope, 8.0, 0.02 * 8.0);
}

TEST(ScipyParity, GaussianFitOfAHistogram) {
    const QJsonObject& r = reference("gaussian");
    QwtIntervalSeriesData data(bars(r));
    GaussianDataFitter fitter;
    fitter.setData(&data);
    expectScipyParity<GaussianDataFitter, GaussianFitModel>(fitter, r);

    // 10000 samples of N(20, 3) in bars of 0.4: area 10000 x 0.4.
    const GaussianFitModel m = fitter.computeFit();
    // Within 1% of the generating distribution and of the histogram's expected area.
    EXPECT_NEAR(m.mean, 20.0, 0.01 * 20.0);
    EXPECT_NEAR(m.sigma, 3.0, 0.01 * 3.0);
    EXPECT_NEAR(m.area, 4000.0, 0.01 * 4000.0);
}

TEST(ScipyParity, LinearFitEqualsPolyfit) {
    const QJsonObject& r = reference("polyfit");
    QwtPointSeriesData data(points(r));
    LinearDataFitter fitter;
    fitter.setData(&data);
    const LinearFitModel m = fitter.computeFit();
    // The closed-form linear fit is compared at 1e-10 against polyfit, a looser tolerance than the
    // simplex fits.
    EXPECT_TRUE(relativelyEqual({m.slope, m.offset}, {r["slope"].toDouble(), r["offset"].toDouble()}, 1e-10));
}

} // namespace
