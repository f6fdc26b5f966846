// The connections between the device-dependent objects, group by group in connection order:
// when a signal has several receivers, Qt calls them in the order they were connected here.
#include "mainwindow.h"

#include <QTimer>

#include "abfdatawriterconsumer.h"
#include "acquisitioninfodockwidget.h"
#include "analysisconsumer.h"
#include "analysiswidget.h"
#include "apstatisticswidget.h"
#include "apthresholdwidget.h"
#include "compensationsdockwidget.h"
#include "controlsdockwidget.h"
#include "devicedataproducer.h"
#include "errormanager.h"
#include "holdingcontrolwidget.h"
#include "labbook.h"
#include "membranetestwidget.h"
#include "noisereportconsumer.h"
#include "plotconsumer.h"
#include "plottab.h"
#include "protocoldockwidget.h"
#include "protocollist.h"

void MainWindow::wireProducerToAcquisitionInfo() {
    connect(producer, &DeviceDataProducer::bitRateComputed, acquisitionInfo,
            &AcquisitionInfoDockWidget::onBitRateComputed);
    connect(producer, &DeviceDataProducer::frontEndSaturation, acquisitionInfo,
            &AcquisitionInfoDockWidget::onSaturation);
}

void MainWindow::wireSaturationWatchdog() {
    bool hazard = false;
    (void)commLib()->multimeterStuckHazard(hazard); // unanswered: no hazard, no watchdog
    if (!hazard) {
        return;
    }
    saturationCount = 0;
    connect(producer, &DeviceDataProducer::frontEndSaturation, this, &MainWindow::onMultimeterPossibleStuck,
            Qt::QueuedConnection);
}

void MainWindow::wireDeviceReports() {
    connect(controls, &ControlsDockWidget::setClampingModality, this, &MainWindow::onSetClampingModality);
    connect(controls, &ControlsDockWidget::recordI0, this, &MainWindow::onRecordI0);
    connect(noiseReportConsumer, &NoiseReportConsumer::result, controls, &ControlsDockWidget::noiseReportResult);
    connect(producer, &DeviceDataProducer::enableGuiControls, this, &MainWindow::onEnableGuiControls);
    connect(compensations, &CompensationsDockWidget::compensateOffset, this, &MainWindow::onCompensateOffset);
    connect(compensations, &CompensationsDockWidget::overrideCompensation, this, &MainWindow::onOverrideCompensation);
    connect(compensations, &CompensationsDockWidget::offsetInquiry, this, &MainWindow::onOffsetInquiry);
    connect(producer, &DeviceDataProducer::offsetCompensated, this, &MainWindow::onOffsetCompensated);
}

void MainWindow::wireProtocolStarts() {
    connect(voltageList, &ProtocolList::protocolStarted, plotWindow, &PlotTab::onProtocolStarted);
    connect(currentList, &ProtocolList::protocolStarted, plotWindow, &PlotTab::onProtocolStarted);
    // A start on one list moves the other's counter on, so no two runs share an id.
    connect(voltageList, &ProtocolList::protocolStarted, currentList, &ProtocolList::increaseProtocolId);
    connect(currentList, &ProtocolList::protocolStarted, voltageList, &ProtocolList::increaseProtocolId);
    connect(currentList, &ProtocolList::currentApplied, this, &MainWindow::onCurrentApplied);
}

