/*
 * These tests check Plot's zoom stack through its request slots, with the x axis blocked and free,
 * and the signals that carry the new x view only when synchronising is asked for. They drive the
 * rubber-band picker with synthetic signals to check how the drag mode follows the on-screen ratio
 * and what the end of a drag zooms. Other tests cover wheel shifts, tick counts that follow the
 * widget size with deferred replots, and the placement of the corner labels. They also cover
 * ConversionScaleDraw's labels and DoubleClickMachine's transitions. The zoom tests share one
 * fixture with a known first view and record every zoom signal in the order it arrives.
 */
#include "plot.h"

#include "analysisplot.h"
#include "conversionscaledraw.h"
#include "doubleclickmachine.h"
#include "plottestsupport.h"

#include <qwt_plot_picker.h>
#include <qwt_scale_div.h>
#include <qwt_text_label.h>

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// This is one recorded zoom signal: its name and the two doubles it carried, start and width.
struct Emission {
    const char* signal;
    double start;
    double width;
};

// A plot showing x [0, 10] and y [-5, 5] over a line from (0, -3) to (100, 3).
class PlotZoomTest : public PlotTest {
protected:
    // The line is attached and the scales are set, then the plot replots so the axis intervals
    // hold that view before any test reads them.
    void SetUp() override {
        PlotTest::SetUp();
        attachLine(&plot, 0.0, -3.0, 100.0, 3.0);
        plot.setAxisScale(QwtPlot::xBottom, 0.0, 10.0);
        plot.setAxisScale(QwtPlot::yLeft, -5.0, 5.0);
        plot.replot();
        // All three zoom signals go into one list, so a test can check their order as well as
        // their values.
        QObject::connect(&plot, &Plot::xAxisZoomed, [this](double s, double w) {
            emissions.push_back({"xAxisZoomed", s, w});
        });
        QObject::connect(&plot, &Plot::zoomPopped, [this](double s, double w) {
            emissions.push_back({"zoomPopped", s, w});
        });
        QObject::connect(&plot, &Plot::zoomReset, [this](double s, double w) {
            emissions.push_back({"zoomReset", s, w});
        });
    }

    QwtInterval x() const { return plot.axisInterval(QwtPlot::xBottom); }
    QwtInterval y() const { return plot.axisInterval(QwtPlot::yLeft); }

    Plot plot{nullptr, "title", "unit"};
    std::vector<Emission> emissions;
};

// Each case is an action run from the view x [0, 10], y [-5, 5], with the intervals expected
// afterwards and the number of stack entries it left.
struct ZoomCase {
    const char* name;
    bool blocked;
    std::function<void(Plot&)> action;
    double xMin, xMax, yMin, yMax;
    int stackSize;
};

// Zoomed from the first view to x [2, 6] and y [-1, 1], with the x block set afterwards.
void zoomThenBlock(Plot& p, bool blocked) {
    // The axis is unblocked first so the zoom-in moves x as well, and the block is applied only
    // afterwards. The zoom out or reset under test then meets the chosen block with x at [2, 6].
    p.blockXAxis(false);
    p.onZoomInRequest(QRectF(2.0, -1.0, 4.0, 2.0), true);
    p.blockXAxis(blocked);
}

} // namespace

