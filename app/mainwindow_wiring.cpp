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
#include "devicesession.h"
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
    const DeviceSession& s = *session;
    connect(s.producer.get(), &DeviceDataProducer::bitRateComputed, s.acquisitionInfo,
            &AcquisitionInfoDockWidget::onBitRateComputed);
    connect(s.producer.get(), &DeviceDataProducer::frontEndSaturation, s.acquisitionInfo,
            &AcquisitionInfoDockWidget::onSaturation);
}

// Runs only if the device reports a stuck-multimeter hazard. The return code of
// multimeterStuckHazard is discarded, and hazard starts as false, so an unanswered inquiry leaves
// it false and nothing is connected.
void MainWindow::wireSaturationWatchdog() {
    const DeviceSession& s = *session;
    bool hazard = false;
    (void)commLib()->multimeterStuckHazard(hazard); // unanswered: no hazard, no watchdog
    if (!hazard) {
        return;
    }
    // The count starts again at zero each time the watchdog is wired, so a count from earlier
    // wiring does not carry over into this connection.
    saturationCount = 0;
    // Qt::QueuedConnection posts each saturation report to the window's event loop, so
    // onMultimeterPossibleStuck runs after the emitting call has returned, not inside it. The
    // acquisition info dock's connection to the same signal stays direct.
    connect(s.producer.get(), &DeviceDataProducer::frontEndSaturation, this, &MainWindow::onMultimeterPossibleStuck,
            Qt::QueuedConnection);
}

// Routes the control and compensation docks' requests to the window's handlers, and the producer's
// reports back to the window. The offset requests and the producer's offsetCompensated form the
// round trip that holds and then releases the voltage list.
void MainWindow::wireDeviceReports() {
    const DeviceSession& s = *session;
    connect(s.controls, &ControlsDockWidget::setClampingModality, this, &MainWindow::onSetClampingModality);
    connect(s.controls, &ControlsDockWidget::recordI0, this, &MainWindow::onRecordI0);
    connect(s.noiseReportConsumer, &NoiseReportConsumer::result, s.controls, &ControlsDockWidget::noiseReportResult);
    // The producer can tell the window to re-enable its controls, apart from the offset answer
    // handled below.
    connect(s.producer.get(), &DeviceDataProducer::enableGuiControls, this, &MainWindow::onEnableGuiControls);
    connect(s.compensations, &CompensationsDockWidget::compensateOffset, this, &MainWindow::onCompensateOffset);
    connect(s.compensations, &CompensationsDockWidget::overrideCompensation, this, &MainWindow::onOverrideCompensation);
    connect(s.compensations, &CompensationsDockWidget::offsetInquiry, this, &MainWindow::onOffsetInquiry);
    // The producer's answer reaches onOffsetCompensated for any request. There it acts only while
    // DisablerOffsetCompensation is raised, so answers to onOffsetInquiry, which raises no cause,
    // are dropped.
    connect(s.producer.get(), &DeviceDataProducer::offsetCompensated, this, &MainWindow::onOffsetCompensated);
}

void MainWindow::wireProtocolStarts() {
    const DeviceSession& s = *session;
    // The plot tab is connected before the id exchange below, so on a start it is called before
    // the other list's counter moves on.
    connect(s.voltageList, &ProtocolList::protocolStarted, s.plotWindow.get(), &PlotTab::onProtocolStarted);
    connect(s.currentList, &ProtocolList::protocolStarted, s.plotWindow.get(), &PlotTab::onProtocolStarted);
    // A start on one list moves the other's counter on, so no two runs share an id.
    connect(s.voltageList, &ProtocolList::protocolStarted, s.currentList, &ProtocolList::increaseProtocolId);
    connect(s.currentList, &ProtocolList::protocolStarted, s.voltageList, &ProtocolList::increaseProtocolId);
    // The current hold widget's controlActivated (in wireHoldWidgets) reaches the same slot, so a
    // current reaches onCurrentApplied from either a list or the hold widget.
    connect(s.currentList, &ProtocolList::currentApplied, this, &MainWindow::onCurrentApplied);
}