void MainWindow::wireHoldWidgets() {
    const auto zero = [](const char* unit) { return dvkCommLib::Measurement{0.0, dvkCommLib::UnitPfxNone, unit}; };
    if (voltageHoldWidget != nullptr) {
        connect(voltageHoldWidget, &HoldingControlWidget::valueChanged, voltageList,
                &ProtocolList::onHoldingDeltaChanged);
        connect(voltageHoldWidget, &HoldingControlWidget::valueApplied, this, &MainWindow::onVoltageHoldApplied);
        connect(voltageHoldWidget, &HoldingControlWidget::requestRange, controls,
                &ControlsDockWidget::onRequestVoltageRange);
        dvkCommLib::ErrorCodes_t refusal = dvkCommLib::Success;
        for (unsigned int i = 0; i < currentChannelsNum; i++) {
            refusal = dvkCommLib::firstRefusal(
                {refusal, commLib()->setVoltageHoldTuner(static_cast<unsigned short>(i), zero("V"))});
        }
        // A hold the device kept from before would be applied to the cell unseen.
        reportRefusalLater(refusal);
        connect(voltageList, &ProtocolList::requestVoltageRange, voltageHoldWidget, &HoldingControlWidget::onRangeSelect);
        connect(voltageList, &ProtocolList::protocolAppliedRange, voltageHoldWidget,
                &HoldingControlWidget::onProtocolAppliedRange);
    }
    if (currentHoldWidget != nullptr) {
        connect(currentHoldWidget, &HoldingControlWidget::valueChanged, currentList,
                &ProtocolList::onHoldingDeltaChanged);
        connect(currentHoldWidget, &HoldingControlWidget::valueApplied, this, &MainWindow::onCurrentHoldApplied);
        connect(currentHoldWidget, &HoldingControlWidget::controlActivated, this, &MainWindow::onCurrentApplied);
        connect(currentHoldWidget, &HoldingControlWidget::requestRange, controls,
                &ControlsDockWidget::onRequestCurrentRange);
        dvkCommLib::ErrorCodes_t refusal = dvkCommLib::Success;
        for (unsigned int i = 0; i < voltageChannelsNum; i++) {
            refusal = dvkCommLib::firstRefusal(
                {refusal, commLib()->setCurrentHoldTuner(static_cast<unsigned short>(i), zero("A"))});
        }
        reportRefusalLater(refusal);
        connect(currentList, &ProtocolList::requestCurrentRange, currentHoldWidget, &HoldingControlWidget::onRangeSelect);
        connect(currentList, &ProtocolList::protocolAppliedRange, currentHoldWidget,
                &HoldingControlWidget::onProtocolAppliedRange);
    }
}

void MainWindow::wireProtocolListsToControls() {
    ProtocolList* const lists[] = {voltageList, currentList};
    for (ProtocolList* list : lists) {
        connect(list, &ProtocolList::requestCurrentRange, controls, &ControlsDockWidget::onRequestCurrentRange);
    }
    for (ProtocolList* list : lists) {
        connect(list, &ProtocolList::requestVoltageRange, controls, &ControlsDockWidget::onRequestVoltageRange);
    }
    for (ProtocolList* list : lists) {
        connect(list, &ProtocolList::requestSamplingRate, controls, &ControlsDockWidget::onRequestSamplingRate);
    }
    // Any change of the controls invalidates the last run for "save last".
    for (ProtocolList* list : lists) {
        connect(controls, &ControlsDockWidget::samplingRateChanged, list, &ProtocolList::onControlsChanged);
    }
    for (ProtocolList* list : lists) {
        connect(controls, &ControlsDockWidget::upsamplingRatioChanged, list, &ProtocolList::onControlsChanged);
    }
    for (ProtocolList* list : lists) {
        connect(controls, &ControlsDockWidget::currentRangeChanged, list, &ProtocolList::onControlsChanged);
    }
    for (ProtocolList* list : lists) {
        connect(controls, &ControlsDockWidget::voltageRangeChanged, list, &ProtocolList::onControlsChanged);
    }
}

void MainWindow::wireControlsToConsumers() {
    for (DeviceDataConsumer* consumer : consumers) {
        connect(voltageList, &ProtocolList::protocolStarted, consumer, &DeviceDataConsumer::onProtocolStarted);
        connect(currentList, &ProtocolList::protocolStarted, consumer, &DeviceDataConsumer::onProtocolStarted);
        connect(controls, &ControlsDockWidget::samplingRateChanged, consumer,
                &DeviceDataConsumer::onSamplingRateChanged);
        connect(controls, &ControlsDockWidget::currentRangeChanged, consumer,
                &DeviceDataConsumer::onCurrentRangeChanged);
        connect(controls, &ControlsDockWidget::voltageRangeChanged, consumer,
                &DeviceDataConsumer::onVoltageRangeChanged);
    }
    // A saved last run is recorded from the producer's rings.
    for (DataWriterConsumer* writer : writers) {
        connect(voltageList, &ProtocolList::protocolSaveRequest, writer, &DataWriterConsumer::onProtocolStarted);
        connect(currentList, &ProtocolList::protocolSaveRequest, writer, &DataWriterConsumer::onProtocolStarted);
    }
}

