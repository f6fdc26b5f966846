/*
 * Shared gtest helpers for the plot tests. The PlotTest fixture puts its own Qt message handler in
 * place for each test. It fails the test if any message mentioned a recursive repaint.
 * CountingPlot counts calls to replot, attachLine builds straight-line curves, and intervalIs
 * compares an interval's bounds with a readable failure text. SetUp installs the handler; TearDown
 * first drains pending events and only then restores the previous handler, so repaints queued late
 * by a test are still checked.
 */
#ifndef PLOTTESTSUPPORT_H
#define PLOTTESTSUPPORT_H

#include "curve.h"

#include <gtest/gtest.h>
#include <qwt_interval.h>
#include <qwt_plot.h>

#include <QCoreApplication>
#include <QStringList>
#include <QVector>

// Fails a test in which Qt warned about a recursive repaint.
class PlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list is static and so shared by all tests; it is emptied before each one.
        recursiveRepaints().clear();
        previousHandler = qInstallMessageHandler(&PlotTest::recordMessage);
    }

    void TearDown() override {
        // Events run while the recording handler is still installed, so warnings raised by the
        // test's last queued repaints are counted.
        QCoreApplication::processEvents();
        qInstallMessageHandler(previousHandler);
        EXPECT_TRUE(recursiveRepaints().isEmpty()) << recursiveRepaints().join('\n').toStdString();
    }

    static QStringList& recursiveRepaints() {
        // A function-local static, so the static handler, which has no fixture instance, can reach
        // the list.
        static QStringList messages;
        return messages;
    }

private:
    static void recordMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
        // Messages without the phrase are not recorded and are not passed on to the previous
        // handler either.
        if (message.contains("recursive repaint", Qt::CaseInsensitive)) {
            recursiveRepaints().append(message);
        }
    }

    QtMessageHandler previousHandler = nullptr;
};

// Replots counted, for checking that a change replots once or not at all.
template <typename PlotClass>
class CountingPlot : public PlotClass {
public:
    using PlotClass::PlotClass;
    void replot() override {
        replots++;
        PlotClass::replot();
    }
    int replots = 0;
};

// A curve of `n` evenly spaced points from (x0, y0) to (x1, y1), attached to `plot`.
inline Curve* attachLine(QwtPlot* plot, double x0, double y0, double x1, double y1, int n = 11) {
    QVector<QPointF> points;
    for (int i = 0; i < n; i++) {
        // Fraction of the way along the line. n must be at least 2; for example, n = 11 gives
        // steps of 0.1.
        const double f = static_cast<double>(i) / (n - 1);
        points.append(QPointF(x0 + f * (x1 - x0), y0 + f * (y1 - y0)));
    }
    auto* curve = new Curve(0, 1.0);
    curve->setSamples(points);
    curve->attach(plot);
    return curve;
}

inline ::testing::AssertionResult intervalIs(const QwtInterval& interval, double min, double max) {
    // Compares both bounds exactly, with no tolerance.
    if (interval.minValue() == min && interval.maxValue() == max) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "[" << interval.minValue() << ", " << interval.maxValue()
                                         << "] instead of [" << min << ", " << max << "]";
}

#endif
