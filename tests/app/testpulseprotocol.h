#ifndef TESTS_TESTPULSEPROTOCOL_H
#define TESTS_TESTPULSEPROTOCOL_H

// An endless gap-free test pulse, 50 ms at 0 mV then 50 ms at 10 mV, that asks for the
// resistance estimation (baseline and pulse windows) and the noise report (the baseline). It
// goes to the device through the device library's protocol calls; the window's consumers and
// plot window are told of its start as the protocol lists tell them.

#include <memory>
#include <vector>

#include "../analysisconsumers/cursorfixtures.h"
#include "commlib.h"
#include "devicedataconsumer.h"
#include "plottab.h"
#include "protocolxsteptstepitem.h"
#include "startedprotocol.h"

class TestPulseProtocol : public StartedProtocol {
public:
    static constexpr double StepMs = 50.0;
    static constexpr double PulseMv = 10.0;

    TestPulseProtocol() {
        // Cursors in every pass of the loop: 5 ms into each item to 2 ms before its end.
        const auto everyPass = [](int item, double seconds) {
            auto c = std::make_shared<AnalysisGapFreeInfAllRepsCursor>(AnalysisCursorGapFreeInfAllReps);
            c->item = item;
            c->setDelays({seconds});
            return std::shared_ptr<AnalysisCursor>(c);
        };
        cursors = {everyPass(0, 0.005), everyPass(0, 0.048), everyPass(1, 0.005), everyPass(1, 0.048)};
    }

    ProtocolType_t getType() const override { return ProtocolTypeGapFree; }
    int getClampingModality() const override { return 0; }
    int getSweepsNum() const override { return 1; }
    dvkCommLib::Measurement getHold() const override { return mV(0.0); }
    ProtocolItems getProtocolItems() const override {
        ProtocolItems items;
        items.push_back(step(0.0, 1, 1));
        items.push_back(step(PulseMv, 0, 0)); // back to the baseline, without end
        return items;
    }
    const ProtocolSections* getSections() const override { return nullptr; }
    double getTotalDuration() const override { return 2.0 * StepMs; }
    bool hasInfiniteRepetition() const override { return true; }
    bool isNullProtocol() const override { return false; }
    bool consumerRequested(ProtocolConsumerType_t type) const override {
        return type == ProtocolConsumerNoiseReport || type == ProtocolConsumerResistanceEstimation;
    }
    QVector<AnalysisCursor*> getAnalysisCursors() const override {
        QVector<AnalysisCursor*> out;
        for (const auto& c : cursors) {
            out.append(c.get());
        }
        return out;
    }
    QVector<int> getAnalysisCursorsMapping(ProtocolConsumerType_t type) const override {
        return type == ProtocolConsumerResistanceEstimation ? QVector<int>{0, 1, 2, 3} : QVector<int>{0, 1};
    }

    // Tells the plot window and every consumer, in consumer order, then sends the protocol,
    // whose last item starts it on the device.
    bool start(dvkCommLib::CommLib& lib, unsigned short id, PlotTab* plotWindow,
               const QList<DeviceDataConsumer*>& consumers) {
        plotWindow->onProtocolStarted(id, this);
        for (DeviceDataConsumer* consumer : consumers) {
            consumer->onProtocolStarted(id, this);
        }
        if (lib.setVoltageProtocolStructure(id, 2, 1, mV(0.0)) != dvkCommLib::Success) {
            return false;
        }
        return lib.voltStepTimeStep(mV(0.0), mV(0.0), ms(StepMs), ms(0.0), 0, 1, 1, false) == dvkCommLib::Success &&
               lib.voltStepTimeStep(mV(PulseMv), mV(0.0), ms(StepMs), ms(0.0), 1, 0, 0, false) == dvkCommLib::Success;
    }

private:
    static dvkCommLib::Measurement mV(double v) { return {v, 4, "V"}; }
    static dvkCommLib::Measurement ms(double t) { return {t, 4, "s"}; }
    static std::shared_ptr<ProtocolItem> step(double millivolts, int next, int reps) {
        auto item = std::make_shared<ProtocolXStepTStepItem>(millivolts, 0.0, StepMs, 0.0, ProtocolItemStep, next, true);
        item->repsNum = reps;
        return item;
    }

    std::vector<std::shared_ptr<AnalysisCursor>> cursors;
};

#endif
