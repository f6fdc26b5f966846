#ifndef GAPFREEPLOTCONSUMER_H
#define GAPFREEPLOTCONSUMER_H

#include <atomic>

#include "gapfreescreen.h"
#include "plotconsumer.h"
#include "protocoldataplot.h"

// Draws gap-free protocols like an oscilloscope on a screen of at most 8192 points per
// channel, overwritten from the left after each wrap, with an optional trace trigger. The
// plot window draws the screen's buffers in place (setGapFreeData) and repaints on
// plotDataUpdated(), at most every 100 ms.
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

public slots:
    // `x` in seconds on the screen, `y` the level in the channel's displayed prefix, `ch` the
    // channel's frame position.
    void onTriggerEnabled(ProtocolDataPlot::TriggerType_t type, double x, double y, int ch);
    void onTriggerDisabled();

signals:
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

    GapFreeScreen screen;
    std::atomic<bool> pendingInfiniteLoopTriggered{false};
    bool infiniteLoopTriggered = false; // under the axis mutex
};

#endif