TEST_F(PlotZoomTest, ZoomTablesWithTheXAxisBlockedAndFree) {
    // With x blocked, a zoom-in narrows only y, while a horizontal zoom-in changes nothing and
    // pushes nothing. A vertical zoom-in acts the same blocked or free. A rectangle with zero
    // width or height is ignored. When blocked, zoom out and reset restore y but leave x at [2,
    // 6].
    const ZoomCase cases[] = {
        {"zoom in", false, [](Plot& p) { p.onZoomInRequest(QRectF(2, -1, 4, 2), true); }, 2, 6, -1, 1, 1},
        {"zoom in", true, [](Plot& p) { p.onZoomInRequest(QRectF(2, -1, 4, 2), true); }, 0, 10, -1, 1, 1},
        {"horizontal", false, [](Plot& p) { p.onHorzZoomInRequest(QRectF(2, 0, 4, 1), true); }, 2, 6, -5, 5, 1},
        {"horizontal", true, [](Plot& p) { p.onHorzZoomInRequest(QRectF(2, 0, 4, 1), true); }, 0, 10, -5, 5, 0},
        {"vertical", false, [](Plot& p) { p.onVertZoomInRequest(QRectF(0, -2, 1, 4), true); }, 0, 10, -2, 2, 1},
        {"vertical", true, [](Plot& p) { p.onVertZoomInRequest(QRectF(0, -2, 1, 4), true); }, 0, 10, -2, 2, 1},
        {"zero height", false, [](Plot& p) { p.onZoomInRequest(QRectF(2, 1, 4, 0), true); }, 0, 10, -5, 5, 0},
        {"zero width", false, [](Plot& p) { p.onZoomInRequest(QRectF(2, 1, 0, 4), true); }, 0, 10, -5, 5, 0},
        {"zoom out", false, [](Plot& p) { zoomThenBlock(p, false); p.onZoomOutRequest(true); }, 0, 10, -5, 5, 0},
        {"zoom out", true, [](Plot& p) { zoomThenBlock(p, true); p.onZoomOutRequest(true); }, 2, 6, -5, 5, 0},
        {"reset", false, [](Plot& p) { zoomThenBlock(p, false); p.onZoomResetRequest(true); }, 0, 10, -5, 5, 0},
        {"reset", true, [](Plot& p) { zoomThenBlock(p, true); p.onZoomResetRequest(true); }, 2, 6, -5, 5, 0},
        // An empty stack autoscales both axes to the line, blocked or not.
        {"empty zoom out", false, [](Plot& p) { p.onZoomOutRequest(true); }, 0, 100, -3, 3, 0},
        {"empty zoom out", true, [](Plot& p) { p.onZoomOutRequest(true); }, 0, 100, -3, 3, 0},
        {"empty reset", false, [](Plot& p) { p.onZoomResetRequest(true); }, 0, 100, -3, 3, 0},
        {"empty reset", true, [](Plot& p) { p.onZoomResetRequest(true); }, 0, 100, -3, 3, 0},
    };
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.blocked ? " (blocked)" : " (free)"));
        // Each case first unblocks and empties the stack, then restores the first view, so no case
        // depends on what the one before it left.
        plot.blockXAxis(false);
        plot.clearZoomStack();
        plot.setAxisScale(QwtPlot::xBottom, 0.0, 10.0);
        plot.setAxisScale(QwtPlot::yLeft, -5.0, 5.0);
        plot.replot();
        plot.blockXAxis(c.blocked);
        c.action(plot);
        EXPECT_TRUE(intervalIs(x(), c.xMin, c.xMax));
        EXPECT_TRUE(intervalIs(y(), c.yMin, c.yMax));
        int size = 0;
        // The depth is found by popping every entry, which also empties the stack for the next
        // case.
        while (!plot.isEmptyZoomStack()) {
            plot.popZoomStack();
            size++;
        }
        EXPECT_EQ(size, c.stackSize);
    }
}

TEST_F(PlotZoomTest, ZoomInPushesTheViewBeforeIt) {
    // The entry pushed is the view before the zoom: x 0 to 10 and y -5 to 5, as a rectangle of
    // width 10 and height 10.
    plot.onZoomInRequest(QRectF(2.0, -1.0, 4.0, 2.0), false);
    ASSERT_FALSE(plot.isEmptyZoomStack());
    EXPECT_EQ(plot.popZoomStack(), QRectF(0.0, -5.0, 10.0, 10.0));
}

// A reset after three zoom-ins returns to the bottom entry of the stack, the first view, and
// empties it. A zoom out on the empty stack then autoscales to the line's extent, [0, 100] by [-3,
// 3].
TEST_F(PlotZoomTest, ResetAfterThreeZoomInsRestoresTheFirstViewThenZoomOutAutoscales) {
    plot.onZoomInRequest(QRectF(2.0, -1.0, 4.0, 2.0), true);
    plot.onZoomInRequest(QRectF(3.0, -0.5, 2.0, 1.0), true);
    plot.onZoomInRequest(QRectF(3.5, 0.0, 1.0, 0.5), true);
    plot.onZoomResetRequest(true);
    EXPECT_TRUE(intervalIs(x(), 0.0, 10.0));
    EXPECT_TRUE(intervalIs(y(), -5.0, 5.0));
    EXPECT_TRUE(plot.isEmptyZoomStack());
    plot.onZoomOutRequest(true);
    EXPECT_TRUE(intervalIs(x(), 0.0, 100.0));
    EXPECT_TRUE(intervalIs(y(), -3.0, 3.0));
}

