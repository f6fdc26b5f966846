#ifndef EPISODICPLOTCONSUMER_H
#define EPISODICPLOTCONSUMER_H

#include "decimator.h"
#include "episodiccurves.h"
#include "episodichandover.h"
#include "plotconsumer.h"

// Draws episodic protocols sweep by sweep: every sweep gets one new curve per channel, and
// the points of the sweep being recorded are added to it while the plot window paints the
// new ones. The curves of earlier sweeps stay, so the plots overlay the sweeps of a run.
//
// The thread only decimates: it hands run starts, sweep starts and points over, and the GUI
// thread makes, fills and deletes the curves when it takes them (takeCurveChanges), so no
// curve is ever touched by two threads.
//
// The curve of sweep s and current channel i is entry s * currentChannels + i of the current
// list (voltage likewise), null until its sweep starts to be drawn.
class EpisodicPlotConsumer : public PlotConsumer {
    Q_OBJECT

public:
    EpisodicPlotConsumer(DeviceDataProducer* producer, unsigned int currentChannels, unsigned int voltageChannels);
    ~EpisodicPlotConsumer() override;

    // GUI thread: brings the curve lists up to date with what the thread handed over, and
    // tells what changed. Any number of notices may have come meanwhile.
    EpisodicCurves::Changes takeCurveChanges();

signals:
    // newSweep: the curves of a new sweep were handed over since the last notice;
    // newProtocol: the first notice of the run; finished: the run has ended. The changes
    // themselves come with takeCurveChanges().
    void plotDataUpdated(bool newSweep, bool newProtocol, bool finished);
    // The time axis changed.
    void repaintPlot();

protected:
    void clearCurves() override;
    void updateTimeAxis() override;
    void computeTimeAxis() override;
    void updateRangeAxis() override;

    void startRun() override;
    void drawChunk(const QVector<double>& chunk) override;
    void sweepChanged(int newSweepIdx) override;
    void walkDone() override;
    void roundDone() override;
    void endRun() override;

private:
    void stagePoints(const QVector<double>& chunk);

    Decimator decimator;
    dvkCommLib::Measurement displayDuration{2.0, dvkCommLib::UnitPfxNone, "s"};

    EpisodicHandover handover;
    // The thread's own, until posted.
    EpisodicHandover::Batch staged;
    // The GUI thread's own.
    EpisodicHandover::Batch taken;
    EpisodicCurves curves;

    // Of the run, on the consumer's thread.
    int sweeps = 1;
    int sweepIdx = 0;
    int pointsNum = 0;
    int noticedPoints = 0;
    bool newSweep = true;
    bool sweepCreated = false;
    bool firstNotice = true;
    bool shown = false;
};

#endif
