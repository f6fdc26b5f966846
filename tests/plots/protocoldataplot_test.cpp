/*
 * Tests ProtocolDataPlot's time and current axes, its trigger markers and its pickers. The fixture
 * connects the four trigger signals to lambdas that append a name and the arguments, as doubles,
 * to `events`. A test clears that list, acts on the plot, then checks which signals came, in what
 * order and with what values. The plot is a CountingPlot, whose `replots` counter shows how often
 * it redrew.
 */
#include "protocoldataplot.h"

#include "conversionscaledraw.h"
#include "plottestsupport.h"

#include <qwt_plot_marker.h>
#include <qwt_plot_picker.h>
#include <qwt_scale_div.h>

#include <cmath>
#include <vector>

namespace {

// A range in amperes. The prefix picks the unit label: Nano gives "[nA]" and Pico gives "[pA]".
dvkCommLib::RangedMeasurement_t range(double min, double max, double step, int prefix) {
    dvkCommLib::RangedMeasurement_t r;
    r.min = min;
    r.max = max;
    r.step = step;
    r.prefix = prefix;
    r.unit = "A";
    return r;
}

constexpr int Pico = 1;
constexpr int Nano = 2;

struct Event {
    std::string name;
    std::vector<double> values;
};

class ProtocolDataPlotTest : public PlotTest {
protected:
    void SetUp() override {
        PlotTest::SetUp();
        // Arguments in order are trigger type, x, y, channel and the flag, so a rise at (0.1, 3.0)
        // on this plot records {1, 0.1, 3, 2, 1}.
        QObject::connect(&plot, &ProtocolDataPlot::triggerEnabled,
                         [this](ProtocolDataPlot::TriggerType_t t, double x, double y, int ch, bool n) {
                             events.push_back({"triggerEnabled", {double(t), x, y, double(ch), double(n)}});
                         });
        QObject::connect(&plot, &ProtocolDataPlot::disableTriggerPicker,
                         [this] { events.push_back({"disableTriggerPicker", {}}); });
        QObject::connect(&plot, &ProtocolDataPlot::updateTriggerX,
                         [this](double x) { events.push_back({"updateTriggerX", {x}}); });
        QObject::connect(&plot, &ProtocolDataPlot::updateTriggerY,
                         [this](double y) { events.push_back({"updateTriggerY", {y}}); });
    }

    const ConversionScaleDraw* xDraw() const {
        // The cast relies on the plot having installed a ConversionScaleDraw on the bottom axis.
        return static_cast<const ConversionScaleDraw*>(plot.axisScaleDraw(QwtPlot::xBottom));
    }

    // The first argument, 2, is the channel that triggerEnabled reports.
    CountingPlot<ProtocolDataPlot> plot{2, nullptr, "Channel 3", "unit"};
    std::vector<Event> events;
};

} // namespace

TEST_F(ProtocolDataPlotTest, TimeAxisLabelsAndUnitFollowTheDuration) {
    struct Case {
        double duration;
        const char* unit;
        const char* lastLabel;
    };
    // Durations are in seconds: 0.25 shows as 250 in [ms], 2500 as 2.5 in [ks] and 0.0005 as 500
    // in [us]. In each case the axis spans 0 to the duration and ends on a major tick.
    const Case cases[] = {
        {0.25, "[ms]", "250"}, {2500.0, "[ks]", "2.5"}, {0.0005, "[us]", "500"}, {1.0, "[ s]", "1"},
    };
    for (const Case& c : cases) {
        plot.onDurationUpdated(c.duration);
        EXPECT_TRUE(intervalIs(plot.axisInterval(QwtPlot::xBottom), 0.0, c.duration));
        EXPECT_EQ(plot.getXUnit(), c.unit);
        const QList<double> ticks = plot.axisScaleDiv(QwtPlot::xBottom).ticks(QwtScaleDiv::MajorTick);
        ASSERT_FALSE(ticks.isEmpty());
        EXPECT_DOUBLE_EQ(ticks.last(), c.duration);
        EXPECT_EQ(xDraw()->label(ticks.last()).text(), c.lastLabel) << c.duration;
    }
    // These hold for the last duration set, 1 s.
    EXPECT_DOUBLE_EQ(plot.getTimeWidth().value, 1.0);
    EXPECT_EQ(plot.getTimeWidth().prefix, 5);
}

