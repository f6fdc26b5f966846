// The objects that exist while a device is connected, built in order at connection.
#include "mainwindow.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <algorithm>

#include "abfdatawriterconsumer.h"
#include "acquisitioninfodockwidget.h"
#include "analysisviewlinks.h"
#include "apstatisticsconsumer.h"
#include "apstatisticswidget.h"
#include "apthresholdconsumer.h"
#include "apthresholdwidget.h"
#include "compensationsdockwidget.h"
#include "controlsdockwidget.h"
#include "devicedataproducer.h"
#include "episodicplotconsumer.h"
#include "errormanager.h"
#include "gapfreeplotconsumer.h"
#include "histogramconsumer.h"
#include "histogramwidget.h"
#include "holdingcontroldockwidget.h"
#include "holdingcontrolwidget.h"
#include "ivgraphconsumer.h"
#include "ivgraphwidget.h"
#include "labbook.h"
#include "membranetestassessment.h"
#include "membranetestconsumer.h"
#include "membranetestwidget.h"
#include "noisereportconsumer.h"
#include "noisereportwidget.h"
#include "plottab.h"
#include "protocoldockwidget.h"
#include "protocollists.h"
#include "protocolssettingsdialog.h"
#include "resistanceestimationconsumer.h"
#include "resistanceestimationwidget.h"
#include "spectrumconsumer.h"
#include "spectrumwidget.h"
#include "timersdockwidget.h"
#include "warningbox.h"

namespace {
constexpr int SaturationWindowMs = 3500;
} // namespace

void MainWindow::createGuiControls() {
    applyConnectedStyle();
    readChannelCounts();
    createProducer();
    createRecorder();
    createPlotConsumers();
    createAnalyses();
    readClampingModalities();
    selectVoltageClampFrontEnd();
    readOptionLists();
    createHoldDock();
    createAcquisitionInfoDock();
    wireSaturationWatchdog();
    createTimersDock();
    createCompensationsDock();
    createControlsDock();
    createLabbookDock();
    createProtocolDock();
    addAnalysisViews();
    createPlotWindow();
    keepDefaultLayout();
    wireDeviceReports();
    wireProtocolStarts();
    wireHoldWidgets();
    wireProtocolListsToControls();
    wireControlsToConsumers();
    wireDisplays();
    pushFirstConsumerValues();
    startPlotConsumers();
    pushFirstDisplayValues();
    wireRecorder();
    wireAnalysisViews();
    addViewActions();
    enableDeviceActions();
    restoreUISettings();
    createShortCuts();
    onResetChip();
    // Last, once every receiver exists, so no report of the producer is lost.
    startProducer();
}

void MainWindow::applyConnectedStyle() {
    setStyleSheet(QStringLiteral("QSplitter::handle{image: url(:/imgs/splitter handle.png)}"));
    disablerCauses = {};
}

void MainWindow::readChannelCounts() {
    currentChannelsNum = 0;
    voltageChannelsNum = 0;
    // A connected device always answers; the counts stay 0 otherwise.
    (void)commLib()->getChannelsNumber(currentChannelsNum, voltageChannelsNum);
    controlDocks.clear();
    analysisDocks.clear();
}

void MainWindow::createProducer() {
    producer = new DeviceDataProducer(commLib(), nullptr);
    consumers.clear();
    plotConsumers.clear();
    writers.clear();
    analysisConsumers.clear();
}

void MainWindow::createRecorder() {
    recorder = new AbfDataWriterConsumer(producer, currentChannelsNum, voltageChannelsNum);
    recorder->setWarningSink([this](const QString& text) { showWarningBox(this, text); });
    consumers.append(recorder);
    writers.append(recorder);
}

void MainWindow::createPlotConsumers() {
    gapFreePlotConsumer = new GapFreePlotConsumer(producer, currentChannelsNum, voltageChannelsNum);
    episodicPlotConsumer = new EpisodicPlotConsumer(producer, currentChannelsNum, voltageChannelsNum);
    consumers << gapFreePlotConsumer << episodicPlotConsumer;
    plotConsumers << gapFreePlotConsumer << episodicPlotConsumer;
}

template <class Consumer, class View>
void MainWindow::createAnalysis(Consumer*& consumer, View*& view, View* newView, DockSpecs::AnalysisView_t row) {
    consumer = new Consumer(producer, currentChannelsNum, voltageChannelsNum);
    consumers.append(consumer);
    analysisConsumers.append(consumer);
    view = newView;
    view->setObjectName(QString::fromLatin1(DockSpecs::AnalysisViews[row].name));
    linkView(view, consumer);
    view->hide();
}

