// The gap-free trigger picked with the mouse, edited in the boxes and removed.
#include <gtest/gtest.h>

#include <QMouseEvent>

#include <qwt_plot_canvas.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_picker.h>
#include <qwt_scale_map.h>

#include <tuple>

#include "windowrig.h"

namespace {

using Trigger = std::tuple<int, double, double, int>;

// The window gets two current and two voltage channels and a 2 s screen. It is shown and its
// events are processed before any test runs, so each canvas map holds real pixel geometry for
// pixelOf. The two counters let the remove tests check that each signal is emitted exactly once.
struct TriggerRig : WindowRig {
    TriggerRig() : WindowRig(2, 2) {
        window->resize(1000, 700);
        window->setDuration(2.0);
        window->show();
        QApplication::processEvents();
        QObject::connect(window.get(), &PlotTab::triggerDisabled, [this]() { disabledSignals++; });
        QObject::connect(window.get(), &PlotTab::disableTriggerPicker, [this]() { pickerOffSignals++; });
    }

    // Resizes the window until (x, y) falls on a whole pixel of the plot's canvas, and
    // returns that pixel; the axes stay as they are.
    QPoint pixelOf(ProtocolDataPlot* plot, double x, double y) {
        for (int grow = 0; grow < 40; grow++) {
            // Letting the pending resize lay the window out again makes canvasMap reflect the new
            // canvas size before the point is transformed.
            QApplication::processEvents();
            // A whole pixel is needed because mouse events carry integer positions. A fractional
            // pixel would make the picker report a value off from 0.5 or 20.0, while the tests
            // compare within 1e-12.
            const QPointF p(plot->canvasMap(QwtPlot::xBottom).transform(x), plot->canvasMap(QwtPlot::yLeft).transform(y));
            const bool wholeX = std::abs(p.x() - std::round(p.x())) < 1e-9;
            const bool wholeY = std::abs(p.y() - std::round(p.y())) < 1e-9;
            if (wholeX && wholeY) {
                return p.toPoint();
            }
            // Only the fractional axis grows. For example, if x maps to 412.5 and y to 300.0, the
            // next pass widens the window by one pixel and keeps its height.
            window->resize(window->width() + (wholeX ? 0 : 1), window->height() + (wholeY ? 0 : 1));
        }
        // This failure is non-fatal, so the test goes on with QPoint(0, 0) and its later
        // expectations fail too.
        ADD_FAILURE() << "no whole pixel for the point";
        return QPoint();
    }

