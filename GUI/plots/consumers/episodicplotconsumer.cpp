#include "episodicplotconsumer.h"

#include "curve.h"
#include "curvedata.h"
#include "screenaxis.h"

namespace {
constexpr CurveType_t SweepCurve = 0;
constexpr double SweepPenWidth = 1.0;
constexpr int ReservedSweeps = 500;
} // namespace

EpisodicPlotConsumer::EpisodicPlotConsumer(DeviceDataProducer* producer, unsigned int currentChannels,
                                           unsigned int voltageChannels) :
    PlotConsumer(producer, currentChannels, voltageChannels), currentData(static_cast<int>(currentChannels), nullptr),
    voltageData(static_cast<int>(voltageChannels), nullptr) {
    protocolType = ProtocolTypeEpisodic;
    currentCurves.reserve(ReservedSweeps * static_cast<int>(currentChannels));
    voltageCurves.reserve(ReservedSweeps * static_cast<int>(voltageChannels));
}

EpisodicPlotConsumer::~EpisodicPlotConsumer() {
    onStopConsuming();
    clearCurves();
}

void EpisodicPlotConsumer::lockCurveData() {
    for (CurveData* data : currentData) {
        if (data) {
            data->lock();
        }
    }
    for (CurveData* data : voltageData) {
        if (data) {
            data->lock();
        }
    }
}

void EpisodicPlotConsumer::unlockCurveData() {
    for (CurveData* data : currentData) {
        if (data) {
            data->unlock();
        }
    }
    for (CurveData* data : voltageData) {
        if (data) {
            data->unlock();
        }
    }
}

void EpisodicPlotConsumer::deleteCurves(QVector<Curve*>& curves) {
    for (Curve* curve : curves) {
        if (!curve) {
            continue;
        }
        // Wait for a drawing of it to end; nobody takes it again without the list lock.
        auto* data = static_cast<CurveData*>(curve->data());
        data->lock();
        data->unlock();
        curve->detach();
        delete curve; // and its data
    }
    curves.clear();
}

void EpisodicPlotConsumer::clearCurves() {
    std::lock_guard<std::recursive_mutex> lock(curveListMutex);
    deleteCurves(currentCurves);
    deleteCurves(voltageCurves);
    // The data went with their curves.
    currentData.fill(nullptr);
    voltageData.fill(nullptr);
}

void EpisodicPlotConsumer::updateTimeAxis() {
    double duration = 0.0;
    {
        std::lock_guard<std::mutex> lock(axisMutex);
        if (!takePendingAxis()) {
            return;
        }
        duration = appliedDuration;
    }
    computeTimeAxis();
    emit durationUpdated(duration);
    emit repaintPlot();
}

void EpisodicPlotConsumer::computeTimeAxis() {
    double duration = 0.0;
    double rate = 1.0;
    appliedAxis(duration, rate);
    const int factor = episodicFactor(screenFrames(duration, rate));
    decimator.reset(factor);
    fillTimeAxis(timeAxis.get(), ScreenPoints, factor, rate);
}

void EpisodicPlotConsumer::updateRangeAxis() {
    // Points already drawn keep their values.
    std::lock_guard<std::mutex> lock(rangeMutex);
    if (currentRangeChanged) {
        currentRangeChanged = false;
        appliedCurrentRange = currentRange;
        emit currentRangeUpdated(appliedCurrentRange);
    }
    if (voltageRangeChanged) {
        voltageRangeChanged = false;
        appliedVoltageRange = voltageRange;
        emit voltageRangeUpdated(appliedVoltageRange);
    }
}

void EpisodicPlotConsumer::startRun() {
    decimator.restart();
    {
        std::lock_guard<std::mutex> lock(protocolInfoMutex);
        sweeps = sweepsNum;
    }
    // Sized at every start, whatever the protocol's duration: a sweep's curves go into
    // slots that must exist (an endless protocol has a duration of 0).
    clearCurves();
    {
        std::lock_guard<std::recursive_mutex> lock(curveListMutex);
        currentCurves.fill(nullptr, static_cast<int>(currentsNum) * sweeps);
        voltageCurves.fill(nullptr, static_cast<int>(voltagesNum) * sweeps);
    }
    if (protocolDuration.value > 0.0) {
        displayDuration.value = protocolDuration.value;
        emit setProtocolTimeMarks(false, protocolDuration.value);
    }
    {
        std::lock_guard<std::mutex> lock(axisMutex);
        pendingDuration = displayDuration.getNoPrefixValue();
        durationChanged = true;
    }
    sweepIdx = 0;
    pointsNum = 0;
    noticedPoints = 0;
    newSweep = true;
    sweepCreated = false;
    firstNotice = true;
    shown = false;
}

void EpisodicPlotConsumer::createSweepCurves() {
    std::lock_guard<std::recursive_mutex> lock(curveListMutex);
    const auto create = [this](QVector<CurveData*>& data, QVector<Curve*>& curves, unsigned int channels) {
        for (int i = 0; i < static_cast<int>(channels); i++) {
            auto* curve = new Curve(SweepCurve, SweepPenWidth);
            data[i] = new CurveData(ScreenPoints);
            curve->setData(data[i]);
            curves[static_cast<int>(channels) * sweepIdx + i] = curve;
        }
    };
    create(currentData, currentCurves, currentsNum);
    create(voltageData, voltageCurves, voltagesNum);
}

void EpisodicPlotConsumer::appendPoints(const QVector<double>& chunk) {
    const double* values = chunk.constData();
    const int n = chunk.size();
    int pos = 0;
    while (decimator.next(n, pos, channelsNum)) {
        if (pointsNum < ScreenPoints) {
            const double x = timeAxis[pointsNum];
            for (int i = 0; i < static_cast<int>(voltagesNum); i++) {
                voltageData[i]->append(QPointF(x, values[pos + i]));
            }
            for (int i = 0; i < static_cast<int>(currentsNum); i++) {
                currentData[i]->append(QPointF(x, values[pos + static_cast<int>(voltagesNum) + i]));
            }
            pointsNum++;
        }
        pos += channelsNum;
    }
}

void EpisodicPlotConsumer::drawChunk(const QVector<double>& chunk) {
    if (newSweep) {
        emit sweep(sweepIdx + 1, sweeps);
        createSweepCurves();
        sweepCreated = true;
        newSweep = false;
    } else {
        sweepCreated = false;
    }
    lockCurveData();
    appendPoints(chunk);
    unlockCurveData();
    shown = true;
}

void EpisodicPlotConsumer::sweepChanged(int newSweepIdx) {
    sweepIdx = newSweepIdx;
    decimator.restart();
    newSweep = true;
    pointsNum = 0;
}

void EpisodicPlotConsumer::walkDone() {
    newSweep = true;
}

void EpisodicPlotConsumer::roundDone() {
    if (!shown) {
        return;
    }
    const bool grew = pointsNum > noticedPoints && noticeTimer.elapsed() > NoticeIntervalMs;
    if (!newSweep && !sweepCreated && !grew) {
        return;
    }
    emit plotDataUpdated(sweepCreated, firstNotice, false);
    firstNotice = false;
    shown = false;
    noticeTimer.restart();
    noticedPoints = pointsNum;
}

void EpisodicPlotConsumer::endRun() {
    emit plotDataUpdated(false, false, true);
}
