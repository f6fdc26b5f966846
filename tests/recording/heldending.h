#ifndef TESTS_RECORDING_HELDENDING_H
#define TESTS_RECORDING_HELDENDING_H

// A run held at a chosen sample, so that an ending made then lands exactly there on any
// machine: the producer lets that many values of the run through and holds the rest, and the
// ending waits until the recorder and the second hook have taken every value let through.
// The recorder's thread may otherwise be far ahead of the second hook, or far behind it.
// Armed before the start: a stop protocol the start sends first is counted apart.

#include <QString>

#include <chrono>
#include <functional>

#include "devicedataproducer.h"
#include "testconsumer.h"

namespace heldending {

struct Hold {
    DeviceDataProducer* producer = nullptr;
    // The values let through.
    qint64 values = 0;
    // The values the recorder has taken so far.
    std::function<qint64()> recorderTook;
    TestConsumer* second = nullptr;

    // Before the run starts: its first `values` values pass.
    void arm() const { producer->holdData(values); }
    // Held, and every value let through taken by both.
    bool reached() const {
        return producer->dataHeld() && recorderTook() == values
               && second->waitFor(long(values), std::chrono::milliseconds(0));
    }
    // Where it stands, for a wait that ran out.
    QString state() const {
        return QStringLiteral("held %1, the recorder took %2 of %3 values")
            .arg(producer->dataHeld() ? QStringLiteral("yes") : QStringLiteral("no"))
            .arg(recorderTook())
            .arg(values);
    }
};

} // namespace heldending

#endif
