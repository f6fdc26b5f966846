// The window on real consumer threads: its curves are read and painted on the GUI thread
// while runs fill, create and delete them, and the sweep controls are used again and again
// meanwhile. Whatever the GUI thread reads must be its own (checked by the thread and address
// sanitizer builds); what it shows in the end is what the runs drew.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <qwt_point_data.h>

#include <atomic>
#include <functional>
#include <thread>

#include "scriptedsource.h"
#include "windowrig.h"

namespace {

constexpr int Currents = 2;
constexpr int Voltages = 2;
constexpr int Sweeps = 12;
constexpr int FramesPerSweep = 400; // 50 ms at 8 kHz

// Frame k of the item holds 10 * sweep + 0.01 * k + channel position, in data messages of at
// most `messageValues` values.
std::vector<ScriptMessage> sweepMessages(uint16_t id, uint16_t sweep, uint16_t rep = 0, size_t messageValues = 1024) {
    std::vector<ScriptMessage> messages{header(id, 0, rep, sweep)};
    std::vector<double> values;
    for (int k = 0; k < FramesPerSweep; k++) {
        for (int i = 0; i < Currents + Voltages; i++) {
            values.push_back(10.0 * sweep + 0.01 * k + i);
        }
        if (values.size() + Currents + Voltages > messageValues) {
            messages.push_back(data(values));
            values.clear();
        }
    }
    messages.push_back(data(values));
    return messages;
}

struct RunRig {
    RunRig() : run(8192, 1 << 18, Currents, Voltages), rig(Currents, Voltages, &run.producer) {
        run.producer.start();
        for (PlotConsumer* consumer : {static_cast<PlotConsumer*>(rig.gapFree.get()), static_cast<PlotConsumer*>(rig.episodic.get())}) {
            consumer->onSamplingRateChanged({8000.0, dvkCommLib::UnitPfxNone, "Hz"});
            consumer->onCurrentRangeChanged(testRange(1, "A"));
            consumer->onVoltageRangeChanged(testRange(4, "V"));
            consumer->onDurationChanged({2.0, dvkCommLib::UnitPfxNone, "s"});
            consumer->forceAxisUpdate();
        }
        rig.window->resize(900, 600);
        rig.window->show();
    }
    ~RunRig() {
        rig.gapFree->onStopConsuming();
        rig.episodic->onStopConsuming();
        run.producer.onStopProducing();
        run.producer.wait();
    }

    // Every sweep control once, then whatever the consumer has sent meanwhile.
    void fiddle(int step) {
        rig.find<QSpinBox>("persistenceBox")->setValue(step % 4);
        auto* combo = rig.find<QComboBox>("visibilityCombo");
        combo->setCurrentIndex(step % combo->count());
        rig.window->onSweepPersistenceChanged(step % 3);
        rig.window->onSweepSelected(step % 5);
        if (step % 2 == 0) {
            rig.button("sweepShotButton")->click();
        }
        QApplication::processEvents();
    }

