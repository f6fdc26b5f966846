// The corner labels of the episodic plots keep their look however often new points are painted
// under them: on screen they read as a fresh drawing of the plot shows them, not darker.
#include <gtest/gtest.h>

#include <qwt_text_label.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScreen>

#include "protocoldataplot.h"
#include "windowrig.h"

namespace {

// The window as the screen shows it (the offscreen platform's backing store).
QImage onScreen(QWidget* window) {
    return window->screen()->grabWindow(window->winId()).toImage();
}

TEST(PlotTabLabels, PointsPaintedUnderTheLabelsLeaveThemAsDrawnOnce) {
    WindowRig rig(1, 1);
    rig.episodic->onSamplingRateChanged({1000.0, dvkCommLib::UnitPfxNone, "Hz"});
    rig.window->resize(600, 400);
    rig.window->show();
    constexpr int Sweeps = 12;
    auto protocol = startedProtocol(ProtocolTypeEpisodic, Sweeps);
    rig.window->onProtocolStarted(1, protocol.get());
    rig.episodic->beginRun(*protocol);
    ProtocolDataPlot* plot = rig.window->getEpisodicPlots()[0];
    // The new points fill the upper strip of the plot, the labels' corners included.
    plot->setAxisScale(QwtPlot::xBottom, 0.0, 0.005);
    plot->setAxisScale(QwtPlot::yLeft, 0.0, 12.0);
    plot->replot();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 500) {
        QApplication::processEvents();
    }
    for (int s = 0; s < Sweeps; s++) {
        if (s > 0) {
            rig.episodic->sweepChanged(s);
        }
        rig.episodic->feed(rig.frames(6, 7.0));
        rig.window->onUpdateEpisodicData(true, s == 0, false);
        QApplication::processEvents();
    }
    const QImage screen = onScreen(rig.window.get());
    const QImage drawn = rig.window->grab().toImage().convertToFormat(screen.format());
    const QPoint origin = rig.window->mapTo(rig.window->window(), QPoint(0, 0));
    for (QwtTextLabel* label : plot->findChildren<QwtTextLabel*>()) {
        if (label->plainText().isEmpty()) {
            continue;
        }
        const QRect inWindow(label->mapTo(rig.window.get(), QPoint(0, 0)), label->size());
        EXPECT_EQ(screen.copy(inWindow.translated(origin)), drawn.copy(inWindow)) << label->plainText().toStdString();
    }
}

} // namespace