void MainWindow::createAnalyses() {
    using namespace DockSpecs;
    auto* noiseView = new NoiseReportWidget(this);
    noiseView->init(static_cast<int>(voltageChannelsNum), static_cast<int>(currentChannelsNum));
    createAnalysis(noiseReportConsumer, noiseReportWidget, noiseView, NoiseReportView);
    createAnalysis(histogramConsumer, histogramWidget, new HistogramWidget(currentChannelsNum, this), HistogramView);
    createAnalysis(spectrumConsumer, spectrumWidget, new SpectrumWidget(currentChannelsNum, this), SpectrumView);
    createAnalysis(resistanceEstimationConsumer, resistanceEstimationWidget,
                   new ResistanceEstimationWidget(currentChannelsNum, this), ResistanceEstimationView);
    createAnalysis(membraneTestConsumer, membraneTestWidget, new MembraneTestWidget(currentChannelsNum, this),
                   MembraneTestView);
    createAnalysis(ivGraphConsumer, ivGraphWidget, new IvGraphWidget(currentChannelsNum, this), IvGraphView);
    createAnalysis(apThresholdConsumer, apThresholdWidget, new ApThresholdWidget(currentChannelsNum, this),
                   ApThresholdView);
    createAnalysis(apStatisticsConsumer, apStatisticsWidget, new ApStatisticsWidget(currentChannelsNum, this),
                   ApStatisticsView);
}

void MainWindow::readClampingModalities() {
    std::vector<unsigned short> modalities;
    (void)commLib()->getClampingModalities(modalities); // unanswered: empty, read as voltage clamp
    firstClampingModality = modalities.empty() ? 0 : modalities.front();
}

void MainWindow::selectVoltageClampFrontEnd() {
    voltageSources = dvkCommLib::ChannelSources_t();
    currentSources = dvkCommLib::ChannelSources_t();
    // Unanswered, the records keep "no source" (0xFFFF), which the library refuses below.
    (void)commLib()->getAvailableChannelsSources(voltageSources, currentSources);
    dvkCommLib::CommLib* library = commLib();
    reportRefusalLater(dvkCommLib::firstRefusal(
        {library->setChannelsSources(static_cast<short>(voltageSources.VoltageFromVoltageClamp),
                                     static_cast<short>(currentSources.CurrentFromVoltageClamp)),
         library->turnCurrentReaderOn(true), library->turnVoltageStimulusOn(true),
         library->turnCurrentStimulusOn(false), library->turnVoltageReaderOn(false)}));
}

void MainWindow::readOptionLists() {
    options.readFrom(*commLib());
    savedVoltageHoldActivation = false;
}

void MainWindow::createHoldDock() {
    holdDock = nullptr;
    voltageHoldWidget = nullptr;
    currentHoldWidget = nullptr;
    dvkCommLib::CommLib* library = commLib();
    const bool voltageTuner = library->hasVoltageHoldTuner() == dvkCommLib::Success;
    const bool currentTuner = library->hasCurrentHoldTuner() == dvkCommLib::Success;
    if (!voltageTuner && !currentTuner) {
        return;
    }
    std::vector<unsigned short> modalities;
    (void)library->getClampingModalities(modalities); // unanswered: empty, no tuner is offered
    const auto offers = [&modalities](unsigned short mode) {
        return std::find(modalities.begin(), modalities.end(), mode) != modalities.end();
    };
    holdDock = new HoldingControlDockWidget(QStringLiteral("V-Hold tuner"), this);
    addDockRow(controlDocks, holdDock, DockSpecs::Hold);
    if (voltageTuner && offers(0)) {
        voltageHoldWidget = holdDock->getVoltageControl();
        for (unsigned int i = 0; i < options.vcVoltageRanges.size(); i++) {
            // An index below the range count: the device answers it.
            dvkCommLib::RangedMeasurement_t range;
            (void)library->getVoltageProtocolRange(i, range);
            voltageHoldWidget->addRange(range);
        }
        holdDock->show();
    }
    if (currentTuner && offers(2)) {
        currentHoldWidget = holdDock->getCurrentControl();
        for (unsigned int i = 0; i < options.ccCurrentRanges.size(); i++) {
            dvkCommLib::RangedMeasurement_t range;
            (void)library->getCurrentProtocolRange(i, range);
            currentHoldWidget->addRange(range);
        }
        holdDock->show();
    }
}

void MainWindow::createAcquisitionInfoDock() {
    acquisitionInfo = new AcquisitionInfoDockWidget(commLib());
    addControlDock(acquisitionInfo, DockSpecs::AcquisitionInfo);
    wireProducerToAcquisitionInfo();
}

void MainWindow::createSaturationWatchdog() {
    saturationWatchdog = new QTimer(this);
    saturationWatchdog->setObjectName(QStringLiteral("saturationWatchdog"));
    saturationWatchdog->setSingleShot(true);
    saturationWatchdog->setInterval(SaturationWindowMs);
    connect(saturationWatchdog, &QTimer::timeout, this, &MainWindow::onSaturationWindowElapsed);
}

void MainWindow::createTimersDock() {
    timers = new TimersDockWidget;
    addControlDock(timers, DockSpecs::Timers);
}

void MainWindow::createCompensationsDock() {
    compensations = new CompensationsDockWidget(commLib());
    addControlDock(compensations, DockSpecs::Compensations);
    // The membrane test asks the dock, when a result arrives, which compensations are on.
    QPointer<CompensationsDockWidget> dock = compensations;
    membraneTestWidget->setCompensationQuery([dock](int channel) {
        if (dock.isNull()) {
            return CompensationAnswers{false, false, false, false, false};
        }
        return CompensationAnswers{dock->isPipetteCompensated(channel), dock->isMembraneCompensated(channel),
                                   dock->isResistanceCompensated(channel), dock->isResistanceCorrected(channel),
                                   dock->isResistancePredicted(channel)};
    });
    compensations->onSetClampingModality(firstClampingModality);
}