// Sets every hold tuner to zero on the device, one call per channel. Voltage hold tuners are
// indexed up to currentChannelsNum and current hold tuners up to voltageChannelsNum. Example: with
// 2 current channels and a voltage hold widget, setVoltageHoldTuner is called for channels 0 and
// 1.
void MainWindow::zeroHoldTuners() {
    const DeviceSession& s = *session;
    // Builds a zero measurement with no unit prefix in the given unit, "V" for voltage and "A" for
    // current.
    const auto zero = [](const char* unit) { return dvkCommLib::Measurement{0.0, dvkCommLib::UnitPfxNone, unit}; };
    dvkCommLib::ErrorCodes_t refusal = dvkCommLib::Success;
    // Only the kinds that have a hold widget are zeroed; a null widget skips its whole loop.
    if (s.voltageHoldWidget != nullptr) {
        for (unsigned int i = 0; i < s.currentChannelsNum; i++) {
            // The running result is passed in along with the new code. The tuner call is still
            // made for every channel after a refusal, because its argument is evaluated before
            // firstRefusal is called.
            refusal = dvkCommLib::firstRefusal(
                {refusal, commLib()->setVoltageHoldTuner(static_cast<unsigned short>(i), zero("V"))});
        }
    }
    if (s.currentHoldWidget != nullptr) {
        for (unsigned int i = 0; i < s.voltageChannelsNum; i++) {
            refusal = dvkCommLib::firstRefusal(
                {refusal, commLib()->setCurrentHoldTuner(static_cast<unsigned short>(i), zero("A"))});
        }
    }
    // A hold the device kept from before would be applied to the cell unseen.
    reportRefusalLater(refusal);
}

// For each hold widget that exists, links value edits to its protocol list as a holding delta and
// range requests to the controls dock. Ranges chosen or applied by the list go back to the widget.
// The current widget also reports activation to the window.
void MainWindow::wireHoldWidgets() {
    const DeviceSession& s = *session;
    if (s.voltageHoldWidget != nullptr) {
        connect(s.voltageHoldWidget, &HoldingControlWidget::valueChanged, s.voltageList,
                &ProtocolList::onHoldingDeltaChanged);
        connect(s.voltageHoldWidget, &HoldingControlWidget::valueApplied, this, &MainWindow::onVoltageHoldApplied);
        connect(s.voltageHoldWidget, &HoldingControlWidget::requestRange, s.controls,
                &ControlsDockWidget::onRequestVoltageRange);
        connect(s.voltageList, &ProtocolList::requestVoltageRange, s.voltageHoldWidget,
                &HoldingControlWidget::onRangeSelect);
        connect(s.voltageList, &ProtocolList::protocolAppliedRange, s.voltageHoldWidget,
                &HoldingControlWidget::onProtocolAppliedRange);
    }
    if (s.currentHoldWidget != nullptr) {
        connect(s.currentHoldWidget, &HoldingControlWidget::valueChanged, s.currentList,
                &ProtocolList::onHoldingDeltaChanged);
        connect(s.currentHoldWidget, &HoldingControlWidget::valueApplied, this, &MainWindow::onCurrentHoldApplied);
        connect(s.currentHoldWidget, &HoldingControlWidget::controlActivated, this, &MainWindow::onCurrentApplied);
        connect(s.currentHoldWidget, &HoldingControlWidget::requestRange, s.controls,
                &ControlsDockWidget::onRequestCurrentRange);
        connect(s.currentList, &ProtocolList::requestCurrentRange, s.currentHoldWidget,
                &HoldingControlWidget::onRangeSelect);
        connect(s.currentList, &ProtocolList::protocolAppliedRange, s.currentHoldWidget,
                &HoldingControlWidget::onProtocolAppliedRange);
    }
}

// The connections are grouped by signal, each group connecting the voltage list before the current
// list. For every signal the two lists share, Qt therefore calls the voltage list's receiver
// first.
void MainWindow::wireProtocolListsToControls() {
    const DeviceSession& s = *session;
    ProtocolList* const lists[] = {s.voltageList, s.currentList};
    for (ProtocolList* list : lists) {
        connect(list, &ProtocolList::requestCurrentRange, s.controls, &ControlsDockWidget::onRequestCurrentRange);
    }
    for (ProtocolList* list : lists) {
        connect(list, &ProtocolList::requestVoltageRange, s.controls, &ControlsDockWidget::onRequestVoltageRange);
    }
    for (ProtocolList* list : lists) {
        connect(list, &ProtocolList::requestSamplingRate, s.controls, &ControlsDockWidget::onRequestSamplingRate);
    }
    // Any change of the controls invalidates the last run for "save last".
    for (ProtocolList* list : lists) {
        // Each of these four controls signals reaches both lists' onControlsChanged. The two range
        // signals also reach, in wireDisplays, the plot tab and the compensations dock.
        connect(s.controls, &ControlsDockWidget::samplingRateChanged, list, &ProtocolList::onControlsChanged);
    }
    for (ProtocolList* list : lists) {
        connect(s.controls, &ControlsDockWidget::upsamplingRatioChanged, list, &ProtocolList::onControlsChanged);
    }
    for (ProtocolList* list : lists) {
        connect(s.controls, &ControlsDockWidget::currentRangeChanged, list, &ProtocolList::onControlsChanged);
    }
    for (ProtocolList* list : lists) {
        connect(s.controls, &ControlsDockWidget::voltageRangeChanged, list, &ProtocolList::onControlsChanged);
    }
}