TEST_F(PlotZoomTest, ResetZoomStackOnAnEmptyStackAnswersTheFallbackView) {
    // With nothing stacked, the reset answers a fixed 1000 by 1000 rectangle at the origin.
    EXPECT_EQ(plot.resetZoomStack(), QRectF(0.0, 0.0, 1000.0, 1000.0));
    plot.pushZoomStack(QRectF(1.0, 2.0, 3.0, 4.0));
    // A push without an argument stacks the current view above the given rectangle, and the reset
    // still answers the bottom entry.
    plot.pushZoomStack();
    EXPECT_EQ(plot.resetZoomStack(), QRectF(1.0, 2.0, 3.0, 4.0));
    EXPECT_TRUE(plot.isEmptyZoomStack());
}

TEST_F(PlotZoomTest, AutoscaleFreezesAfterOnePassUnlessKeptByAnAnalysisPlot) {
    AnalysisPlot analysis(nullptr, "title", "unit");
    Curve* plotLine = attachLine(&plot, 0.0, -3.0, 100.0, 3.0);
    Curve* analysisLine = attachLine(&analysis, 0.0, -3.0, 100.0, 3.0);
    // Both zoom-outs meet an empty stack and autoscale. Afterwards Plot switches autoscaling off,
    // while AnalysisPlot keeps it on.
    plot.onZoomOutRequest(false);
    analysis.onZoomOutRequest(false);
    EXPECT_FALSE(plot.axisAutoScale(QwtPlot::xBottom));
    EXPECT_FALSE(plot.axisAutoScale(QwtPlot::yLeft));
    EXPECT_TRUE(analysis.axisAutoScale(QwtPlot::xBottom));
    EXPECT_TRUE(analysis.axisAutoScale(QwtPlot::yLeft));

    // Growing the lines to [0, 1000] by [-30, 30] moves only the analysis plot's axes; the plot
    // stays frozen at the extent it found in its single autoscale pass.
    plotLine->setSamples(QVector<QPointF>{{0.0, -30.0}, {1000.0, 30.0}});
    analysisLine->setSamples(QVector<QPointF>{{0.0, -30.0}, {1000.0, 30.0}});
    plot.replot();
    analysis.replot();
    EXPECT_TRUE(intervalIs(x(), 0.0, 100.0));
    EXPECT_TRUE(intervalIs(y(), -3.0, 3.0));
    EXPECT_TRUE(intervalIs(analysis.axisInterval(QwtPlot::xBottom), 0.0, 1000.0));
    EXPECT_TRUE(intervalIs(analysis.axisInterval(QwtPlot::yLeft), -30.0, 30.0));
}

TEST_F(PlotZoomTest, VerticalFullZoomAutoscalesYOnlyAndKeepsThatInterval) {
    // A full vertical zoom autoscales y to the line's [-3, 3], leaves x alone, pushes the prior
    // view and then turns y autoscaling off.
    plot.onVertZoomFullRequest(true);
    EXPECT_TRUE(intervalIs(x(), 0.0, 10.0));
    EXPECT_TRUE(intervalIs(y(), -3.0, 3.0));
    EXPECT_FALSE(plot.axisAutoScale(QwtPlot::yLeft));
    ASSERT_FALSE(plot.isEmptyZoomStack());
    EXPECT_EQ(plot.popZoomStack(), QRectF(0.0, -5.0, 10.0, 10.0));
    // A later change of tick density must not bring back the interval set before the zoom.
    plot.setAxisMaxMajor(QwtPlot::yLeft, 3);
    plot.replot();
    EXPECT_TRUE(intervalIs(y(), -3.0, 3.0));
}

