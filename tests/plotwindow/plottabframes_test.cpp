// Gap-free frames: new data paints only the strip of each plot that changed.
#include <gtest/gtest.h>

#include <qwt_plot_canvas.h>
#include <qwt_text_label.h>

#include <QElapsedTimer>
#include <QPaintEvent>

#include <algorithm>
#include <array>

#include "paintwatcher.h"
#include "screenaxis.h"
#include "windowrig.h"

namespace {

// Runs the event loop until done() holds or 10 s have passed. done() is checked once more on
// return, so a condition met in the last round still counts as success.
template <typename Done>
bool processUntil(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000) {
        QApplication::processEvents();
    }
    return done();
}

TEST(PlotTabFrames, NewDataPaintsItsStripOfEachPlotAndANewAxisTheWholePlots) {
    WindowRig rig(1, 1);
    rig.gapFree->onSamplingRateChanged({8000.0, dvkCommLib::UnitPfxNone, "Hz"});
    rig.gapFree->onDurationChanged({1.0, dvkCommLib::UnitPfxNone, "s"});
    rig.gapFree->forceAxisUpdate();
    rig.window->resize(900, 600);
    rig.window->show();
    const QVector<ProtocolDataPlot*>& plots = rig.window->getGapFreePlotsByChannel();
    // The test waits until every canvas has filled its backing store. Only after that is the
    // watcher installed, so the paints it records come from the new data, not from the first
    // drawing.
    const auto stored = [&plots] {
        for (ProtocolDataPlot* plot : plots) {
            const QPixmap* store = static_cast<const QwtPlotCanvas*>(plot->canvas())->backingStore();
            if (store == nullptr || store->isNull()) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(processUntil(stored));

    PaintWatcher watcher;
    for (ProtocolDataPlot* plot : plots) {
        plot->canvas()->installEventFilter(&watcher);
        for (QwtTextLabel* label : plot->findChildren<QwtTextLabel*>()) {
            label->installEventFilter(&watcher);
        }
    }
    // Two buffers of ScreenPoints values, all set to 50.0, one per channel kind, handed to
    // postFrames below.
    std::array<std::array<double, ScreenPoints>, 2> screen{};
    for (auto& buffer : screen) {
        buffer.fill(50.0);
    }
    // At 8000 Hz, frames 4000..4400 lie at 0.5..0.55 s on the 1 s axis, a narrow strip in the
    // middle of each canvas.
    rig.gapFree->getDisplay().postFrames({screen[0].data()}, {screen[1].data()}, 4000, 4400);
    emit rig.gapFree->plotDataUpdated();
    ASSERT_TRUE(processUntil([&] {
        return std::all_of(plots.begin(), plots.end(),
                           [&watcher](ProtocolDataPlot* plot) { return watcher.painted.contains(plot->canvas()); });
    }));
    for (ProtocolDataPlot* plot : plots) {
        const QwtScaleMap map = plot->canvasMap(QwtPlot::xBottom);
        const QRect painted = watcher.painted.value(plot->canvas()).boundingRect();
        // The painted area must stay between the pixel of frame 3999, one before the first posted
        // frame, and that of frame 4400, with 4 pixels of slack on each side.
        EXPECT_GE(painted.left(), map.transform(3999 / 8000.0) - 4);
        EXPECT_LE(painted.right(), map.transform(4400 / 8000.0) + 4);
        // New data must not repaint any title or axis label.
        for (QwtTextLabel* label : plot->findChildren<QwtTextLabel*>()) {
            EXPECT_FALSE(watcher.painted.contains(label)) << label->plainText().toStdString();
        }
    }

    // The records are cleared so that only paints caused by the axis change count.
    watcher.painted.clear();
    // Halving the duration rescales the time axis, so every canvas must repaint its whole
    // contentsRect.
    rig.gapFree->onDurationChanged({0.5, dvkCommLib::UnitPfxNone, "s"});
    rig.gapFree->forceAxisUpdate();
    const auto whole = [&] {
        for (ProtocolDataPlot* plot : plots) {
            if (watcher.painted.value(plot->canvas()).boundingRect() != plot->canvas()->contentsRect()) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(processUntil(whole));
}

} // namespace