void MainWindow::wireDisplays() {
    connect(controls, &ControlsDockWidget::currentRangeChanged, plotWindow, &PlotTab::onCurrentRangeChanged);
    connect(controls, &ControlsDockWidget::voltageRangeChanged, plotWindow, &PlotTab::onVoltageRangeChanged);
    connect(controls, &ControlsDockWidget::currentRangeChanged, compensations,
            &CompensationsDockWidget::onConfigurationChanged);
    connect(controls, &ControlsDockWidget::voltageRangeChanged, compensations,
            &CompensationsDockWidget::onConfigurationChanged);
    connect(controls, &ControlsDockWidget::nominalSamplingRateChanged, acquisitionInfo,
            &AcquisitionInfoDockWidget::onSamplingRateChanged);
    connect(controls, &ControlsDockWidget::filterRatioChanged, acquisitionInfo,
            &AcquisitionInfoDockWidget::onFilterRatioChanged);
    connect(controls, &ControlsDockWidget::upsamplingRatioChanged, acquisitionInfo,
            &AcquisitionInfoDockWidget::onUpsamplingRatioChanged);
    for (AnalysisConsumer* analysis : analysisConsumers) {
        connect(analysis, &AnalysisConsumer::currentRangeEstimated, plotWindow, &PlotTab::onCurrentRangeEstimated);
        connect(analysis, &AnalysisConsumer::voltageRangeEstimated, plotWindow, &PlotTab::onVoltageRangeEstimated);
    }
    for (DataWriterConsumer* writer : writers) {
        connect(protocolDock, &ProtocolDockWidget::markTagTime, writer,
                QOverload<>::of(&DataWriterConsumer::onMarkTagTime));
        connect(protocolDock, &ProtocolDockWidget::saveTagString, writer, &DataWriterConsumer::onSaveTagString);
    }
    for (DataWriterConsumer* writer : writers) {
        connect(compensations, &CompensationsDockWidget::markTagTime, writer,
                QOverload<int>::of(&DataWriterConsumer::onMarkTagTime));
        connect(compensations, &CompensationsDockWidget::saveTagString, writer, &DataWriterConsumer::onSaveTagString);
    }
    connect(membraneTestWidget, &MembraneTestWidget::compensatePipette, compensations,
            &CompensationsDockWidget::onCompensatePipette);
    connect(membraneTestWidget, &MembraneTestWidget::compensateMembrane, compensations,
            &CompensationsDockWidget::onCompensateMembrane);
    connect(apThresholdWidget, &ApThresholdWidget::apThresholdsChanged, apStatisticsWidget,
            &ApStatisticsWidget::onApThresholdsChanged);
}

void MainWindow::wirePlotConsumers(PlotConsumer* consumer) {
    connect(consumer, &PlotConsumer::plotting, protocolDock, &ProtocolDockWidget::onPlotting);
    connect(consumer, &PlotConsumer::nullProtocol, protocolDock, &ProtocolDockWidget::onNullProtocol);
    connect(consumer, &PlotConsumer::plotting, voltageList, &ProtocolList::onPlotting);
    connect(consumer, &PlotConsumer::plotting, currentList, &ProtocolList::onPlotting);
    connect(consumer, &PlotConsumer::plotting, acquisitionInfo, &AcquisitionInfoDockWidget::onPlotting);
    connect(consumer, &PlotConsumer::sweep, protocolDock, &ProtocolDockWidget::sweep);
    connect(consumer, &PlotConsumer::stimulusApplied, protocolDock, &ProtocolDockWidget::stimulusApplied);
    connect(consumer, &PlotConsumer::holdApplied, protocolDock, &ProtocolDockWidget::holdApplied);
}

void MainWindow::wireRecorder() {
    for (DataWriterConsumer* writer : writers) {
        connect(writer, &DataWriterConsumer::newRecordFile, protocolDock, &ProtocolDockWidget::onNewRecordFile);
        connect(writer, &DataWriterConsumer::newRecordFile, labbook, &Labbook::onNewNote);
        connect(writer, &DataWriterConsumer::recordingNote, labbook, &Labbook::onNewNote);
        connect(writer, &DataWriterConsumer::recordFileFailed, protocolDock, &ProtocolDockWidget::onRecordFileFailed);
        connect(writer, &DataWriterConsumer::recording, protocolDock, &ProtocolDockWidget::onRecording);
        connect(writer, &DataWriterConsumer::recording, controls, &ControlsDockWidget::onRecording);
        connect(writer, &DataWriterConsumer::recording, compensations, &CompensationsDockWidget::onRecording);
        connect(writer, &DataWriterConsumer::enableTags, protocolDock, &ProtocolDockWidget::enableTags);
    }
}

void MainWindow::wireAnalysisViews() {
    for (const DockRow& row : analysisDocks) {
        auto* view = static_cast<AnalysisWidget*>(row.dock);
        connect(view, &AnalysisWidget::fitPerformed, labbook, &Labbook::onNewNote);
        connect(view, &AnalysisWidget::estimationPerformed, labbook, &Labbook::onNewNote);
        for (DataWriterConsumer* writer : writers) {
            connect(writer, &DataWriterConsumer::recording, view, &AnalysisWidget::onRecording);
            connect(writer, &DataWriterConsumer::newRecordFile, view, &AnalysisWidget::onNewRecordFile);
        }
    }
}