TEST_F(PlotZoomTest, SignalsCarryTheNewXAxisOnlyWhenSynchronising) {
    using Step = std::function<void()>;
    // The false second argument means no synchronising, so none of these steps may emit anything.
    const Step quiet[] = {
        [this] { plot.onZoomInRequest(QRectF(2, -1, 4, 2), false); },
        [this] { plot.onHorzZoomInRequest(QRectF(3, 0, 2, 1), false); },
        [this] { plot.onVertZoomInRequest(QRectF(0, -1, 1, 1), false); },
        [this] { plot.onVertZoomFullRequest(false); },
        [this] { plot.onZoomOutRequest(false); },
        [this] { plot.onZoomResetRequest(false); },
    };
    for (const Step& s : quiet) {
        s();
    }
    EXPECT_TRUE(emissions.empty());

    // The quiet steps moved the view and the stack, so both are restored before the synchronised
    // run.
    plot.clearZoomStack();
    plot.setAxisScale(QwtPlot::xBottom, 0.0, 10.0);
    plot.setAxisScale(QwtPlot::yLeft, -5.0, 5.0);
    plot.replot();
    plot.onZoomInRequest(QRectF(2, -1, 4, 2), true);
    plot.onHorzZoomInRequest(QRectF(3, 0, 2, 1), true);
    plot.onVertZoomFullRequest(true);
    plot.onZoomOutRequest(true);
    plot.onZoomResetRequest(true);
    // The zoom-in emits x [2, 6] as start 2 and width 4, and the horizontal zoom emits [3, 5]. The
    // full vertical zoom keeps x yet still emits it. The zoom out pops the view that zoom pushed,
    // x [3, 5], and the reset restores the first view, [0, 10].
    const std::vector<Emission> expected = {
        {"xAxisZoomed", 2, 4}, {"xAxisZoomed", 3, 2}, {"xAxisZoomed", 3, 2},
        {"zoomPopped", 3, 2},  {"zoomReset", 0, 10},
    };
    ASSERT_EQ(emissions.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        EXPECT_STREQ(emissions[i].signal, expected[i].signal) << i;
        EXPECT_DOUBLE_EQ(emissions[i].start, expected[i].start) << i;
        EXPECT_DOUBLE_EQ(emissions[i].width, expected[i].width) << i;
    }
}

namespace {

// Shown offscreen with x and y spans equal to the canvas size in pixels, so that plot units
// are square on screen and drag ratios are exact.
class RubberBandTest : public PlotTest {
protected:
    // The window is shown offscreen and the axes are disabled before events run, so the layout
    // settles without axis widgets. The scales are then set to the canvas size, making one plot
    // unit one pixel.
    void SetUp() override {
        PlotTest::SetUp();
        plot.resize(600, 400);
        plot.show();
        // Without axis widgets the canvas size does not depend on the tick labels.
        plot.enableAxis(QwtPlot::xBottom, false);
        plot.enableAxis(QwtPlot::yLeft, false);
        QCoreApplication::processEvents();
        const QSize c = plot.canvas()->size();
        plot.setAxisScale(QwtPlot::xBottom, 0.0, c.width());
        plot.setAxisScale(QwtPlot::yLeft, 0.0, c.height());
        plot.replot();
    }

    Plot plot{nullptr, "title", "unit"};
};

} // namespace

TEST_F(RubberBandTest, DragModeAndRubberBandFollowTheOnScreenRatio) {
    struct Case {
        const char* name;
        QPointF end;
        ZoomRules::DragMode_t mode;
        QwtPicker::RubberBand band;
    };
    // Every drag starts at (10, 10). For the first row, dx 100 over dy 10 is exactly 10, which
    // keeps a rectangle, while 100.5 over 10 exceeds it and drags x only. dx 10 over dy 100 is
    // exactly a tenth, still a rectangle, and 10 over 100.5 drags y only. A zero dy counts as x
    // only, and a zero-by-zero drag, whose ratio is not a number, stays a rectangle.
    const Case cases[] = {
        {"exactly ten", {110, 20}, ZoomRules::DragRect, QwtPicker::RectRubberBand},
        {"just above ten", {110.5, 20}, ZoomRules::DragXOnly, QwtPicker::HLineRubberBand},
        {"exactly a tenth", {20, 110}, ZoomRules::DragRect, QwtPicker::RectRubberBand},
        {"just below a tenth", {20, 110.5}, ZoomRules::DragYOnly, QwtPicker::VLineRubberBand},
        {"zero y extent", {50, 10}, ZoomRules::DragXOnly, QwtPicker::HLineRubberBand},
        {"not a number", {10, 10}, ZoomRules::DragRect, QwtPicker::RectRubberBand},
    };
    QwtPlotPicker* picker = plot.getZoomPicker();
    for (const Case& c : cases) {
        // Each drag begins with appended, which is expected to reset both the mode and the rubber
        // band to a rectangle, whatever the previous case left.
        emit picker->appended(QPointF(10, 10));
        EXPECT_EQ(plot.getDragMode(), ZoomRules::DragRect) << c.name;
        EXPECT_EQ(picker->rubberBand(), QwtPicker::RectRubberBand) << c.name;
        emit picker->moved(c.end);
        EXPECT_EQ(plot.getDragMode(), c.mode) << c.name;
        EXPECT_EQ(picker->rubberBand(), c.band) << c.name;
    }
}

