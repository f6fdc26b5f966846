#ifndef ANALYSISCONSUMER_H
#define ANALYSISCONSUMER_H

#include <QVector>

#include <cstdint>
#include <mutex>

#include "cursorcut.h"
#include "devicedataconsumer.h"
#include "measurement.h"
#include "protocolconsumertype.h"

class AnalysisCursor;

// What a run of an analysis needs of its protocol. The cursors are not owned: the analysis
// takes copies of its own.
struct AnalysisRunFacts {
    ProtocolItems items;
    int sweepsNum = 1;
    QVector<AnalysisCursor*> cursors;
    QVector<int> cursorMapping; // one cursor index per role of the analysis
};

// The thread base of the online analyses. A run walks every item of the protocol, shown or
// not, and cuts the samples between the analysis's cursors into a window buffer; each
// analysis adds what it does with a finished window.
//
// The cursor cycle: state s waits for cursor role s of the cycle. Even states look for a
// window's first cursor without collecting; odd states collect the window up to its last
// cursor, then the window step runs (cursor1Reached, cursor3Reached for a second window).
// A window may span items, repetitions and sweeps. Analyses with an early result hand a
// window over once it holds more frames than that and go on collecting.
//
// Live changes (channel, sampling rate, ranges) come from the GUI thread as pending values
// under one lock per topic; the run takes them over at the start of a round, each followed
// by lockAndResetAnalysis(). A reset inside an open first window restarts it at once; after
// that window the rest of the item is passed over.
//
// Each analysis's destructor calls onStopConsuming() first, as its steps run in the thread.
class AnalysisConsumer : public DeviceDataConsumer {
    Q_OBJECT

public:
    // A window that outgrows the producer's sample ring is dropped.
    static constexpr int DefaultWindowCap = 1 << 26;
    // Frames after which the analyses with an early result hand a window over.
    static constexpr int EarlyResultFrames = 32000;

    AnalysisConsumer(DeviceDataProducer* producer, unsigned int currentChannels, unsigned int voltageChannels);
    ~AnalysisConsumer() override;

    // Takes the protocol's items, sweeps, cursors (copies) and this analysis's cursor mapping.
    void getProtocolInfo(const StartedProtocol* protocol) override;
    // The same from facts given directly. Only while no run goes on.
    void setRunFacts(const AnalysisRunFacts& facts);
    // Stops any run; starts one on protocol `protId` with `facts` when every cursor role has
    // a cursor.
    void startRun(unsigned int protId, const AnalysisRunFacts& facts);

    ProtocolConsumerType_t getConsumerType() const { return consumerType; }
    // Values a window may hold before it is dropped; tests set a small one.
    void setWindowCap(int values) { windowCap = values; }

public slots:
    // Always stops the running run; starts a new one when the protocol asks for this analysis.
    void onProtocolStarted(unsigned int protId, StartedProtocol* protocol) override;
    void onChannelSelected(unsigned int channelIdx);
    void onSamplingRateChanged(dvkCommLib::Measurement samplingRate) override;
    void onCurrentRangeChanged(dvkCommLib::RangedMeasurement_t range) override;
    void onVoltageRangeChanged(dvkCommLib::RangedMeasurement_t range) override;

signals:
    void analyzing(bool on);
    // Lower and upper bound seen on the selected channel, in amperes or volts.
    void currentRangeEstimated(int channel, double lower, double upper);
    void voltageRangeEstimated(int channel, double lower, double upper);

protected:
    // --- what each analysis adds, run on the consumer thread ---
    // Prepares a new run.
    virtual void initAnalysis() = 0;
    // resetAnalysis() under the analysis's result lock, where it has one.
    virtual void lockAndResetAnalysis() = 0;
    // Empties the window buffer and returns to the reset state; analyses extend it.
    virtual void resetAnalysis();
    // One step of the cursor search inside the chunk; the cursor cycle by default.
    virtual void checkCursorsReached();
    // One step at the end of an item; the cursor cycle by default.
    virtual void checkCursorsItemClosed();
    // Cursor role `role` of the cycle in use; the cursor mapping's entry by default.
    virtual AnalysisCursor* cycleCursor(int role) const;
    // The cycle's cursors were reached: 0 and 2 open a window (state 1, state 3), 1 and 3
    // close one (the window steps; 3 returns to state 0 unless overridden).
    virtual void cursor0Reached() { state = 1; }
    virtual void cursor1Reached() = 0;
    virtual void cursor2Reached() { state = 3; }
    virtual void cursor3Reached() { state = resetState; }

    // Steps D and E on the current chunk: whether the cursor is reached, appending the
    // values passed over to the window buffer when `accumulate`.
    bool checkCursorReached(AnalysisCursor* cursor, bool accumulate);
    bool checkCursorItemClosed(AnalysisCursor* cursor, bool accumulate);

    // --- thread-free driving (tests, benchmarks); only while no run goes on ---
    // The start of a run without a hook.
    void beginPasses();
    // One round: the live changes taken over, then `chunk` as answered with `code`. False
    // when the run would end with it.
    bool pass(int code, const QVector<double>& chunk);

    ProtocolConsumerType_t consumerType = ProtocolConsumerNone;
    const unsigned int currentChannels;
    const unsigned int voltageChannels;
    const int channelsNum;

    QVector<AnalysisCursor*> cursors; // own copies
    QVector<int> cursorMapping;
    QVector<double> window;
    int cursorsPerCycle = 2;
    int earlyResultFrames = 0; // 0: none; EarlyResultFrames for the analyses that have one
    double currentScale = 1.0;
    double voltageScale = 1.0;

    int state = 0;
    int resetState = 0;

    uint16_t itemIdx = 0;
    uint16_t repetitionIdx = 0;
    uint16_t sweepIdx = 0;
    ChunkCut cut;
    int reachedCount = 0;
    bool itemClosed = true;
    int selectedCurrentChannel = 0;
    int selectedVoltageChannel = 0;

private:
    // --- steps of the base run ---
    void startConsuming() override;
    void roundStarted() override;
    void chunkRead(const QVector<double>& chunk, const WalkPosition& at) override;
    void consumeChunk(const QVector<double>&, const WalkPosition&) override {}
    void itemEnded(const WalkPosition& at) override;

    void takeChannel();
    void updateDelays();
    void updateRanges();
    // A live change's reset, and the cycle restarted inside the item.
    void resetForChange();
    // A window that outgrew the cap is dropped; the cycle looks for its first cursor again.
    void dropOversizedWindow();
    void cursorReached(int role);
    void appendValues(int from, int to);
    bool cursorsMapped() const;
    // Starts the run unless a cursor role lacks its cursor.
    void consumeIfMapped(unsigned int protId);
    void deleteCursors();

    const QVector<double>* chunkInUse = nullptr;
    int windowCap = DefaultWindowCap;
    WalkPosition passWalk;

    std::mutex channelMutex;
    bool channelChanged = false;
    unsigned int pendingChannel = 0;
    std::mutex cursorMutex;
    std::mutex samplingRateMutex;
    std::mutex rangeMutex;
};

// The reached count after a reset inside an item: an open first window (one cursor reached)
// starts again; after a closed one the item keeps being passed over.
int reachedAfterReset(int reached, int cursorsPerCycle);

#endif