    ScriptedProducer run;
    WindowRig rig;
};

// Pushes messages one at a time from a thread of its own, paced like a device, so that runs
// draw while the GUI thread works.
class PacedFeeder {
public:
    // `step(n)` gives the messages of the n-th step; feeding ends at an empty one.
    PacedFeeder(ScriptedSource& source, std::function<std::vector<ScriptMessage>(int)> step) :
        thread([this, &source, step] {
            for (int n = 0; feeding; n++) {
                const std::vector<ScriptMessage> messages = step(n);
                if (messages.empty()) {
                    break;
                }
                for (const ScriptMessage& message : messages) {
                    source.push({message});
                    source.waitDrained();
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
        }) {}
    ~PacedFeeder() { stop(); }
    void stop() {
        feeding = false;
        if (thread.joinable()) {
            thread.join();
        }
    }

private:
    std::atomic<bool> feeding{true};
    std::thread thread;
};

// Every value of every curve shown on `plots`, read the way any GUI code may read them
// (a legend, a picture, a check): through the series data, and for raw arrays the arrays
// themselves.
double readShownCurves(const QVector<ProtocolDataPlot*>& plots) {
    double sum = 0.0;
    for (ProtocolDataPlot* plot : plots) {
        for (const QwtPlotItem* item : plot->itemList(QwtPlotItem::Rtti_PlotCurve)) {
            const auto* curve = static_cast<const QwtPlotCurve*>(item);
            if (const auto* raw = dynamic_cast<const QwtCPointerData*>(curve->data())) {
                for (size_t i = 0; i < raw->size(); i++) {
                    sum += raw->xData()[i] + raw->yData()[i];
                }
                continue;
            }
            for (size_t i = 0; i < curve->dataSize(); i++) {
                sum += curve->sample(i).y();
            }
            sum += static_cast<const Curve*>(curve)->getColor().blue();
        }
    }
    return sum;
}

// Processes events and reads the shown curves, several times over between two event
// rounds, until `done` or the deadline.
template <typename Done>
bool readWhile(const QVector<ProtocolDataPlot*>& plots, Done done, int timeoutMs = 20000) {
    QElapsedTimer clock;
    clock.start();
    volatile double sink = 0.0;
    while (!done()) {
        if (clock.elapsed() > timeoutMs) {
            return false;
        }
        QApplication::processEvents();
        for (int k = 0; k < 20; k++) {
            sink = sink + readShownCurves(plots);
        }
    }
    return true;
}

TEST(PlotTabRun, SweepControlsWhileRunsCreateAndDeleteSweeps) {
    RunRig r;
    PlotProtocol protocol({step(0, 1)}, ProtocolTypeEpisodic, Sweeps);
    protocol.durationMs = 50.0;
    int step = 0;
    for (uint16_t id = 60; id < 66; id++) {
        r.rig.window->onProtocolStarted(id, &protocol);
        r.rig.episodic->onProtocolStarted(id, &protocol);
        for (uint16_t s = 0; s < Sweeps; s++) {
            r.run.source.push(sweepMessages(id, s));
            r.fiddle(step++);
        }
        // Every other run ends by itself; the others are cut short by the next start, so the
        // consumer deletes curves the window has just been working on.
        if (id % 2 == 0) {
            r.run.source.push({tail(id)});
            QElapsedTimer clock;
            clock.start();
            while (r.rig.episodic->isConsuming() && clock.elapsed() < 10000) {
                r.fiddle(step++);
            }
            EXPECT_FALSE(r.rig.episodic->isConsuming()) << "run " << id;
        }
    }
    ASSERT_TRUE(r.run.source.waitDrained());
    r.rig.episodic->onStopConsuming();
    QApplication::processEvents();

    // The last run's curves that exist were attached to their channel's plots.
    int attached = 0;
    const QVector<Curve*>& currents = *r.rig.episodic->getCurrentCurves();
    for (int i = 0; i < currents.size(); i++) {
        if (currents[i] && currents[i]->plot()) {
            EXPECT_EQ(currents[i]->plot(), r.rig.window->getEpisodicPlots()[i % Currents]);
            attached++;
        }
    }
    EXPECT_GT(attached, 0);
}

TEST(PlotTabRun, EpisodicCurvesAreTheGuiThreadsToReadWhileRunsDrawThem) {
    RunRig r;
    constexpr int RunSweeps = 4;
    PlotProtocol protocol({step(0, 1)}, ProtocolTypeEpisodic, RunSweeps);
    protocol.durationMs = 50.0;
    const QVector<ProtocolDataPlot*>& plots = r.rig.window->getEpisodicPlots();
    // Curves come and go on the plots on the GUI thread only.
    std::atomic<int> attachedElsewhere{0};
    for (ProtocolDataPlot* plot : plots) {
        QObject::connect(plot, &QwtPlot::itemAttached, plot, [&attachedElsewhere](QwtPlotItem*, bool) {
            if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
                attachedElsewhere++;
            }
        }, Qt::DirectConnection);
    }
    // Each run's start deletes the curves of the one before while they are read.
    for (uint16_t id = 70; id < 73; id++) {
        SCOPED_TRACE(id);
        r.rig.window->onProtocolStarted(id, &protocol);
        r.rig.episodic->onProtocolStarted(id, &protocol);
        PacedFeeder feeder(r.run.source, [id](int n) {
            if (n < RunSweeps) {
                return sweepMessages(id, static_cast<uint16_t>(n), 0, 64);
            }
            return n == RunSweeps ? std::vector<ScriptMessage>{tail(id)} : std::vector<ScriptMessage>{};
        });
        ASSERT_TRUE(readWhile(plots, [&r] { return !r.rig.episodic->isConsuming(); }));
        r.rig.window->grab();
    }
    EXPECT_EQ(attachedElsewhere, 0);
    QApplication::processEvents();
    // The last sweep's first current curve shows every frame of it (50 ms at 8 kHz is a
    // screen's worth), in order; its channel is frame position Voltages.
    Curve* last = nullptr;
    for (const QwtPlotItem* item : plots[0]->itemList(QwtPlotItem::Rtti_PlotCurve)) {
        last = static_cast<Curve*>(const_cast<QwtPlotItem*>(item));
    }
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->dataSize(), static_cast<size_t>(FramesPerSweep));
    for (int k : {0, 1, FramesPerSweep - 1}) {
        EXPECT_DOUBLE_EQ(last->sample(k).y(), 30.0 + 0.01 * k + Voltages) << k;
        EXPECT_DOUBLE_EQ(last->sample(k).x(), k / 8000.0) << k;
    }
}

TEST(PlotTabRun, GapFreeCurvesAreTheGuiThreadsToReadWhileARunDrawsThem) {
    RunRig r;
    PlotProtocol protocol({step(0, 0)}, ProtocolTypeGapFree);
    protocol.endless = true;
    const uint16_t id = 80;
    r.rig.window->onProtocolStarted(id, &protocol);
    r.rig.gapFree->onProtocolStarted(id, &protocol);
    // Passes of the endless item, 400 frames each.
    PacedFeeder feeder(r.run.source, [id](int pass) { return sweepMessages(id, 0, static_cast<uint16_t>(pass)); });
    int notices = 0;
    QObject::connect(r.rig.gapFree.get(), &GapFreePlotConsumer::plotDataUpdated, r.rig.window.get(),
                     [&notices] { notices++; });
    const QVector<ProtocolDataPlot*>& plots = r.rig.window->getGapFreePlotsByChannel();
    // The duration changes too, so the time axis is computed again while it is shown.
    int zooms = 0;
    const bool read = readWhile(plots, [&] {
        if (notices > 2 * zooms && zooms < 6) {
            zooms++;
            r.rig.button(zooms % 2 ? "xZoomInButton" : "xZoomOutButton")->click();
            r.rig.window->grab();
        }
        return zooms >= 6 && notices > 2 * zooms + 2;
    });
    feeder.stop();
    EXPECT_TRUE(read) << notices << " notices, consuming " << r.rig.gapFree->isConsuming();
    ASSERT_TRUE(r.run.source.waitDrained());
    r.run.source.push({tail(id)});
    ASSERT_TRUE(readWhile(plots, [&r] { return !r.rig.gapFree->isConsuming(); }));
    QApplication::processEvents();

    // In the end the curves show the screen the run drew, against its time axis.
    const GapFreeScreen& screen = r.rig.gapFree->getScreen();
    ASSERT_GT(screen.points(), 0);
    for (int c = 0; c < Currents; c++) {
        const auto* shown = dynamic_cast<const QwtCPointerData*>((*r.rig.gapFree->getCurrentCurves())[c]->data());
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->size(), static_cast<size_t>(screen.points()));
        const double* drawn = (*const_cast<GapFreeScreen&>(screen).currentBuffers())[c];
        for (int i = 0; i < screen.points(); i++) {
            ASSERT_EQ(shown->yData()[i], drawn[i]) << "channel " << c << " position " << i;
        }
        EXPECT_DOUBLE_EQ(shown->xData()[1] - shown->xData()[0], shown->xData()[2] - shown->xData()[1]);
    }
}

} // namespace
