#ifndef PLOTCONSUMER_H
#define PLOTCONSUMER_H

#include <QElapsedTimer>
#include <QVector>

#include <atomic>
#include <memory>
#include <mutex>

#include "devicedataconsumer.h"
#include "measurement.h"
#include "protocoltype.h"

class Curve;

// A consumer thread that turns the samples of a started protocol of its own kind into what
// the live plots draw. It keeps the protocol facts that drawing needs, applies changes of
// the displayed duration, the sampling rate and the ranges between chunks, and reports the
// protocol's progress (stimulus, hold, sweeps) to the protocol dock and lists.
//
// Frames hold the voltage channels first, then the current channels, each in the prefix of
// the latest range of its kind.
class PlotConsumer : public DeviceDataConsumer {
    Q_OBJECT

public:
    PlotConsumer(DeviceDataProducer* producer, unsigned int currentChannels, unsigned int voltageChannels);

    // The consumer's own lists (not copies); the plot window attaches their curves.
    QVector<Curve*>* getCurrentCurves() { return &currentCurves; }
    QVector<Curve*>* getVoltageCurves() { return &voltageCurves; }

    // Applies pending duration, sampling rate and ranges now, in the calling thread; for the
    // set-up while no run is going.
    void forceAxisUpdate();

public slots:
    // Any start stops a running consumer; only a protocol of its own kind starts it again.
    void onProtocolStarted(unsigned int protId, StartedProtocol* protocol) override;
    void onSamplingRateChanged(dvkCommLib::Measurement samplingRate) override;
    void onCurrentRangeChanged(dvkCommLib::RangedMeasurement_t range) override;
    void onVoltageRangeChanged(dvkCommLib::RangedMeasurement_t range) override;
    void onDurationChanged(dvkCommLib::Measurement duration);

signals:
    void plotting(bool running, ProtocolType_t type);
    void nullProtocol();
    void sweep(int sweepNumber, int sweepsNum);
    void stimulusApplied(double value, dvkCommLib::RangedMeasurement_t range);
    void holdApplied(double value, dvkCommLib::RangedMeasurement_t range);
    void currentRangeUpdated(dvkCommLib::RangedMeasurement_t range);
    void voltageRangeUpdated(dvkCommLib::RangedMeasurement_t range);
    void durationUpdated(double duration);
    void setProtocolTimeMarks(bool endless, double duration);

protected:
    virtual void clearCurves() = 0;
    // Applies a pending duration or sampling rate; recomputes the time axis if there was one.
    virtual void updateTimeAxis() = 0;
    virtual void computeTimeAxis() = 0;
    // Applies a pending range whose prefix differs from the displayed one.
    virtual void updateRangeAxis() = 0;

    // --- the concrete consumer's part of the run, on the consumer's thread ---
    // The hook is there and the flags of the run are cleared.
    virtual void startRun() = 0;
    // A shown chunk, after the axes took pending changes.
    virtual void drawChunk(const QVector<double>& chunk) = 0;
    // The walk left the item at `from` for the one at `to` in the same sweep.
    virtual void walkedOn(const WalkPosition& /*from*/, const WalkPosition& /*to*/) {}
    // The last repaint notice of the run.
    virtual void endRun() = 0;

    // Latest ranges copied under the range mutex.
    dvkCommLib::RangedMeasurement_t latestCurrentRange() const;
    dvkCommLib::RangedMeasurement_t latestVoltageRange() const;
    // On the GUI thread: a range change takes effect at once when no run is going.
    void applyRangeWhileIdle();

    // Applied duration and sampling rate, read under the axis mutex.
    void appliedAxis(double& durationS, double& rateHz) const;
    // Under the axis mutex: takes the pending duration and sampling rate; true when one was
    // pending.
    bool takePendingAxis();

    const unsigned int currentsNum;
    const unsigned int voltagesNum;
    const int channelsNum;

    QVector<Curve*> currentCurves;
    QVector<Curve*> voltageCurves;
    std::unique_ptr<double[]> timeAxis;

    // Facts of the started protocol, taken on the GUI thread before the run starts.
    dvkCommLib::Measurement hold{0.0, dvkCommLib::UnitPfxNone, "V"};
    dvkCommLib::Measurement protocolDuration{0.0, dvkCommLib::UnitPfxNone, "s"};
    int clampingModality = 0;
    bool infiniteRepetition = false;
    bool isNull = false;

    // Guards the pending and applied duration and sampling rate and their flags.
    mutable std::mutex axisMutex;
    bool durationChanged = false;
    double pendingDuration = 0.0;
    double appliedDuration = 0.0;

    // Guards the latest and displayed ranges and their flags.
    mutable std::mutex rangeMutex;

    // The repaint throttle.
    static constexpr qint64 NoticeIntervalMs = 100;
    QElapsedTimer noticeTimer;

    // The steps of the shared run, given to the concrete consumers above.
    void startConsuming() final;
    void chunkRead(const QVector<double>& chunk, const WalkPosition& at) final;
    void consumeChunk(const QVector<double>& chunk, const WalkPosition& at) final;
    void itemChanged(const WalkPosition& at) final;
    void endConsuming() final;

private:
    void reportStimulus(const QVector<double>& chunk);

    bool stimulusReported = false;
    WalkPosition lastRead;
};

#endif
