// The objects that exist while a device is connected, built in order at connection.
#include "mainwindow.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>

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
#include "devicesession.h"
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

// The session's control-dock table takes ownership of the dock. The spec's name becomes the object
// name, which the layout code uses to key the dock's stored geometry and the window state. The
// dock then joins the window in the spec's area.
template <class Dock>
Dock* MainWindow::takeControlDock(std::unique_ptr<Dock> dock, const DockSpec& spec) {
    Dock* taken = session->controlDocks.append(std::move(dock), spec);
    taken->setObjectName(QString::fromLatin1(spec.name));
    addDockWidget(spec.area, taken);
    return taken;
}

// Same as takeControlDock, and also shows the dock.
template <class Dock>
Dock* MainWindow::addControlDock(std::unique_ptr<Dock> dock, const DockSpec& spec) {
    Dock* added = takeControlDock(std::move(dock), spec);
    // The window may already be shown: a dock added to it then needs showing itself.
    added->show();
    return added;
}

void MainWindow::createGuiControls() {
    // Every step below writes into this new session, so it comes first.
    session = std::make_unique<DeviceSession>();
    applyConnectedStyle();
    readChannelCounts();
    // The producer comes before the recorder, plots and analyses, which each take its pointer.
    createProducer();
    createRecorder();
    createPlotConsumers();
    createAnalyses();
    // The first clamping modality is read here because the compensations dock, the protocol dock
    // and the plot window are all set up with it.
    readClampingModalities();
    selectVoltageClampFrontEnd();
    // The option lists must be read before the hold dock, which takes its range counts from them,
    // and before the first values are pushed.
    readOptionLists();
    createHoldDock();
    // Before the protocol dock applies its first protocol: from then on the device streams,
    // and nothing drains it until the producer starts, last.
    zeroHoldTuners();
    createAcquisitionInfoDock();
    wireSaturationWatchdog();
    createTimersDock();
    // The compensations and controls docks both reach the membrane test widget, which
    // createAnalyses built above.
    createCompensationsDock();
    createControlsDock();
    createLabbookDock();
    createProtocolDock();
    addAnalysisViews();
    createPlotWindow();
    // Measured once every dock is in place, since fitLayoutToScreen chooses its arrangement from
    // these sizes.
    session->builtSizes = measureLayout();
    fitLayoutToScreen();
    // Taken after fitting, so the default view and the full-plots toggle return to the fitted
    // arrangement.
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
    // Only starts a short timer; the stored arrangement is applied once it fires.
    restoreUISettings();
    createShortCuts();
    // Once every receiver exists, so no report of the producer is lost.
    startProducer();
    // After the producer, which drains what the device sends: the protocol applied above
    // already streams, and at the fastest rates the reset's acknowledgement would otherwise
    // wait behind a full receive ring until its retries ran out.
    onResetChip();
}

void MainWindow::applyConnectedStyle() {
    setStyleSheet(QStringLiteral("QSplitter::handle{image: url(:/imgs/splitter handle.png)}"));
    // An empty brace list clears every disabling cause, so each dock starts enabled.
    disablerCauses = {};
}

void MainWindow::readChannelCounts() {
    // A connected device always answers; the counts stay 0 otherwise.
    (void)commLib()->getChannelsNumber(session->currentChannelsNum, session->voltageChannelsNum);
}

void MainWindow::createProducer() {
    // No parent is given: the session's pointer alone owns the producer.
    session->producer = std::make_unique<DeviceDataProducer>(commLib(), nullptr);
}

// The recorder is owned by the consumers table and also listed among the writers. The sinks let it
// raise warning and retry boxes over this window.
void MainWindow::createRecorder() {
    DeviceSession& s = *session;
    s.recorder = s.consumers.append(
        std::make_unique<AbfDataWriterConsumer>(s.producer.get(), s.currentChannelsNum, s.voltageChannelsNum));
    s.recorder->setWarningSink([this](const QString& text) { showWarningBox(this, text); });
    s.recorder->setRetrySink([this](const QString& text, const std::function<void()>& tryAgain) {
        showRetryBox(this, text, tryAgain);
    });
    s.writers.append(s.recorder);
}