TEST_F(RubberBandTest, EndOfADragZoomsTheAxesOfItsMode) {
    struct Case {
        const char* name;
        QPointF end;
        double xMin, xMax, yMin, yMax;
    };
    // These are the canvas width and height in pixels, because SetUp set the scales to them.
    const double w = plot.axisInterval(QwtPlot::xBottom).maxValue();
    const double h = plot.axisInterval(QwtPlot::yLeft).maxValue();
    // A rectangle zooms both axes, an x-only drag from (10, 10) to (200, 15) (ratio 190 over 5)
    // keeps y at [0, h], and a y-only drag keeps x at [0, w].
    const Case cases[] = {
        {"rectangle", {60, 50}, 10, 60, 10, 50},
        {"x only", {200, 15}, 10, 200, 0, h},
        {"y only", {15, 200}, 0, w, 10, 200},
    };
    QwtPlotPicker* picker = plot.getZoomPicker();
    for (const Case& c : cases) {
        emit picker->appended(QPointF(10, 10));
        emit picker->moved(c.end);
        emit picker->selected(QRectF(QPointF(10, 10), c.end));
        EXPECT_TRUE(intervalIs(plot.axisInterval(QwtPlot::xBottom), c.xMin, c.xMax)) << c.name;
        EXPECT_TRUE(intervalIs(plot.axisInterval(QwtPlot::yLeft), c.yMin, c.yMax)) << c.name;
        // Zooming out after each case pops the one entry its drag pushed, so the stack ends empty.
        plot.onZoomOutRequest(false);
    }
    EXPECT_TRUE(plot.isEmptyZoomStack());
}

TEST_F(RubberBandTest, RightClickZoomsOutAndRightDoubleClickResets) {
    plot.onZoomInRequest(QRectF(10, 10, 50, 50), false);
    plot.onZoomInRequest(QRectF(20, 20, 10, 10), false);
    // The right-click picker pops one level, back to the first zoom's x [10, 60].
    emit plot.getZoomOutPicker()->selected(QPointF(25, 25));
    EXPECT_TRUE(intervalIs(plot.axisInterval(QwtPlot::xBottom), 10, 60));
    plot.onZoomInRequest(QRectF(20, 20, 10, 10), false);
    // The reset picker goes back to the first view, whose y spans the canvas height, and empties
    // the stack.
    emit plot.getResetPicker()->selected(QPointF(25, 25));
    EXPECT_TRUE(intervalIs(plot.axisInterval(QwtPlot::yLeft), 0, plot.canvas()->height()));
    EXPECT_TRUE(plot.isEmptyZoomStack());
}

TEST_F(PlotZoomTest, WheelShiftsYByFivePercentAndLeavesTheStack) {
    struct Case {
        int delta;
        double yMin, yMax;
    };
    // A span of 10 shifts by 5 percent, 0.5. A zero delta and a positive delta both move y down,
    // and a negative delta moves it up, while x stays.
    const Case cases[] = {{0, -5.5, 4.5}, {120, -5.5, 4.5}, {-120, -4.5, 5.5}};
    // This rectangle marks the stack; it must still be the only entry after the wheel events.
    plot.pushZoomStack(QRectF(1, 1, 1, 1));
    for (const Case& c : cases) {
        plot.setAxisScale(QwtPlot::yLeft, -5.0, 5.0);
        plot.replot();
        // The arguments are the position, the global position, a zero pixel delta and the angle
        // delta for the case.
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(0, 0), QPoint(0, c.delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&plot, &wheel);
        EXPECT_TRUE(intervalIs(y(), c.yMin, c.yMax)) << c.delta;
        EXPECT_TRUE(intervalIs(x(), 0.0, 10.0)) << c.delta;
    }
    EXPECT_EQ(plot.popZoomStack(), QRectF(1, 1, 1, 1));
    EXPECT_TRUE(plot.isEmptyZoomStack());
}

