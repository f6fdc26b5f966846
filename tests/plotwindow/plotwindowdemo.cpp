// Runs a gap-free and then an episodic protocol on the "Dravik Demo" device into the live
// plot window and saves a picture of the window during and after each, for a person to
// look at:
//   plotwindow_demo [folder]   (default /tmp), best run under xvfb-run.
// No protocol manager here: the protocols go to the device through the device library's
// protocol calls, and the window and consumers are told of the start as the manager would.
#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QSpinBox>

#include <cstdio>
#include <memory>

#include "commlib.h"
#include "devicedataproducer.h"
#include "episodicplotconsumer.h"
#include "gapfreeplotconsumer.h"
#include "plottab.h"
#include "protocolxsteptstepitem.h"
#include "startedprotocol.h"

namespace {

using dvkCommLib::Measurement;

Measurement mV(double v) {
    return {v, 4, "V"};
}
Measurement ms(double t) {
    return {t, 4, "s"};
}

struct Step {
    double mV;
    double stepMV; // added at each sweep
    double ms;
    unsigned short next;
    unsigned short reps;
};

class DemoProtocol : public StartedProtocol {
public:
    DemoProtocol(ProtocolType_t type, std::vector<Step> steps, int sweeps, double totalMs)
        : type(type), steps(std::move(steps)), sweeps(sweeps), totalMs(totalMs) {}

    ProtocolType_t getType() const override { return type; }
    int getClampingModality() const override { return 0; }
    int getSweepsNum() const override { return sweeps; }
    dvkCommLib::Measurement getHold() const override { return mV(0.0); }
    ProtocolItems getProtocolItems() const override {
        ProtocolItems items;
        for (const Step& s : steps) {
            auto item = std::make_shared<ProtocolXStepTStepItem>(s.mV, s.stepMV, s.ms, 0.0, ProtocolItemStep, s.next, true);
            item->repsNum = s.reps;
            items.push_back(item);
        }
        return items;
    }
    const ProtocolSections* getSections() const override { return nullptr; }
    double getTotalDuration() const override { return totalMs; }
    bool hasInfiniteRepetition() const override { return false; }
    bool isNullProtocol() const override { return false; }
    bool consumerRequested(ProtocolConsumerType_t) const override { return false; }