void MainWindow::createPlotConsumers() {
    DeviceSession& s = *session;
    s.gapFreePlotConsumer = s.consumers.append(
        std::make_unique<GapFreePlotConsumer>(s.producer.get(), s.currentChannelsNum, s.voltageChannelsNum));
    s.episodicPlotConsumer = s.consumers.append(
        std::make_unique<EpisodicPlotConsumer>(s.producer.get(), s.currentChannelsNum, s.voltageChannelsNum));
    // Listed together so startPlotConsumers sets up both.
    s.plotConsumers << s.gapFreePlotConsumer << s.episodicPlotConsumer;
}

// Fills both out-parameters. The consumers table owns the consumer and the analysis-dock table
// owns the view. The two are linked at once, and the view stays hidden until the user asks for it.
template <class Consumer, class View>
void MainWindow::createAnalysis(Consumer*& consumer, View*& view, std::unique_ptr<View> newView,
                                DockSpecs::AnalysisView_t row) {
    DeviceSession& s = *session;
    consumer =
        s.consumers.append(std::make_unique<Consumer>(s.producer.get(), s.currentChannelsNum, s.voltageChannelsNum));
    s.analysisConsumers.append(consumer);
    // The view joins its table now; it goes onto the window with the other views, later.
    view = s.analysisDocks.append(std::move(newView), DockSpecs::AnalysisViews[row]);
    view->setObjectName(QString::fromLatin1(DockSpecs::AnalysisViews[row].name));
    linkView(view, consumer);
    view->hide();
}

void MainWindow::createAnalyses() {
    using namespace DockSpecs;
    DeviceSession& s = *session;
    const unsigned int channels = s.currentChannelsNum;
    auto noiseView = std::make_unique<NoiseReportWidget>(this);
    // Only the noise report also needs the voltage channel count, so it is set up before being
    // handed over.
    noiseView->init(static_cast<int>(s.voltageChannelsNum), static_cast<int>(channels));
    createAnalysis(s.noiseReportConsumer, s.noiseReportWidget, std::move(noiseView), NoiseReportView);
    createAnalysis(s.histogramConsumer, s.histogramWidget, std::make_unique<HistogramWidget>(channels, this),
                   HistogramView);
    createAnalysis(s.spectrumConsumer, s.spectrumWidget, std::make_unique<SpectrumWidget>(channels, this),
                   SpectrumView);
    createAnalysis(s.resistanceEstimationConsumer, s.resistanceEstimationWidget,
                   std::make_unique<ResistanceEstimationWidget>(channels, this), ResistanceEstimationView);
    createAnalysis(s.membraneTestConsumer, s.membraneTestWidget, std::make_unique<MembraneTestWidget>(channels, this),
                   MembraneTestView);
    createAnalysis(s.ivGraphConsumer, s.ivGraphWidget, std::make_unique<IvGraphWidget>(channels, this), IvGraphView);
    createAnalysis(s.apThresholdConsumer, s.apThresholdWidget, std::make_unique<ApThresholdWidget>(channels, this),
                   ApThresholdView);
    createAnalysis(s.apStatisticsConsumer, s.apStatisticsWidget, std::make_unique<ApStatisticsWidget>(channels, this),
                   ApStatisticsView);
}

void MainWindow::readClampingModalities() {
    std::vector<unsigned short> modalities;
    (void)commLib()->getClampingModalities(modalities); // unanswered: empty, read as voltage clamp
    // With no answer the list is empty, and 0 stands for voltage clamp.
    session->firstClampingModality = modalities.empty() ? 0 : modalities.front();
}

void MainWindow::selectVoltageClampFrontEnd() {
    DeviceSession& s = *session;
    // Unanswered, the records keep "no source" (0xFFFF), which the library refuses below.
    (void)commLib()->getAvailableChannelsSources(s.voltageSources, s.currentSources);
    dvkCommLib::CommLib* library = commLib();
    // In a braced list the calls run left to right: the sources are set first, then the current
    // reader and voltage stimulus on, then the current stimulus and voltage reader off. Only the
    // first refusal among the five is reported.
    reportRefusalLater(dvkCommLib::firstRefusal(
        {library->setChannelsSources(static_cast<short>(s.voltageSources.VoltageFromVoltageClamp),
                                     static_cast<short>(s.currentSources.CurrentFromVoltageClamp)),
         library->turnCurrentReaderOn(true), library->turnVoltageStimulusOn(true),
         library->turnCurrentStimulusOn(false), library->turnVoltageReaderOn(false)}));
}