void MainWindow::createControlsDock() {
    controls = new ControlsDockWidget(commLib());
    membraneTestWidget->setControlsStatus(controls->getControlsStatus());
    addControlDock(controls, DockSpecs::Controls);
}

void MainWindow::createLabbookDock() {
    labbook = new Labbook;
    addControlDock(labbook, DockSpecs::Labbook);
}

void MainWindow::createProtocolDock() {
    protocolDock = new ProtocolDockWidget(commLib(), firstClampingModality, this);
    voltageList = protocolDock->getVoltageProtocolList();
    currentList = protocolDock->getCurrentProtocolList();
    addControlDock(protocolDock, DockSpecs::Protocol);
    // Voltage clamp first: the recorder names its files from the voltage list's settings.
    recorder->setSettingsSource(
        [dialog = voltageList->getProtocolsSettingsDialog()] { return dialog->recordingSettings(); });
    connect(producer, &DeviceDataProducer::protocolEnded, protocolDock, &ProtocolDockWidget::onProtocolEnded);
}

void MainWindow::addAnalysisViews() {
    AnalysisWidget* const views[DockSpecs::AnalysisViewsNum] = {
        noiseReportWidget, histogramWidget, spectrumWidget, resistanceEstimationWidget,
        membraneTestWidget, ivGraphWidget, apThresholdWidget, apStatisticsWidget};
    for (int row = 0; row < DockSpecs::AnalysisViewsNum; row++) {
        AnalysisWidget* view = views[row];
        const DockSpec& spec = DockSpecs::AnalysisViews[static_cast<size_t>(row)];
        addDockRow(analysisDocks, view, spec);
        view->setFloating(spec.floating);
    }
    tabifyDockedViews();
    cascadeFloatingViews();
}

void MainWindow::createPlotWindow() {
    plotWindow = new PlotTab(commLib(), gapFreePlotConsumer, episodicPlotConsumer);
    setCentralWidget(plotWindow);
    centralWidget()->setMinimumSize(400, 300);
    plotWindow->onSetClampingModality(firstClampingModality);
}

void MainWindow::keepDefaultLayout() {
    fullPlotsLayoutMade = false;
    defaultGeometry = saveGeometry();
    defaultState = saveState();
}

void MainWindow::pushFirstConsumerValues() {
    for (DeviceDataConsumer* consumer : consumers) {
        if (!options.realSamplingRates.empty()) {
            consumer->onSamplingRateChanged(options.realSamplingRates.front());
        }
        if (!options.vcCurrentRanges.empty()) {
            consumer->onCurrentRangeChanged(options.vcCurrentRanges.front());
        }
        if (!options.vcVoltageRanges.empty()) {
            consumer->onVoltageRangeChanged(options.vcVoltageRanges.front());
        }
    }
}

void MainWindow::startPlotConsumers() {
    for (PlotConsumer* consumer : plotConsumers) {
        consumer->onDurationChanged({2.0, dvkCommLib::UnitPfxNone, "s"});
        consumer->forceAxisUpdate();
        wirePlotConsumers(consumer);
    }
}

void MainWindow::pushFirstDisplayValues() {
    if (!options.samplingRates.empty()) {
        acquisitionInfo->onSamplingRateChanged(options.samplingRates.front());
    }
    if (!options.filterRatios.empty()) {
        acquisitionInfo->onFilterRatioChanged(options.filterRatios.front().value);
    }
    if (!options.upsamplingRatios.empty()) {
        acquisitionInfo->onUpsamplingRatioChanged(options.upsamplingRatios.front().value);
    }
    plotWindow->setDuration(2.0);
    if (!options.vcCurrentRanges.empty()) {
        plotWindow->onCurrentRangeChanged(options.vcCurrentRanges.front());
    }
    if (!options.vcVoltageRanges.empty()) {
        plotWindow->onVoltageRangeChanged(options.vcVoltageRanges.front());
    }
}

void MainWindow::enableDeviceActions() {
    lsbNoiseAction->setEnabled(true);
    resetMenu->setEnabled(true);
    // The library's own decoding setting: 0 whenever a device is connected.
    (void)commLib()->turnOnLsbNoise(lsbNoiseAction->isChecked());
}

void MainWindow::startProducer() {
    producer->start(QThread::InheritPriority);
}

void MainWindow::addControlDock(QDockWidget* dock, const DockSpec& spec) {
    addDockRow(controlDocks, dock, spec);
    // The window may already be shown: a dock added to it then needs showing itself.
    dock->show();
}

void MainWindow::addDockRow(QVector<DockRow>& table, QDockWidget* dock, const DockSpec& spec) {
    dock->setObjectName(QString::fromLatin1(spec.name));
    addDockWidget(spec.area, dock);
    table.append({dock, spec});
}
