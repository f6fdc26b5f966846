// A frame of new live data: only the changed strip is drawn again and painted.
#include "paintwatcher.h"
#include "envelopecurve.h"
#include "plot.h"
#include "plottestsupport.h"

#include <qwt_plot_canvas.h>
#include <qwt_text_label.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>

#include <vector>

namespace {

constexpr int StripPoints = 2000;

class PlotStripTest : public PlotTest {
protected:
    void SetUp() override {
        PlotTest::SetUp();
        for (int i = 0; i < StripPoints; i++) {
            x[i] = i / double(StripPoints);
            y[i] = (i / 100) % 2 == 0 ? -1.0 : 1.0;
        }
        curve->setRawSamples(x.data(), y.data(), StripPoints);
        curve->attach(&plot);
        plot.setAxisScale(QwtPlot::xBottom, 0.0, 1.0);
        plot.setAxisScale(QwtPlot::yLeft, -2.0, 2.0);
        plot.resize(500, 300);
        plot.show();
        waitForStore();
    }

    // The canvas's backing store is drawn at its first paint.
    void waitForStore() {
        QElapsedTimer clock;
        clock.start();
        while (store().isNull() && clock.elapsed() < 10000) {
            QApplication::processEvents();
        }
        ASSERT_FALSE(store().isNull());
    }
    QImage store() const {
        const QPixmap* pixmap = static_cast<const QwtPlotCanvas*>(plot.canvas())->backingStore();
        return pixmap != nullptr ? pixmap->toImage() : QImage();
    }

    Plot plot{nullptr, "Current 1", "pA"};
    EnvelopeCurve* curve = new EnvelopeCurve(0, 1.0);
    std::vector<double> x = std::vector<double>(StripPoints);
    std::vector<double> y = std::vector<double>(StripPoints);
};

// New points in the middle of the screen: the strip around them is drawn into the canvas's
// picture, the same picture as a whole replot draws, and only that strip is painted; the
// corner labels are left alone.
TEST_F(PlotStripTest, NewPointsRepaintTheirStripAloneAsAWholeReplotWouldDrawIt) {
    PaintWatcher watcher;
    plot.canvas()->installEventFilter(&watcher);
    for (QwtTextLabel* label : plot.findChildren<QwtTextLabel*>()) {
        label->installEventFilter(&watcher);
    }
    for (int i = 950; i < 1010; i++) {
        y[i] = i == 980 ? 1.9 : 0.5;
    }
    plot.replotStrip(x[949], x[1010]);
    QApplication::processEvents();
    const QImage strip = store();

    const QRect painted = watcher.painted.value(plot.canvas()).boundingRect();
    ASSERT_FALSE(painted.isEmpty());
    const QwtScaleMap map = plot.canvasMap(QwtPlot::xBottom);
    EXPECT_GE(painted.left(), map.transform(x[949]) - 4);
    EXPECT_LE(painted.right(), map.transform(x[1010]) + 4);
    EXPECT_EQ(painted.height(), plot.canvas()->contentsRect().height());
    for (QwtTextLabel* label : plot.findChildren<QwtTextLabel*>()) {
        EXPECT_FALSE(watcher.painted.contains(label)) << label->plainText().toStdString();
    }

    plot.replot();
    waitForStore();
    const QImage whole = store();
    EXPECT_EQ(strip, whole);
}

// A change of the axes meanwhile asks for the whole picture.
TEST_F(PlotStripTest, ChangedAxesReplotWhole) {
    PaintWatcher watcher;
    plot.canvas()->installEventFilter(&watcher);
    plot.setAxisScale(QwtPlot::yLeft, -3.0, 3.0);
    plot.replotStrip(x[10], x[20]);
    QApplication::processEvents();
    EXPECT_EQ(watcher.painted.value(plot.canvas()).boundingRect(), plot.canvas()->contentsRect());
}

} // namespace