void MainWindow::readOptionLists() {
    session->options.readFrom(*commLib());
}

// With neither tuner, no hold dock exists and the session's holdDock stays unset.
void MainWindow::createHoldDock() {
    DeviceSession& s = *session;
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
    // Shown below, once it has a tuner to show.
    auto holdDock = std::make_unique<HoldingControlDockWidget>(QStringLiteral("V-Hold tuner"), this);
    s.holdDock = takeControlDock(std::move(holdDock), DockSpecs::Hold);
    // A tuner is offered only if the device lists the matching modality: 0 for the voltage tuner,
    // 2 for the current tuner. Each gets one range per entry of the matching option list.
    if (voltageTuner && offers(0)) {
        s.voltageHoldWidget = s.holdDock->getVoltageControl();
        for (unsigned int i = 0; i < s.options.vcVoltageRanges.size(); i++) {
            // An index below the range count: the device answers it.
            dvkCommLib::RangedMeasurement_t range;
            (void)library->getVoltageProtocolRange(i, range);
            s.voltageHoldWidget->addRange(range);
        }
        // A dock with no tuner offered stays hidden, and measureLayout then leaves it out.
        s.holdDock->show();
    }
    if (currentTuner && offers(2)) {
        s.currentHoldWidget = s.holdDock->getCurrentControl();
        for (unsigned int i = 0; i < s.options.ccCurrentRanges.size(); i++) {
            dvkCommLib::RangedMeasurement_t range;
            (void)library->getCurrentProtocolRange(i, range);
            s.currentHoldWidget->addRange(range);
        }
        s.holdDock->show();
    }
}

void MainWindow::createAcquisitionInfoDock() {
    session->acquisitionInfo =
        addControlDock(std::make_unique<AcquisitionInfoDockWidget>(commLib()), DockSpecs::AcquisitionInfo);
    wireProducerToAcquisitionInfo();
}

void MainWindow::createSaturationWatchdog() {
    // Parented to the window, so Qt deletes the timer with it.
    saturationWatchdog = new QTimer(this);
    saturationWatchdog->setObjectName(QStringLiteral("saturationWatchdog"));
    saturationWatchdog->setSingleShot(true);
    saturationWatchdog->setInterval(SaturationWindowMs);
    connect(saturationWatchdog, &QTimer::timeout, this, &MainWindow::onSaturationWindowElapsed);
}

void MainWindow::createTimersDock() {
    session->timers = addControlDock(std::make_unique<TimersDockWidget>(), DockSpecs::Timers);
}

void MainWindow::createCompensationsDock() {
    DeviceSession& s = *session;
    s.compensations = addControlDock(std::make_unique<CompensationsDockWidget>(commLib()), DockSpecs::Compensations);
    // The membrane test asks the dock, when a result arrives, which compensations are on.
    QPointer<CompensationsDockWidget> dock = s.compensations;
    s.membraneTestWidget->setCompensationQuery([dock](int channel) {
        if (dock.isNull()) {
            return CompensationAnswers{false, false, false, false, false};
        }
        return CompensationAnswers{dock->isPipetteCompensated(channel), dock->isMembraneCompensated(channel),
                                   dock->isResistanceCompensated(channel), dock->isResistanceCorrected(channel),
                                   dock->isResistancePredicted(channel)};
    });
    // Starts the compensations dock in the clamping mode the device reported first.
    s.compensations->onSetClampingModality(s.firstClampingModality);
}

void MainWindow::createControlsDock() {
    DeviceSession& s = *session;
    auto controls = std::make_unique<ControlsDockWidget>(commLib());
    // Taken before the dock is moved into the table, which leaves the local pointer empty.
    s.membraneTestWidget->setControlsStatus(controls->getControlsStatus());
    s.controls = addControlDock(std::move(controls), DockSpecs::Controls);
}

void MainWindow::createLabbookDock() {
    session->labbook = addControlDock(std::make_unique<Labbook>(), DockSpecs::Labbook);
}