TEST_F(ProtocolDataPlotTest, ZoomsRecomputeTheTimePrefix) {
    plot.onDurationUpdated(10.0);
    plot.setAxisScale(QwtPlot::yLeft, -1.0, 1.0);
    plot.replot();
    // The zoom rectangle is 0.02 s wide, so the width becomes 20 in [ms]; zooming out returns to
    // "[ s]".
    plot.onZoomInRequest(QRectF(1.0, -1.0, 0.02, 2.0), false);
    EXPECT_EQ(plot.getXUnit(), "[ms]");
    EXPECT_DOUBLE_EQ(plot.getTimeWidth().value, 20.0);
    plot.onZoomOutRequest(false);
    EXPECT_EQ(plot.getXUnit(), "[ s]");
}

TEST_F(ProtocolDataPlotTest, RangeChangeRescalesTheViewAndTheTriggerLevel) {
    plot.initializeRange(range(-2.0, 2.0, 0.001, Nano));
    EXPECT_TRUE(intervalIs(plot.axisInterval(QwtPlot::yLeft), -2.0, 2.0));
    EXPECT_EQ(plot.getYUnit(), "[nA]");
    plot.onDurationUpdated(1.0);
    plot.onEnableTriggerMarker(0.5, 0.5);
    events.clear();

    // The new range is ±200 pA, yet the view keeps the old physical span, so ±2 nA becomes ±2000
    // pA. The 0.5 nA trigger level becomes 500 pA and is announced once.
    plot.onRangeUpdated(range(-200.0, 200.0, 0.01, Pico));
    EXPECT_TRUE(intervalIs(plot.axisInterval(QwtPlot::yLeft), -2000.0, 2000.0));
    EXPECT_EQ(plot.getYUnit(), "[pA]");
    EXPECT_DOUBLE_EQ(plot.getHorizontalTriggerMarker()->yValue(), 500.0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "updateTriggerY");
    EXPECT_DOUBLE_EQ(events[0].values[0], 500.0);

    // Back to nA: the same physical span again, exactly.
    plot.onRangeUpdated(range(-2.0, 2.0, 0.001, Nano));
    EXPECT_TRUE(intervalIs(plot.axisInterval(QwtPlot::yLeft), -2.0, 2.0));
    EXPECT_DOUBLE_EQ(plot.getHorizontalTriggerMarker()->yValue(), 0.5);
}

TEST_F(ProtocolDataPlotTest, AnEqualRangeOnlyReplots) {
    plot.initializeRange(range(-2.0, 2.0, 0.001, Nano));
    plot.onEnableTriggerMarker(0.5, 0.5);
    // The axis is narrowed to ±1 by hand, so any rescale would show as a change.
    plot.setAxisScale(QwtPlot::yLeft, -1.0, 1.0);
    plot.replot();
    events.clear();
    plot.replots = 0;
    // An identical range costs one replot, keeps the hand-set view and the trigger level, and
    // emits nothing.
    plot.onRangeUpdated(range(-2.0, 2.0, 0.001, Nano));
    EXPECT_EQ(plot.replots, 1);
    EXPECT_TRUE(intervalIs(plot.axisInterval(QwtPlot::yLeft), -1.0, 1.0));
    EXPECT_DOUBLE_EQ(plot.getHorizontalTriggerMarker()->yValue(), 0.5);
    EXPECT_TRUE(events.empty());
}

TEST_F(ProtocolDataPlotTest, ADurationChangeKeepsTheTriggerAtTheSameFraction) {
    plot.onDurationUpdated(1.0);
    // Enabling the marker emits nothing. x 0.5 is half of the 1 s duration, so doubling the
    // duration moves it to 1.0 with one updateTriggerX.
    plot.onEnableTriggerMarker(0.5, 0.2);
    EXPECT_TRUE(events.empty());
    plot.onDurationUpdated(2.0);
    EXPECT_DOUBLE_EQ(plot.getVerticalTriggerMarker()->xValue(), 1.0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "updateTriggerX");
    EXPECT_DOUBLE_EQ(events[0].values[0], 1.0);

    plot.onDisableTriggerMarker();
    EXPECT_FALSE(plot.getVerticalTriggerMarker()->isVisible());
    EXPECT_FALSE(plot.getHorizontalTriggerMarker()->isVisible());
    // With the markers disabled, a duration change emits nothing, so the count stays at 1.
    plot.onDurationUpdated(4.0);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(ProtocolDataPlotTest, AClickPicksTheTriggerAndAsksToStopPicking) {
    struct Case {
        QwtPlotPicker* picker;
        double type;
    };
    plot.onDurationUpdated(1.0);
    // The recorded type is TriggerType_t as a double: 1 for the rise picker, 2 for the fall
    // picker.
    const Case cases[] = {{plot.getRisePicker(), 1.0}, {plot.getFallPicker(), 2.0}};
    for (const Case& c : cases) {
        events.clear();
        // A click yields triggerEnabled and then disableTriggerPicker, and places both markers at
        // the clicked point.
        emit c.picker->selected(QPointF(0.1, 3.0));
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].name, "triggerEnabled");
        EXPECT_EQ(events[0].values, (std::vector<double>{c.type, 0.1, 3.0, 2.0, 1.0}));
        EXPECT_EQ(events[1].name, "disableTriggerPicker");
        EXPECT_TRUE(plot.getHorizontalTriggerMarker()->isVisible());
        EXPECT_DOUBLE_EQ(plot.getHorizontalTriggerMarker()->yValue(), 3.0);
        EXPECT_DOUBLE_EQ(plot.getVerticalTriggerMarker()->xValue(), 0.1);
    }
    events.clear();
    // The last field follows the request's bool: false here gives 0, where a picker click gives 1.
    plot.onRiseTriggerRequest(QPointF(0.4, -1.0), false);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].values, (std::vector<double>{1.0, 0.4, -1.0, 2.0, 0.0}));
}