// Gives every consumer the protocol starts from both lists and the sampling-rate and range
// changes. The writers also receive save requests through their onProtocolStarted entry.
void MainWindow::wireControlsToConsumers() {
    const DeviceSession& s = *session;
    // Connections are made consumer by consumer, so for each signal the consumers are called in
    // the order s.consumers holds them.
    for (DeviceDataConsumer* consumer : s.consumers) {
        connect(s.voltageList, &ProtocolList::protocolStarted, consumer, &DeviceDataConsumer::onProtocolStarted);
        connect(s.currentList, &ProtocolList::protocolStarted, consumer, &DeviceDataConsumer::onProtocolStarted);
        connect(s.controls, &ControlsDockWidget::samplingRateChanged, consumer,
                &DeviceDataConsumer::onSamplingRateChanged);
        connect(s.controls, &ControlsDockWidget::currentRangeChanged, consumer,
                &DeviceDataConsumer::onCurrentRangeChanged);
        connect(s.controls, &ControlsDockWidget::voltageRangeChanged, consumer,
                &DeviceDataConsumer::onVoltageRangeChanged);
    }
    // A saved last run is recorded from the producer's rings.
    for (DataWriterConsumer* writer : s.writers) {
        // Both protocolStarted and protocolSaveRequest end in onProtocolStarted, so a writer takes
        // the same entry point for a save as for a run.
        connect(s.voltageList, &ProtocolList::protocolSaveRequest, writer, &DataWriterConsumer::onProtocolStarted);
        connect(s.currentList, &ProtocolList::protocolSaveRequest, writer, &DataWriterConsumer::onProtocolStarted);
    }
}

// Fans controls changes out to the plot tab, the compensations dock and the acquisition info dock.
// It also links the analysis estimates to the plot, the tag requests to the writers, and the
// membrane and action-potential widgets to their receivers.
void MainWindow::wireDisplays() {
    const DeviceSession& s = *session;
    connect(s.controls, &ControlsDockWidget::currentRangeChanged, s.plotWindow.get(), &PlotTab::onCurrentRangeChanged);
    connect(s.controls, &ControlsDockWidget::voltageRangeChanged, s.plotWindow.get(), &PlotTab::onVoltageRangeChanged);
    // Both range signals reach the same onConfigurationChanged.
    connect(s.controls, &ControlsDockWidget::currentRangeChanged, s.compensations,
            &CompensationsDockWidget::onConfigurationChanged);
    connect(s.controls, &ControlsDockWidget::voltageRangeChanged, s.compensations,
            &CompensationsDockWidget::onConfigurationChanged);
    connect(s.controls, &ControlsDockWidget::nominalSamplingRateChanged, s.acquisitionInfo,
            &AcquisitionInfoDockWidget::onSamplingRateChanged);
    connect(s.controls, &ControlsDockWidget::filterRatioChanged, s.acquisitionInfo,
            &AcquisitionInfoDockWidget::onFilterRatioChanged);
    connect(s.controls, &ControlsDockWidget::upsamplingRatioChanged, s.acquisitionInfo,
            &AcquisitionInfoDockWidget::onUpsamplingRatioChanged);
    for (AnalysisConsumer* analysis : s.analysisConsumers) {
        connect(analysis, &AnalysisConsumer::currentRangeEstimated, s.plotWindow.get(),
                &PlotTab::onCurrentRangeEstimated);
        connect(analysis, &AnalysisConsumer::voltageRangeEstimated, s.plotWindow.get(),
                &PlotTab::onVoltageRangeEstimated);
    }
    for (DataWriterConsumer* writer : s.writers) {
        // onMarkTagTime has overloads, and a pointer to it needs the choice spelled out.
        // QOverload<> picks the no-argument one for the protocol dock, and QOverload<int> below
        // picks the int one for the compensations dock.
        connect(s.protocolDock, &ProtocolDockWidget::markTagTime, writer,
                QOverload<>::of(&DataWriterConsumer::onMarkTagTime));
        connect(s.protocolDock, &ProtocolDockWidget::saveTagString, writer, &DataWriterConsumer::onSaveTagString);
    }
    for (DataWriterConsumer* writer : s.writers) {
        connect(s.compensations, &CompensationsDockWidget::markTagTime, writer,
                QOverload<int>::of(&DataWriterConsumer::onMarkTagTime));
        connect(s.compensations, &CompensationsDockWidget::saveTagString, writer, &DataWriterConsumer::onSaveTagString);
    }
    connect(s.membraneTestWidget, &MembraneTestWidget::compensatePipette, s.compensations,
            &CompensationsDockWidget::onCompensatePipette);
    connect(s.membraneTestWidget, &MembraneTestWidget::compensateMembrane, s.compensations,
            &CompensationsDockWidget::onCompensateMembrane);
    connect(s.apThresholdWidget, &ApThresholdWidget::apThresholdsChanged, s.apStatisticsWidget,
            &ApStatisticsWidget::onApThresholdsChanged);
}

