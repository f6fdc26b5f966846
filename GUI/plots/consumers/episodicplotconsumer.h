#ifndef EPISODICPLOTCONSUMER_H
#define EPISODICPLOTCONSUMER_H

#include <mutex>

#include "decimator.h"
#include "plotconsumer.h"

class CurveData;

// Draws episodic protocols sweep by sweep: every sweep gets one new curve per channel, and
// the points of the sweep being recorded are appended to it while the plot window paints the
// new ones. The curves of earlier sweeps stay, so the plots overlay the sweeps of a run.
//
// The curve of sweep s and current channel i is entry s * currentChannels + i of the current
// list (voltage likewise), null until its sweep starts to be drawn.
class EpisodicPlotConsumer : public PlotConsumer {
    Q_OBJECT

public:
    EpisodicPlotConsumer(DeviceDataProducer* producer, unsigned int currentChannels, unsigned int voltageChannels);
    ~EpisodicPlotConsumer() override;

    // While held, the consumer adds, removes or replaces no curve in its lists.
    void lockCurves() { curveListMutex.lock(); }
    void unlockCurves() { curveListMutex.unlock(); }
    // The locks of the present sweep's curve data, current channels first.
    void lockCurveData();
    void unlockCurveData();

signals:
    // newSweep: the curves of a new sweep were created since the last notice; newProtocol:
    // the first notice of the run; finished: the run has ended.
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
    void createSweepCurves();
    void appendPoints(const QVector<double>& chunk);
    void deleteCurves(QVector<Curve*>& curves);

    Decimator decimator;
    QVector<CurveData*> currentData;
    QVector<CurveData*> voltageData;
    dvkCommLib::Measurement displayDuration{2.0, dvkCommLib::UnitPfxNone, "s"};
    std::recursive_mutex curveListMutex;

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
