#ifndef DEVICEDATACONSUMER_H
#define DEVICEDATACONSUMER_H

#include <QThread>
#include <QVector>

#include <condition_variable>
#include <memory>
#include <mutex>

#include "measurement.h"
#include "protocolhook.h"
#include "protocolitem.h"
#include "protocoltype.h"
#include "protocolwalk.h"

class DeviceDataProducer;
class StartedProtocol;

// A thread that takes the samples of one started protocol out of the producer's rings and
// does one job with them. The run is written here once: it hooks the protocol, walks its
// items as the device runs them, drops the samples of items that are not shown and hands
// the rest to consumeChunk(); it ends at the protocol's end, at a newer protocol, after the
// last sweep, when it fell a ring behind, or when stopped.
//
// The slots run on the GUI thread, where the consumer lives; a consumer is stopped
// (onStopConsuming) before it is deleted.
class DeviceDataConsumer : public QThread {
    Q_OBJECT

public:
    explicit DeviceDataConsumer(DeviceDataProducer* producer);
    // Waits for the thread. Derived classes stop the run in their own destructor, since it
    // calls their steps.
    ~DeviceDataConsumer() override;

    DeviceDataConsumer(const DeviceDataConsumer&) = delete;
    DeviceDataConsumer& operator=(const DeviceDataConsumer&) = delete;

    // Copies the runtime items and the sweep count; only while the thread is stopped.
    virtual void getProtocolInfo(const StartedProtocol* protocol);

    // Whether a run is under way (started and not yet finished).
    bool isConsuming() const;

public slots:
    // Decides whether the protocol concerns this consumer; if so, stops the current run,
    // takes the protocol's facts and calls onConsumeProtocol.
    virtual void onProtocolStarted(unsigned int protId, StartedProtocol* protocol) = 0;
    // Stores the id and starts the run; a run still going is stopped first.
    virtual void onConsumeProtocol(unsigned int proId);
    // Stops the run, waiting until its thread has ended, and drops the hook.
    virtual void onStopConsuming();
    virtual void onSamplingRateChanged(dvkCommLib::Measurement samplingRate) = 0;
    virtual void onCurrentRangeChanged(dvkCommLib::RangedMeasurement_t range) = 0;
    virtual void onVoltageRangeChanged(dvkCommLib::RangedMeasurement_t range) = 0;

signals:
    // Sent by the run itself, first and last (once it no longer counts as consuming); queued
    // to the GUI thread. Unlike QThread's started and finished, sending them is ordered before
    // a stop returns, so a consumer may be deleted right after.
    void runStarted();
    void runEnded();

protected:
    void run() override;

    // --- steps of the run, on the consumer's thread ---
    // The hook is there; the first chunk has not been asked for.
    virtual void startConsuming() {}
    // The start of every round, before the chunk is asked for.
    virtual void roundStarted() {}
    // Every chunk the walk reads, shown or not, before the shown ones are consumed.
    virtual void chunkRead(const QVector<double>& /*chunk*/, const WalkPosition& /*at*/) {}
    // The samples (whole frames, possibly none) of a shown item at `at`.
    virtual void consumeChunk(const QVector<double>& chunk, const WalkPosition& at) = 0;
    // The tuple `at` is complete (its last chunk was read); the walk has not moved yet.
    virtual void itemEnded(const WalkPosition& /*at*/) {}
    // The walk moved on within the sweep.
    virtual void itemChanged(const WalkPosition& /*at*/) {}
    // The walk began sweep `sweep`.
    virtual void sweepChanged(int /*sweep*/) {}
    // The walk finished the last sweep; the run ends at the next round.
    virtual void walkDone() {}
    // The chunk at `at` was the protocol's last: the device ended it there.
    virtual void deviceEndedProtocol(const WalkPosition& /*at*/) {}
    // After every chunk call, once the walk has taken its step.
    virtual void roundDone() {}
    // The run is over, whatever ended it (not called when it ended before any hook).
    virtual void endConsuming() {}
    // The samples to read were overwritten before they were read; the run ends.
    virtual void ringOverrun() {}

    // One round's chunk, as the hook answered it with `code`: the steps above, then the walk
    // moves `at` on. False when the run ends with this round. The run calls it for every
    // chunk; tests drive it without a thread.
    bool takeChunk(int code, const QVector<double>& chunk, WalkPosition& at);

    // From the run: ends it at the next round.
    void requestStop();
    // GUI thread: the stop handshake; true when a run was going.
    bool stopRun();
    void dropHook();

    DeviceDataProducer* producer;
    std::unique_ptr<ProtocolHook> hook;
    unsigned int protocolId = 0;
    ProtocolItems protocolItems;
    int sweepsNum = 1;
    ProtocolType_t protocolType = ProtocolTypeGapFree;

    bool samplingRateChanged = false;
    bool currentRangeChanged = false;
    bool voltageRangeChanged = false;
    double samplingRate = 1.0;
    double appliedSamplingRate = 1.0;
    dvkCommLib::RangedMeasurement_t currentRange;
    dvkCommLib::RangedMeasurement_t appliedCurrentRange{1.0, 1.0, 1.0, dvkCommLib::UnitPfxNone, "A"};
    dvkCommLib::RangedMeasurement_t voltageRange;
    dvkCommLib::RangedMeasurement_t appliedVoltageRange{1.0, 1.0, 1.0, dvkCommLib::UnitPfxNone, "V"};

    // Guards the runtime items and the sweep count while the walk reads them.
    std::mutex protocolInfoMutex;

private:
    bool obtainHook();
    // Marks the run finished and sends runEnded, under the exit lock.
    void finish();
    // Waits for the thread, then passes the exit lock: all the thread did is ordered before.
    void join();
    // Visibility of the item at `at` and, on a code 1, the walk's next step; under the
    // protocol-info mutex.
    bool itemVisible(const WalkPosition& at);
    WalkStep_t advance(WalkPosition& at);

    // Both flags are cleared on the GUI thread before the thread starts, so a stop issued
    // right after the start is never lost. Standard locks, which the thread checker sees.
    mutable std::mutex stopMutex;
    std::condition_variable stopCondition;
    bool stopRequested = false;
    bool finished = true;
    // Held by the run from finishing until runEnded is sent. Qt's own wait is not seen by the
    // thread checker; this lock is.
    std::mutex exitMutex;
};

#endif