    // The press and release go to the canvas with sendEvent, which delivers them at once and in
    // order. The release reports no button still held, as a real click would.
    static void click(ProtocolDataPlot* plot, QPoint at, Qt::MouseButton button) {
        QMouseEvent press(QEvent::MouseButtonPress, at, plot->canvas()->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(plot->canvas(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, plot->canvas()->mapToGlobal(at), button, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(plot->canvas(), &release);
    }

    // Each entry holds the type, x, y and channel of one triggerEnabled signal, without the notify
    // flag.
    std::vector<Trigger> received;
    int disabledSignals = 0;
    int pickerOffSignals = 0;
};

// Both the horizontal and the vertical marker must be visible.
bool showsMarkers(const ProtocolDataPlot* plot) {
    return plot->getHorizontalTriggerMarker()->isVisible() && plot->getVerticalTriggerMarker()->isVisible();
}

TEST(PlotTabTrigger, LeftClickWithThePickerOnSetsARisingTriggerOnThatChannel) {
    TriggerRig rig;
    // The expected channel argument is 3, the same as this plot's position in the by-channel list.
    ProtocolDataPlot* plot = rig.window->getGapFreePlotsByChannel()[3];
    // The consumer's arguments, as the window passes them on.
    QObject::connect(plot, &ProtocolDataPlot::triggerEnabled,
                     [&](ProtocolDataPlot::TriggerType_t t, double x, double y, int ch, bool) {
                         rig.received.emplace_back(t, x, y, ch);
                     });
    // The pixel is found before the picker is enabled, because pixelOf resizes the window and
    // would move the point.
    const QPoint at = rig.pixelOf(plot, 0.5, 20.0);
    rig.button("triggerButton")->click();
    ASSERT_TRUE(rig.button("triggerButton")->isChecked());
    ASSERT_TRUE(plot->getRisePicker()->isEnabled());
    // A left click gives a rising trigger; the second test uses a right click and expects a
    // falling one.
    TriggerRig::click(plot, at, Qt::LeftButton);

    ASSERT_EQ(rig.received.size(), 1u);
    EXPECT_EQ(std::get<0>(rig.received[0]), ProtocolDataPlot::TriggerRise);
    EXPECT_NEAR(std::get<1>(rig.received[0]), 0.5, 1e-12);
    EXPECT_NEAR(std::get<2>(rig.received[0]), 20.0, 1e-12);
    EXPECT_EQ(std::get<3>(rig.received[0]), 3);
    // What the consumer holds: the level, and the channel (its frame position).
    EXPECT_DOUBLE_EQ(rig.gapFree->getScreen().triggerLevel(), 20.0);
    // Both boxes show three decimals.
    EXPECT_EQ(rig.find<QDoubleSpinBox>("xBox")->text(), "0.500");
    EXPECT_EQ(rig.find<QDoubleSpinBox>("yBox")->text(), "20.000");
    EXPECT_TRUE(rig.find<QDoubleSpinBox>("xBox")->isEnabled());
    // One pick is enough to switch the trigger button and its picker off again.
    EXPECT_FALSE(rig.button("triggerButton")->isChecked());
    EXPECT_FALSE(plot->getRisePicker()->isEnabled());
    for (ProtocolDataPlot* other : rig.window->getGapFreePlotsByChannel()) {
        EXPECT_EQ(showsMarkers(other), other == plot);
    }
}

TEST(PlotTabTrigger, TypedTimeMovesAFallingTriggerOnTheSamePlotWithoutTouchingTheBoxes) {
    TriggerRig rig;
    ProtocolDataPlot* plot = rig.window->getGapFreePlotsByChannel()[1];
    const QPoint at = rig.pixelOf(plot, 0.5, 20.0);
    rig.button("triggerButton")->click();
    TriggerRig::click(plot, at, Qt::RightButton);
    ASSERT_TRUE(showsMarkers(plot));

    std::vector<std::tuple<int, double, double, int, bool>> calls;
    QObject::connect(plot, &ProtocolDataPlot::triggerEnabled,
                     [&](ProtocolDataPlot::TriggerType_t t, double x, double y, int ch, bool notify) {
                         calls.emplace_back(t, x, y, ch, notify);
                     });
    auto* xBox = rig.find<QDoubleSpinBox>("xBox");
    // The width is read before the duration changes. With a 2 s screen going to 4 s, the expected
    // x is 4 * 0.8 / 2 = 1.6, so the marker keeps its fraction of the screen.
    const double width = plot->axisInterval(QwtPlot::xBottom).width();
    xBox->setValue(0.8); // as typing does
    ASSERT_EQ(calls.size(), 1u);
    // The typed x keeps the level (20) and the channel (1) and passes notify as false.
    EXPECT_EQ(calls[0], std::make_tuple(int(ProtocolDataPlot::TriggerFall), 0.8, 20.0, 1, false));
    EXPECT_EQ(xBox->text(), "0.800");
    EXPECT_EQ(rig.find<QDoubleSpinBox>("yBox")->text(), "20.000");
    EXPECT_DOUBLE_EQ(plot->getVerticalTriggerMarker()->xValue(), 0.8);

    // A duration change moves the marker and the box, sending no new trigger.
    rig.gapFree->onDurationChanged({4.0, dvkCommLib::UnitPfxNone, "s"});
    // forceAxisUpdate makes the consumer apply and publish the new duration, so the window can
    // move the marker and the box.
    rig.gapFree->forceAxisUpdate();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_NEAR(xBox->value(), 4.0 * 0.8 / width, 0.0005);
    EXPECT_NEAR(plot->getVerticalTriggerMarker()->xValue(), 4.0 * 0.8 / width, 1e-9);
}

TEST(PlotTabTrigger, RemoveWithNoTriggerStillSignalsAndLeavesTheBoxesOff) {
    TriggerRig rig;
    // No trigger was ever set, yet both signals are still expected once.
    rig.button("removeTriggerButton")->click();
    EXPECT_EQ(rig.disabledSignals, 1);
    EXPECT_EQ(rig.pickerOffSignals, 1);
    EXPECT_FALSE(rig.find<QDoubleSpinBox>("xBox")->isEnabled());
    EXPECT_FALSE(rig.find<QDoubleSpinBox>("yBox")->isEnabled());
}

TEST(PlotTabTrigger, RemoveAfterATriggerHidesTheMarkers) {
    TriggerRig rig;
    ProtocolDataPlot* plot = rig.window->getGapFreePlotsByChannel()[0];
    rig.button("triggerButton")->click();
    TriggerRig::click(plot, rig.pixelOf(plot, 0.5, 20.0), Qt::LeftButton);
    ASSERT_TRUE(showsMarkers(plot));
    // The slot is called directly rather than through the remove button.
    rig.window->onDisableTrigger();
    EXPECT_FALSE(showsMarkers(plot));
    EXPECT_FALSE(rig.find<QDoubleSpinBox>("xBox")->isEnabled());
}

} // namespace
