#ifndef GAPFREEPLOTCONSUMER_H
#define GAPFREEPLOTCONSUMER_H

#include <atomic>

#include "gapfreehandover.h"
#include "gapfreescreen.h"
#include "plotconsumer.h"
#include "protocoldataplot.h"

// Draws gap-free protocols like an oscilloscope on a screen of at most 8192 points per
// channel, overwritten from the left after each wrap, with an optional trace trigger.
//
// The screen is the thread's own. What changed of it is handed over with every notice
// (plotDataUpdated(), at most every 100 ms, and setGapFreeData() for a new time axis) into
// the display, a copy that only the GUI thread writes, when it calls takeDisplay(); the
// plot window draws the display's buffers in place.
class GapFreePlotConsumer : public PlotConsumer {
    Q_OBJECT

public:
    GapFreePlotConsumer(DeviceDataProducer* producer, unsigned int currentChannels, unsigned int voltageChannels);
    ~GapFreePlotConsumer() override;

    // A gap-free protocol is one sweep, whatever its sweep setting says.
    void getProtocolInfo(const StartedProtocol* protocol) override;

    // With it on, every pass of an endless protocol starts at the left edge; applied with the
    // next duration check of the run. Any thread.
    void setInfiniteLoopTriggered(bool on);

    const GapFreeScreen& getScreen() const { return screen; }

    // GUI thread: brings the display up to date with what the thread handed over; true when
    // anything changed. Any number of notices may have come meanwhile.
    bool takeDisplay() { return handover.take(); }
    // GUI thread: the display's time axis, buffers and points, as of the last take.
    GapFreeHandover& getDisplay() { return handover; }

public slots:
    // `x` in seconds on the screen, `y` the level in the channel's displayed prefix, `ch` the
    // channel's frame position.
    void onTriggerEnabled(ProtocolDataPlot::TriggerType_t type, double x, double y, int ch);
    void onTriggerDisabled();

signals:
    // The display's arrays, and the points of the new time axis; the sizes in the display
    // after a take are the newest.
    void setGapFreeData(double* timeValues, QVector<double*>* voltageValues, QVector<double*>* currentValues,
                        int dataSize);
    void plotDataUpdated();

protected:
    void clearCurves() override;
    void updateTimeAxis() override;
    void computeTimeAxis() override;
    void updateRangeAxis() override;

    void startRun() override;
    void drawChunk(const QVector<double>& chunk) override;
    void walkedOn(const WalkPosition& from, const WalkPosition& to) override;
    void endRun() override;

private:
    bool endlessStep(const WalkPosition& from, const WalkPosition& to);
    // Hands what the screen wrote since the last time over to the display.
    void postWritten();

    GapFreeScreen screen;
    GapFreeHandover handover;
    std::atomic<bool> pendingInfiniteLoopTriggered{false};
    bool infiniteLoopTriggered = false; // under the axis mutex
};

#endif