    // Sends the protocol to the device, which starts it.
    bool send(dvkCommLib::CommLib& lib, unsigned short id) const {
        if (lib.setVoltageProtocolStructure(id, static_cast<unsigned short>(steps.size()),
                                            static_cast<unsigned short>(sweeps), mV(0.0)) != dvkCommLib::Success) {
            return false;
        }
        for (unsigned short k = 0; k < steps.size(); k++) {
            const Step& s = steps[k];
            if (lib.voltStepTimeStep(mV(s.mV), mV(s.stepMV), ms(s.ms), ms(0.0), k, s.next, s.reps, s.stepMV != 0.0) !=
                dvkCommLib::Success) {
                return false;
            }
        }
        return true;
    }

private:
    ProtocolType_t type;
    std::vector<Step> steps;
    int sweeps;
    double totalMs;
};

void processFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

void waitWhileConsuming(PlotConsumer& consumer, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // The run must have started before it can end.
    while (!consumer.isConsuming() && clock.elapsed() < 1000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    while (consumer.isConsuming() && clock.elapsed() < timeoutMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    processFor(300);
}

bool save(QWidget& window, const QString& path) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap picture = screen ? screen->grabWindow(window.winId()) : window.grab();
    const bool saved = picture.save(path);
    std::printf("%s %s\n", saved ? "saved" : "could not save", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString(argv[1]) : QString("/tmp");

    dvkCommLib::CommLib lib;
    if (lib.connect("Dravik Demo") != dvkCommLib::Success) {
        std::fprintf(stderr, "cannot connect the demo device\n");
        return 1;
    }
    (void)lib.setSamplingRate(2);
    std::vector<Measurement> rates;
    (void)lib.getRealSamplingRates(rates);
    dvkCommLib::RangedMeasurement_t currentRange;
    dvkCommLib::RangedMeasurement_t voltageRange;
    (void)lib.getVCCurrentRange(currentRange);
    (void)lib.getVCVoltageRange(voltageRange);
    unsigned int currents = 0;
    unsigned int voltages = 0;
    (void)lib.getChannelsNumber(currents, voltages);

    int status = 0;
    {
        DeviceDataProducer producer(&lib, nullptr);
        producer.start();
        auto gapFree = std::make_unique<GapFreePlotConsumer>(&producer, currents, voltages);
        auto episodic = std::make_unique<EpisodicPlotConsumer>(&producer, currents, voltages);
        for (PlotConsumer* consumer : {static_cast<PlotConsumer*>(gapFree.get()), static_cast<PlotConsumer*>(episodic.get())}) {
            consumer->onSamplingRateChanged(rates.at(2));
            consumer->onCurrentRangeChanged(currentRange);
            consumer->onVoltageRangeChanged(voltageRange);
            consumer->onDurationChanged({2.0, dvkCommLib::UnitPfxNone, "s"});
        }
        auto window = std::make_unique<PlotTab>(&lib, gapFree.get(), episodic.get());
        // Now that the window listens, the consumers publish their screens.
        gapFree->forceAxisUpdate();
        episodic->forceAxisUpdate();
        window->setMinimumSize(400, 300);
        window->onSetClampingModality(0);
        window->setDuration(2.0);
        window->onCurrentRangeChanged(currentRange);
        window->onVoltageRangeChanged(voltageRange);
        window->resize(1200, 800);
        window->show();

        // Starts the protocol, saves a picture `liveMs` into the run as `livePath` and waits
        // for its end.
        const auto run = [&](const DemoProtocol& protocol, unsigned short id, PlotConsumer& consumer, int liveMs,
                             const QString& livePath) {
            window->onProtocolStarted(id, const_cast<DemoProtocol*>(&protocol));
            gapFree->onProtocolStarted(id, const_cast<DemoProtocol*>(&protocol));
            episodic->onProtocolStarted(id, const_cast<DemoProtocol*>(&protocol));
            if (!protocol.send(lib, id)) {
                std::fprintf(stderr, "the device refused protocol %u\n", id);
                return false;
            }
            processFor(liveMs);
            const bool saved = save(*window, livePath);
            waitWhileConsuming(consumer, 20000);
            return saved;
        };

        // Gap-free: 0, +40 and -40 mV steps, six passes (3 s) on a 2 s screen.
        const DemoProtocol gapFreeProtocol(ProtocolTypeGapFree, {{0, 0, 100, 1, 1}, {40, 0, 200, 2, 1}, {-40, 0, 200, 0, 6}},
                                           1, 3000.0);
        if (!run(gapFreeProtocol, 1, *gapFree, 1500, folder + "/plotwindow_gapfree_live.png") ||
            !save(*window, folder + "/plotwindow_gapfree.png")) {
            status = 1;
        }

        // Episodic: a step from -60 mV rising by 20 mV at each of 8 sweeps; the last three
        // stay on the plot, the older ones in grey.
        window->findChild<QSpinBox*>("persistenceBox")->setValue(3);
        const DemoProtocol episodicProtocol(ProtocolTypeEpisodic, {{0, 0, 20, 1, 1}, {-60, 20, 60, 2, 1}, {0, 0, 20, 2, 1}},
                                            8, 100.0);
        if (status == 0 &&
            (!run(episodicProtocol, 2, *episodic, 450, folder + "/plotwindow_episodic_live.png") ||
             !save(*window, folder + "/plotwindow_episodic.png"))) {
            status = 1;
        }

        gapFree->onStopConsuming();
        episodic->onStopConsuming();
        producer.onStopProducing();
        producer.wait();
        // The consumers, with their curves, before the window.
        gapFree.reset();
        episodic.reset();
    }
    (void)lib.disconnect(); // teardown: nothing left to check
    return status;
}