// Wires one plot consumer given by the caller, and needs a live session. Its plotting report goes,
// in connection order, to the protocol dock, the voltage list, the current list and the
// acquisition info dock.
void MainWindow::wirePlotConsumers(PlotConsumer* consumer) {
    const DeviceSession& s = *session;
    connect(consumer, &PlotConsumer::plotting, s.protocolDock, &ProtocolDockWidget::onPlotting);
    connect(consumer, &PlotConsumer::nullProtocol, s.protocolDock, &ProtocolDockWidget::onNullProtocol);
    connect(consumer, &PlotConsumer::plotting, s.voltageList, &ProtocolList::onPlotting);
    connect(consumer, &PlotConsumer::plotting, s.currentList, &ProtocolList::onPlotting);
    connect(consumer, &PlotConsumer::plotting, s.acquisitionInfo, &AcquisitionInfoDockWidget::onPlotting);
    connect(consumer, &PlotConsumer::sweep, s.protocolDock, &ProtocolDockWidget::sweep);
    connect(consumer, &PlotConsumer::stimulusApplied, s.protocolDock, &ProtocolDockWidget::stimulusApplied);
    connect(consumer, &PlotConsumer::holdApplied, s.protocolDock, &ProtocolDockWidget::holdApplied);
}

// Sends each writer's file and recording reports to the protocol dock, the labbook, the controls
// and the compensations dock. A new record file reaches the protocol dock before it becomes a
// labbook note.
void MainWindow::wireRecorder() {
    const DeviceSession& s = *session;
    for (DataWriterConsumer* writer : s.writers) {
        connect(writer, &DataWriterConsumer::newRecordFile, s.protocolDock, &ProtocolDockWidget::onNewRecordFile);
        connect(writer, &DataWriterConsumer::recordFilePath, s.protocolDock, &ProtocolDockWidget::onRecordFilePath);
        connect(writer, &DataWriterConsumer::newRecordFile, s.labbook, &Labbook::onNewNote);
        connect(writer, &DataWriterConsumer::recordingNote, s.labbook, &Labbook::onNewNote);
        connect(writer, &DataWriterConsumer::recordFileFailed, s.protocolDock, &ProtocolDockWidget::onRecordFileFailed);
        // The recording state goes to three docks in this order: protocol, controls,
        // compensations.
        connect(writer, &DataWriterConsumer::recording, s.protocolDock, &ProtocolDockWidget::onRecording);
        connect(writer, &DataWriterConsumer::recording, s.controls, &ControlsDockWidget::onRecording);
        connect(writer, &DataWriterConsumer::recording, s.compensations, &CompensationsDockWidget::onRecording);
        connect(writer, &DataWriterConsumer::enableTags, s.protocolDock, &ProtocolDockWidget::enableTags);
    }
}

// Connects each analysis view's fit and estimation results to the labbook, and each writer's
// recording reports to every view.
void MainWindow::wireAnalysisViews() {
    const DeviceSession& s = *session;
    for (const DockRow& row : s.analysisDocks) {
        // static_cast does no runtime check, so every row in analysisDocks must hold an
        // AnalysisWidget as its dock.
        auto* view = static_cast<AnalysisWidget*>(row.dock);
        connect(view, &AnalysisWidget::fitPerformed, s.labbook, &Labbook::onNewNote);
        connect(view, &AnalysisWidget::estimationPerformed, s.labbook, &Labbook::onNewNote);
        // Every view is connected to every writer. With two writers, each view receives two
        // recording connections and two newRecordFile connections.
        for (DataWriterConsumer* writer : s.writers) {
            connect(writer, &DataWriterConsumer::recording, view, &AnalysisWidget::onRecording);
            connect(writer, &DataWriterConsumer::newRecordFile, view, &AnalysisWidget::onNewRecordFile);
        }
    }
}