void MainWindow::createProtocolDock() {
    DeviceSession& s = *session;
    auto dock = std::make_unique<ProtocolDockWidget>(commLib(), s.firstClampingModality, this);
    // The lists are taken before the dock is moved into its table.
    s.voltageList = dock->getVoltageProtocolList();
    s.currentList = dock->getCurrentProtocolList();
    s.protocolDock = addControlDock(std::move(dock), DockSpecs::Protocol);
    // Voltage clamp first: the recorder names its files from the voltage list's settings.
    s.recorder->setSettingsSource(
        [dialog = s.voltageList->getProtocolsSettingsDialog()] { return dialog->recordingSettings(); });
    // Lets the protocol dock learn when the producer ends a protocol.
    connect(s.producer.get(), &DeviceDataProducer::protocolEnded, s.protocolDock, &ProtocolDockWidget::onProtocolEnded);
}

// All views were hidden in createAnalysis. Here they join the window in their spec's area and
// floating state. The docked right-side ones become tabs of one group, and the floating ones are
// cascaded over the window.
void MainWindow::addAnalysisViews() {
    for (const DockRow& row : session->analysisDocks) {
        addDockWidget(row.spec.area, row.dock);
        row.dock->setFloating(row.spec.floating);
    }
    tabifyDockedViews();
    cascadeFloatingViews();
}

void MainWindow::createPlotWindow() {
    DeviceSession& s = *session;
    s.plotWindow = std::make_unique<PlotTab>(commLib(), s.gapFreePlotConsumer, s.episodicPlotConsumer);
    // The window shows it, but the session deletes it.
    setCentralWidget(s.plotWindow.get());
    // Keeps the plots at least 400 by 300 however the docks are sized.
    centralWidget()->setMinimumSize(400, 300);
    s.plotWindow->onSetClampingModality(s.firstClampingModality);
}

// Clearing the flag makes the first switch to full plots build its layout anew. The saved geometry
// and state are what onFullPlots restores when full plots are turned off.
void MainWindow::keepDefaultLayout() {
    fullPlotsLayoutMade = false;
    defaultGeometry = saveGeometry();
    defaultState = saveState();
}

// Each consumer gets the first entry of each list that is not empty. The ranges come from the
// voltage-clamp lists because the front end starts in voltage clamp, and the rate comes from the
// real sampling rates.
void MainWindow::pushFirstConsumerValues() {
    const DeviceOptionLists& options = session->options;
    for (DeviceDataConsumer* consumer : session->consumers) {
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
    for (PlotConsumer* consumer : session->plotConsumers) {
        // A 2 s window, matching the plot window's duration set in pushFirstDisplayValues.
        consumer->onDurationChanged({2.0, dvkCommLib::UnitPfxNone, "s"});
        consumer->forceAxisUpdate();
        wirePlotConsumers(consumer);
    }
}

// The displays get the nominal sampling rates, while the consumers got the real ones. Each value
// is skipped when its list is empty.
void MainWindow::pushFirstDisplayValues() {
    const DeviceSession& s = *session;
    const DeviceOptionLists& options = s.options;
    if (!options.samplingRates.empty()) {
        s.acquisitionInfo->onSamplingRateChanged(options.samplingRates.front());
    }
    if (!options.filterRatios.empty()) {
        s.acquisitionInfo->onFilterRatioChanged(options.filterRatios.front().value);
    }
    if (!options.upsamplingRatios.empty()) {
        s.acquisitionInfo->onUpsamplingRatioChanged(options.upsamplingRatios.front().value);
    }
    s.plotWindow->setDuration(2.0);
    if (!options.vcCurrentRanges.empty()) {
        s.plotWindow->onCurrentRangeChanged(options.vcCurrentRanges.front());
    }
    if (!options.vcVoltageRanges.empty()) {
        s.plotWindow->onVoltageRangeChanged(options.vcVoltageRanges.front());
    }
}

void MainWindow::enableDeviceActions() {
    lsbNoiseAction->setEnabled(true);
    // These menu items only act on a connected device.
    resetMenu->setEnabled(true);
    // The library's own decoding setting: 0 whenever a device is connected.
    (void)commLib()->turnOnLsbNoise(lsbNoiseAction->isChecked());
}

void MainWindow::startProducer() {
    // Starts the producer with the priority of the calling thread.
    session->producer->start(QThread::InheritPriority);
}