TEST_F(PlotTest, TickCountsFollowTheSizeWithOneReplotPerChange) {
    CountingPlot<Plot> plot(nullptr, "title", "unit");
    plot.resize(399, 300);
    plot.show();
    QCoreApplication::processEvents();
    // A 399 by 300 window gives 9 major ticks on x and 7 on each y axis.
    EXPECT_EQ(plot.axisMaxMajor(QwtPlot::xBottom), 9);
    EXPECT_EQ(plot.axisMaxMajor(QwtPlot::yLeft), 7);
    EXPECT_EQ(plot.axisMaxMajor(QwtPlot::yRight), 7);

    plot.replots = 0;
    plot.resize(400, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(plot.axisMaxMajor(QwtPlot::xBottom), 10);
    // Growing to 400 pixels raises x to 10 ticks with exactly one replot.
    EXPECT_EQ(plot.replots, 1);

    plot.replots = 0;
    plot.resize(410, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(plot.axisMaxMajor(QwtPlot::xBottom), 10);
    // At 410 pixels the count stays 10, and the unchanged count costs no replot.
    EXPECT_EQ(plot.replots, 0);
}

TEST_F(PlotTest, ATickChangeFoundWhilePaintingReplotsAfterThePaint) {
    CountingPlot<Plot> plot(nullptr, "title", "unit");
    attachLine(&plot, 0.0, 0.0, 1.0, 1.0);
    QCoreApplication::processEvents();
    plot.replots = 0;
    // Hidden, so the resize event waits and only the canvas paint sees the new width.
    plot.resize(480, 300);
    QImage image(400, 250, QImage::Format_ARGB32);
    QPainter painter(&image);
    // Painting the canvas into an image sees the 480-pixel width and sets 12 ticks, but the replot
    // waits until events are processed, where exactly one happens.
    plot.drawCanvas(&painter);
    painter.end();
    EXPECT_EQ(plot.axisMaxMajor(QwtPlot::xBottom), 12);
    EXPECT_EQ(plot.replots, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(plot.replots, 1);

    plot.show();
    plot.resize(520, 320);
    QCoreApplication::processEvents();
    // Grabbing paints the shown window at its new size, where 520 pixels give 13 ticks.
    plot.grab();
    EXPECT_EQ(plot.axisMaxMajor(QwtPlot::xBottom), 13);
}

TEST_F(PlotTest, CornerLabelsSitInTheCanvasCorners) {
    Plot plot(nullptr, "Channel 1", "nA");
    plot.setTitle("Channel 1");
    plot.setXUnit("ms");
    plot.setYUnit("nA");
    // Units are shown wrapped in square brackets.
    EXPECT_EQ(plot.getXUnit(), "[ms]");
    EXPECT_EQ(plot.getYUnit(), "[nA]");
    plot.resize(500, 300);
    plot.show();
    QCoreApplication::processEvents();

    const QRect canvas = plot.canvas()->geometry();
    struct Corner {
        QString text;
        QPoint corner;
        std::function<QPoint(const QRect&)> of;
    };
    // The title sits at the canvas's top right, the x unit at its bottom right, and the y unit at
    // its top left.
    const Corner corners[] = {
        {"Channel 1", canvas.topRight(), [](const QRect& r) { return r.topRight(); }},
        {"[ms]", canvas.bottomRight(), [](const QRect& r) { return r.bottomRight(); }},
        {"[nA]", canvas.topLeft(), [](const QRect& r) { return r.topLeft(); }},
    };
    // Only labels parented directly to the plot are searched.
    const auto labels = plot.findChildren<QwtTextLabel*>(QString(), Qt::FindDirectChildrenOnly);
    for (const Corner& c : corners) {
        const auto found = std::find_if(labels.begin(), labels.end(),
                                        [&c](QwtTextLabel* l) { return l->plainText() == c.text; });
        ASSERT_NE(found, labels.end()) << c.text.toStdString();
        const QRect g = (*found)->geometry();
        // Each label is sized to its size hint, top-aligned, on a single line, at 10 points.
        EXPECT_EQ(g.size(), (*found)->sizeHint()) << c.text.toStdString();
        EXPECT_EQ(c.of(g), c.corner) << c.text.toStdString();
        EXPECT_TRUE((*found)->text().renderFlags() & Qt::AlignTop) << c.text.toStdString();
        EXPECT_TRUE((*found)->text().renderFlags() & Qt::TextSingleLine) << c.text.toStdString();
        EXPECT_EQ((*found)->font().pointSize(), 10);
    }
}

TEST_F(PlotTest, OnANarrowCanvasTheTitleGoesBelowTheUnit) {
    Plot plot(nullptr, "Current 1", "pA");
    plot.setTitle("Current 1");
    plot.setYUnit("pA");
    const auto labels = plot.findChildren<QwtTextLabel*>(QString(), Qt::FindDirectChildrenOnly);
    auto labelOf = [&labels](const QString& text) {
        return *std::find_if(labels.begin(), labels.end(), [&text](QwtTextLabel* l) { return l->plainText() == text; });
    };
    const QwtTextLabel* title = labelOf("Current 1");
    const QwtTextLabel* unit = labelOf("[pA]");
    plot.show();
    for (int width : {500, 150, 120}) {
        plot.resize(width, 300);
        QCoreApplication::processEvents();
        const QRect canvas = plot.canvas()->geometry();
        // Side by side means the two size hints together fit the canvas width.
        const bool sideBySide = title->sizeHint().width() + unit->sizeHint().width() <= canvas.width();
        EXPECT_FALSE(title->geometry().intersects(unit->geometry())) << width;
        EXPECT_EQ(title->geometry().right(), canvas.right()) << width;
        // The title always ends at the canvas's right edge. When both fit, it sits at the canvas
        // top; otherwise it starts on the pixel row below the unit label, and the two never
        // overlap.
        EXPECT_EQ(title->geometry().top(), sideBySide ? canvas.top() : unit->geometry().bottom() + 1) << width;
    }
}

TEST(ConversionScaleDraw, LabelsTheConvertedValueAndRebuildsOnAFactorChange) {
    ConversionScaleDraw draw(1000.0);
    // The value is multiplied by the factor before labelling: 0.25 times 1000 is "250", and after
    // the change 2500 times 0.001 is "2.5".
    EXPECT_EQ(draw.label(0.25).text(), "250");
    draw.setConversionFactor(0.001);
    EXPECT_EQ(draw.label(2500.0).text(), "2.5");
    EXPECT_DOUBLE_EQ(draw.getConversionFactor(), 0.001);
}

TEST(DoubleClickMachine, SelectsOnePointOnADoubleClickOfItsButtonOnly) {
    DoubleClickMachine machine(Qt::RightButton);
    EXPECT_EQ(machine.selectionType(), QwtPickerMachine::PointSelection);
    const QwtEventPattern pattern;
    const QPointF at(5, 5);
    const QMouseEvent rightDouble(QEvent::MouseButtonDblClick, at, Qt::RightButton, Qt::RightButton,
                                  Qt::NoModifier);
    const QMouseEvent leftDouble(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton,
                                 Qt::NoModifier);
    const QMouseEvent rightPress(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton,
                                 Qt::NoModifier);
    const QList<QwtPickerMachine::Command> select = {QwtPickerMachine::Begin, QwtPickerMachine::Append,
                                                     QwtPickerMachine::End};
    // A double-click of the machine's own button gives the full Begin, Append, End selection of
    // one point.
    EXPECT_EQ(machine.transition(pattern, &rightDouble), select);
    EXPECT_TRUE(machine.transition(pattern, &leftDouble).isEmpty());
    // A left double-click and a single right press both give no commands.
    EXPECT_TRUE(machine.transition(pattern, &rightPress).isEmpty());
}
