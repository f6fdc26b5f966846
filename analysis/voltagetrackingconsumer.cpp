/*
 * At the first cursor of each cycle, this averages the selected voltage channel over the window
 * just collected. It feeds that average and the tracked voltage to the PID rule and emits the
 * resulting change of control current. The tracked voltage is atomic, so onTrackedVoltageChanged
 * can update it while a window is being read. The PID state and the window change only under
 * resultMutex.
 */
#include "voltagetrackingconsumer.h"

#include <QDebug>
#include <QMetaType>

#include "windowchannels.h"

VoltageTrackingConsumer::VoltageTrackingConsumer(DeviceDataProducer* producer, unsigned int currentChannels,
                                                 unsigned int voltageChannels)
    : AnalysisConsumer(producer, currentChannels, voltageChannels) {
    consumerType = ProtocolConsumerVoltageTracking;
    cursorsPerCycle = 2;
    // Registered so that result can be delivered through queued connections.
    qRegisterMetaType<VoltageTrackingConsumer::Result_t>("VoltageTrackingConsumer::Result_t");
}

VoltageTrackingConsumer::~VoltageTrackingConsumer() {
    onStopConsuming();
}

void VoltageTrackingConsumer::onTrackedVoltageChanged(double voltage) {
    trackedVoltage.store(voltage);
}

void VoltageTrackingConsumer::initAnalysis() {
    std::lock_guard<std::mutex> lock(resultMutex);
    selectedCurrentChannel = 0;
    selectedVoltageChannel = 0;
    resetAnalysis();
}

void VoltageTrackingConsumer::lockAndResetAnalysis() {
    std::lock_guard<std::mutex> lock(resultMutex);
    resetAnalysis();
}

void VoltageTrackingConsumer::resetAnalysis() {
    AnalysisConsumer::resetAnalysis();
    pid.reset();
}

void VoltageTrackingConsumer::cursor1Reached() {
    VoltageTrackingStep_t step;
    {
        std::lock_guard<std::mutex> lock(resultMutex);
        // A selection outside the device's voltage channels gives -1. The window is still dropped
        // and the state reset, but no step is taken and nothing is emitted.
        const int v = voltageOffsetOf(selectedVoltageChannel, voltageChannels);
        if (v >= 0) {
            step = pid.step(window, channelsNum, v, trackedVoltage.load(), appliedSamplingRate);
        }
        window.resize(0);
        state = resetState;
        if (v < 0) {
            return;
        }
    }
    qDebug() << "newVoltageMv" << step.meanVoltage;
    qDebug() << "newErrorMv" << step.error;
    qDebug() << "errorIntegralMvs" << step.errorIntegral;
    qDebug() << "errorDerivativeMvPers" << step.derivative;
    qDebug() << "controlCurrentPa" << step.controlCurrent;
    qDebug() << "controlCurrentDifferencePa" << step.controlCurrentChange;
    qDebug() << "";
    // Emitted after the lock is released, carrying only the change from the previous output.
    emit result(step.controlCurrentChange);
}