TEST_F(ProtocolDataPlotTest, PickingSwapsTheZoomPickersForTheTriggerPickers) {
    auto zoomEnabled = [this] {
        return plot.getZoomPicker()->isEnabled() && plot.getZoomOutPicker()->isEnabled() &&
               plot.getResetPicker()->isEnabled();
    };
    EXPECT_TRUE(zoomEnabled());
    EXPECT_FALSE(plot.getRisePicker()->isEnabled());
    EXPECT_FALSE(plot.getFallPicker()->isEnabled());
    EXPECT_EQ(plot.canvas()->cursor().shape(), Qt::CrossCursor);

    // Picking disables the three zoom pickers, enables the rise and fall pickers and switches the
    // canvas to a bitmap cursor. Disabling it restores zoom and the cross cursor.
    plot.onEnableTriggerPicker();
    EXPECT_FALSE(plot.getZoomPicker()->isEnabled());
    EXPECT_FALSE(plot.getZoomOutPicker()->isEnabled());
    EXPECT_FALSE(plot.getResetPicker()->isEnabled());
    EXPECT_TRUE(plot.getRisePicker()->isEnabled());
    EXPECT_TRUE(plot.getFallPicker()->isEnabled());
    EXPECT_EQ(plot.canvas()->cursor().shape(), Qt::BitmapCursor);

    plot.onDisableTriggerPicker();
    EXPECT_TRUE(zoomEnabled());
    EXPECT_FALSE(plot.getRisePicker()->isEnabled());
    EXPECT_EQ(plot.canvas()->cursor().shape(), Qt::CrossCursor);
}

TEST_F(ProtocolDataPlotTest, TriggerTypeTravelsThroughQueuedSignals) {
    // Starts at TriggerRise so that a missed delivery cannot pass.
    ProtocolDataPlot::TriggerType_t received = ProtocolDataPlot::TriggerRise;
    QObject receiver;
    QObject::connect(&plot, &ProtocolDataPlot::triggerEnabled, &receiver,
                     [&received](ProtocolDataPlot::TriggerType_t t, double, double, int, bool) {
                         received = t;
                     },
                     Qt::QueuedConnection);
    // Queued delivery carries the arguments through Qt's meta-type system, so the enum has to
    // arrive intact that way; processEvents then delivers it.
    plot.onFallTriggerRequest(QPointF(0.0, 0.0), true);
    QCoreApplication::processEvents();
    EXPECT_EQ(received, ProtocolDataPlot::TriggerFall);
}

TEST_F(ProtocolDataPlotTest, AZeroWidthAxisGivesAFiniteTriggerTime) {
    // The x axis has zero width, so the trigger's place on it cannot be scaled as a fraction.
    // After the duration change the reported x must be 0.
    plot.setAxisScale(QwtPlot::xBottom, 0.0, 0.0);
    plot.replot();
    plot.onEnableTriggerMarker(0.0, 1.0);
    events.clear();
    plot.onDurationUpdated(2.0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_DOUBLE_EQ(events[0].values[0], 0.0);
}

TEST_F(ProtocolDataPlotTest, APrefixOutsideTheTableLabelsTheBareUnit) {
    plot.initializeRange(range(-2.0, 2.0, 0.001, Nano));
    // Prefix 12 lies outside the unit table, so the label falls back to "[A]" and the axis limits
    // stay finite.
    plot.onRangeUpdated(range(-2.0, 2.0, 0.001, 12));
    EXPECT_EQ(plot.getYUnit(), "[A]");
    const QwtInterval y = plot.axisInterval(QwtPlot::yLeft);
    EXPECT_TRUE(std::isfinite(y.minValue()) && std::isfinite(y.maxValue()));
}
