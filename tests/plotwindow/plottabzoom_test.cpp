// Horizontal and vertical zooms of the plot window, their synchronisation and the
// protocol-duration zoom.
#include <gtest/gtest.h>

#include <QMouseEvent>

#include <qwt_scale_map.h>

#include "protocolsubplot.h"
#include "windowrig.h"

namespace {

// Every plot's bottom axis must match within 1e-9; an empty list passes without a check.
void expectXRange(const QVector<ProtocolDataPlot*>& plots, double from, double to) {
    for (ProtocolDataPlot* plot : plots) {
        const QwtInterval x = plot->axisInterval(QwtPlot::xBottom);
        EXPECT_NEAR(x.minValue(), from, 1e-9);
        EXPECT_NEAR(x.maxValue(), to, 1e-9);
    }
}

// The consumer's displayed durations, as it publishes them once applied.
struct DurationLog {
    explicit DurationLog(GapFreePlotConsumer* consumer) : consumer(consumer) {
        QObject::connect(consumer, &PlotConsumer::durationUpdated, [this](double d) { durations.push_back(d); });
    }
    // The consumer is forced to publish first, so the result is the duration it applied, or -1 if
    // it never published one.
    double applied() {
        consumer->forceAxisUpdate();
        return durations.empty() ? -1.0 : durations.back();
    }
    GapFreePlotConsumer* consumer;
    std::vector<double> durations;
};

// Zooming in halves 2 s to 1 s and keeps 0 as the start; zooming out restores 2 s.
TEST(PlotTabZoom, XZoomInOnGapFreeHalvesTheDurationFromZero) {
    WindowRig rig(2, 2);
    DurationLog log(rig.gapFree.get());
    rig.window->setDuration(2.0);
    rig.button("xZoomInButton")->click();
    EXPECT_DOUBLE_EQ(log.applied(), 1.0);
    expectXRange(rig.window->getGapFreePlotsByChannel(), 0.0, 1.0);
    rig.button("xZoomOutButton")->click();
    EXPECT_DOUBLE_EQ(log.applied(), 2.0);
}

// On a 0.1 s screen centred on 0.05, zooming in gives width 0.05, so 0.025 to 0.075. The
// onHorzZoom results fit a start of 0.01 and a width of 0.02, giving 0.01 to 0.03.
TEST(PlotTabZoom, XZoomOnEpisodicKeepsTheCentre) {
    WindowRig rig(2, 2);
    DurationLog log(rig.gapFree.get());
    rig.window->onPlotModeChanged(1);
    rig.window->setDuration(0.1);
    rig.window->onHorzZoomIn();
    expectXRange(rig.window->getEpisodicPlots(), 0.025, 0.075);
    rig.window->onHorzZoomOut();
    expectXRange(rig.window->getEpisodicPlots(), 0.0, 0.1);
    rig.window->onHorzZoom(0.01, 0.02);
    expectXRange(rig.window->getEpisodicPlots(), 0.01, 0.03);
    // The gap-free display keeps its duration.
    EXPECT_TRUE(log.durations.empty() || log.durations.back() == 2.0);
}

TEST(PlotTabZoom, RubberBandOnOneGapFreePlotZoomsTheOthersAndSetsTheDuration) {
    WindowRig rig(2, 2);
    DurationLog log(rig.gapFree.get());
    rig.window->resize(1000, 700);
    rig.window->setDuration(2.0);
    rig.window->show();
    QApplication::processEvents();
    ProtocolDataPlot* plot = rig.window->getGapFreePlotsByChannel()[2];
    const QwtScaleMap xMap = plot->canvasMap(QwtPlot::xBottom);
    const QwtScaleMap yMap = plot->canvasMap(QwtPlot::yLeft);
    // The band's corners come from data points through the canvas maps, rounded to whole pixels,
    // so the zoom lands near 0.2 to 0.7.
    const QPoint from(qRound(xMap.transform(0.2)), qRound(yMap.transform(80.0)));
    const QPoint to(qRound(xMap.transform(0.7)), qRound(yMap.transform(-80.0)));
    const auto send = [plot](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, plot->canvas()->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(plot->canvas(), &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);

    const QwtInterval x = plot->axisInterval(QwtPlot::xBottom);
    // This is the data width of two pixels on the 2 s axis. The width gets twice that because both
    // ends were rounded.
    const double pixel = 2.0 / xMap.pDist();
    EXPECT_NEAR(x.minValue(), 0.2, pixel);
    EXPECT_NEAR(x.width(), 0.5, 2 * pixel);
    expectXRange(rig.window->getGapFreePlotsByChannel(), x.minValue(), x.maxValue());
    // The applied duration must equal the width of the new range, so the consumer follows the
    // band.
    EXPECT_DOUBLE_EQ(log.applied(), x.width());
}

// One current and two voltage frames are set up. Each zoom step halves or doubles the range, so
// ±50 after zooming in becomes ±100 and then ±200 after two zoom-outs.
TEST(PlotTabZoom, VerticalZoomOfAllFramesIsTheFramesOwn) {
    WindowRig rig(1, 2);
    rig.window->onVertZoomIn();
    for (bool current : {true, false}) {
        for (ProtocolSubPlot* frame : rig.window->getGapFreeSubPlots(current)) {
            const QwtInterval y = frame->getPlot()->axisInterval(QwtPlot::yLeft);
            EXPECT_DOUBLE_EQ(y.minValue(), -50.0);
            EXPECT_DOUBLE_EQ(y.maxValue(), 50.0);
        }
    }
    rig.window->onVertZoomOut();
    rig.window->onVertZoomOut();
    const QwtInterval y = rig.window->getGapFreeSubPlots(false)[1]->getPlot()->axisInterval(QwtPlot::yLeft);
    EXPECT_DOUBLE_EQ(y.minValue(), -200.0);
    EXPECT_DOUBLE_EQ(y.maxValue(), 200.0);
}

TEST(PlotTabZoom, DurationZoomLocksAnEndlessProtocolsPassUntilAFiniteOne) {
    WindowRig rig(2, 2);
    DurationLog log(rig.gapFree.get());
    int disabled = 0;
    QObject::connect(rig.window.get(), &PlotTab::triggerDisabled, [&]() { disabled++; });
    rig.window->setDuration(2.0);
    QAbstractButton* durationZoom = rig.button("durationZoomButton");
    // The duration zoom stays disabled until an endless protocol's time marks arrive.
    EXPECT_FALSE(durationZoom->isEnabled());

    rig.window->onSetProtocolTimeMarks(true, 0.8);
    ASSERT_TRUE(durationZoom->isEnabled());
    durationZoom->click();
    expectXRange(rig.window->getGapFreePlotsByChannel(), 0.0, 0.8);
    EXPECT_DOUBLE_EQ(log.applied(), 0.8);
    // Turning the duration zoom on disables the trigger exactly once.
    EXPECT_EQ(disabled, 1);
    for (const char* name : {"triggerButton", "removeTriggerButton", "xZoomInButton", "xZoomOutButton"}) {
        EXPECT_FALSE(rig.button(name)->isEnabled()) << name;
    }
    // Horizontal zooms are refused, by the window and by the plots.
    rig.window->onHorzZoom(0.0, 0.2);
    // A zoom request coming from a plot is refused as well, so the range stays at 0 to 0.8.
    rig.window->getGapFreePlotsByChannel()[0]->onHorzZoomInRequest(QRectF(0.0, 0.0, 0.1, 1.0), true);
    expectXRange(rig.window->getGapFreePlotsByChannel(), 0.0, 0.8);

    // The next endless protocol comes back to its own pass by itself.
    rig.window->onSetProtocolTimeMarks(true, 0.4);
    expectXRange(rig.window->getGapFreePlotsByChannel(), 0.0, 0.4);

    // A finite protocol leaves the button checked but disabled and gives back the other controls.
    // Zooming in then halves the 0.4 pass to 0.2.
    rig.window->onSetProtocolTimeMarks(false, 1.0);
    EXPECT_TRUE(durationZoom->isChecked());
    EXPECT_FALSE(durationZoom->isEnabled());
    for (const char* name : {"triggerButton", "removeTriggerButton", "xZoomInButton", "xZoomOutButton"}) {
        EXPECT_TRUE(rig.button(name)->isEnabled()) << name;
    }
    rig.window->onHorzZoomIn();
    expectXRange(rig.window->getGapFreePlotsByChannel(), 0.0, 0.2);
}

// With no channels there are no plots, so every zoom must leave the list empty without failing.
TEST(PlotTabZoom, ZoomButtonsOnADeviceWithoutChannelsDoNothing) {
    WindowRig rig(0, 0);
    rig.window->onHorzZoomIn();
    rig.window->onHorzZoomOut();
    rig.window->onVertZoomIn();
    rig.window->onPlotModeChanged(1);
    rig.window->onHorzZoomIn();
    EXPECT_TRUE(rig.window->getGapFreePlotsByChannel().isEmpty());
}

} // namespace
