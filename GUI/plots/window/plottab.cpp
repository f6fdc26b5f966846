/*
 * Builds the plot tab's two views, gap-free and episodic. Each is a splitter with a grid of
 * current plots above a grid of voltage plots, one ProtocolDataPlot per channel, wired to its
 * consumer's signals. Gap-free data arrives as queued notices; each one takes the consumer's
 * display, widens a pending strip of new points and lets the pacer draw a frame that replots
 * either that strip or everything. Trigger picks travel from a gap-free plot to the tab and back
 * to every gap-free plot through the tab's own signals. A mode of zero selects the gap-free view,
 * its controls and its plot list.
 */
#include "plottab.h"

#include "commlib.h"
#include "curve.h"
#include "episodicplotconsumer.h"
#include "gapfreeplotconsumer.h"
#include "protocolsubplot.h"
#include "readoutpacer.h"
#include "startedprotocol.h"
#include "windowzooms.h"

#include <qwt_plot_directpainter.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The live plots' frames: at most 25 a second.
constexpr int FrameIntervalMs = 40;

// The consumers' queued signals carry these; Qt must know them to copy the arguments.
void registerQueuedTypes() {
    qRegisterMetaType<double*>("double*");
    qRegisterMetaType<QVector<double*>*>("QVector<double*>*");
    qRegisterMetaType<dvkCommLib::RangedMeasurement_t>("dvkCommLib::RangedMeasurement_t");
    qRegisterMetaType<ProtocolDataPlot::TriggerType_t>("ProtocolDataPlot::TriggerType_t");
}

} // namespace

PlotTabDevice PlotTabDevice::read(dvkCommLib::CommLib* device) {
    PlotTabDevice d;
    unsigned int currents = 0;
    unsigned int voltages = 0;
    // What a model does not answer keeps its default: no channels, an empty range.
    (void)device->getChannelsNumber(currents, voltages);
    d.currentChannels = static_cast<int>(currents);
    d.voltageChannels = static_cast<int>(voltages);
    (void)device->getVCCurrentRange(d.currentRange);
    (void)device->getVCVoltageRange(d.voltageRange);
    return d;
}

PlotTab::PlotTab(dvkCommLib::CommLib* device, GapFreePlotConsumer* gapFreeConsumer,
                 EpisodicPlotConsumer* episodicConsumer) :
    PlotTab(PlotTabDevice::read(device), gapFreeConsumer, episodicConsumer) {}

// Channel counts are set before the layouts, which size their grids from them. The ranges are
// applied only once every plot exists.
PlotTab::PlotTab(const PlotTabDevice& device, GapFreePlotConsumer* gapFreeConsumer,
                 EpisodicPlotConsumer* episodicConsumer) :
    gapFreeConsumer(gapFreeConsumer), episodicConsumer(episodicConsumer) {
    registerQueuedTypes();
    currentChannels = device.currentChannels;
    voltageChannels = device.voltageChannels;
    channels = currentChannels + voltageChannels;

    controlBar = createControlBar();
    createGapFreeLayout();
    createEpisodicLayout();
    // The plots start in the device's voltage-clamp ranges.
    for (ProtocolDataPlot* plot : gapFreeCurrent.plots + episodicCurrent.plots) {
        plot->initializeRange(device.currentRange);
    }
    for (ProtocolDataPlot* plot : gapFreeVoltage.plots + episodicVoltage.plots) {
        plot->initializeRange(device.voltageRange);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    layout->addWidget(gapFreeLayout);
    layout->addWidget(episodicLayout);
    layout->addLayout(controlBar);

    connectPlotZooms();
    connectPlotTriggerMarkers();

    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    // The gap-free view shows first; onPlotModeChanged swaps the two.
    gapFreeLayout->show();
    episodicLayout->hide();
}

PlotTab::~PlotTab() {
    clearFrozenCurves();
    for (Kind* kind : {&gapFreeCurrent, &gapFreeVoltage, &episodicCurrent, &episodicVoltage}) {
        qDeleteAll(kind->subPlots);
        kind->subPlots.clear();
    }
}

// channelIdx is the device channel: callers give voltages 0 to V-1 and currents from V onward. d
// fills two rows column by column, so d 3 goes to row 1, column 1. A number is added to the title
// only when the kind has two or more channels.
ProtocolSubPlot* PlotTab::addPlot(Kind& kind, int channelIdx, int d, int channelsOfKind, const QString& name) {
    auto* plot = new ProtocolDataPlot(channelIdx, nullptr, "", "");
    kind.plots.append(plot);
    plot->setTitle(channelsOfKind < 2 ? name : name + " " + QString::number(d + 1));
    auto* subPlot = new ProtocolSubPlot();
    kind.subPlots.append(subPlot);
    subPlot->setPlot(plot);
    kind.grid->addWidget(subPlot, d % 2, d / 2);
    return subPlot;
}

// Empties the kind's lists before making a new grid, so each kind holds only this splitter's
// plots.
QSplitter* PlotTab::createSplitter(Kind& current, Kind& voltage) {
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setChildrenCollapsible(false);
    for (Kind* kind : {&current, &voltage}) {
        kind->plots.clear();
        kind->subPlots.clear();
        auto* holder = new QWidget();
        holder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        kind->grid = new QGridLayout(holder);
        kind->grid->setContentsMargins(0, 0, 0, 0);
        kind->grid->setSpacing(0);
        splitter->addWidget(holder); // currents above, voltages below
    }
    return splitter;
}

void PlotTab::createGapFreeLayout() {
    gapFreeLayout = createSplitter(gapFreeCurrent, gapFreeVoltage);
    // The consumer's curve lists are read once here, and plots are attached to their curves by
    // index.
    gapFreeCurrentCurves = gapFreeConsumer->getCurrentCurves();
    gapFreeVoltageCurves = gapFreeConsumer->getVoltageCurves();
    gapFreeFrames = new ReadoutPacer(this, FrameIntervalMs);
    // Before the plots hear of a new range and replot, the history rescaled in it is taken;
    // these connections come first, so they run first.
    for (auto rangeUpdated : {&PlotConsumer::currentRangeUpdated, &PlotConsumer::voltageRangeUpdated}) {
        connect(gapFreeConsumer, rangeUpdated, this, [this] { takeGapFreeDisplay(true); });
    }
    for (int d = 0; d < currentChannels; d++) {
        addPlot(gapFreeCurrent, voltageChannels + d, d, currentChannels, "Current");
        ProtocolDataPlot* plot = gapFreeCurrent.plots.last();
        plot->setXUnit("s");
        // A plot gets a curve only if the consumer made one for its index; otherwise it stays
        // empty.
        if (d < gapFreeCurrentCurves->size()) {
            (*gapFreeCurrentCurves)[d]->attach(plot);
        }
        connectGapFreePlot(plot, true);
    }
    for (int d = 0; d < voltageChannels; d++) {
        addPlot(gapFreeVoltage, d, d, voltageChannels, "Voltage");
        ProtocolDataPlot* plot = gapFreeVoltage.plots.last();
        plot->setXUnit("s");
        if (d < gapFreeVoltageCurves->size()) {
            (*gapFreeVoltageCurves)[d]->attach(plot);
        }
        connectGapFreePlot(plot, false);
    }
    // Voltage plots come first, then currents, so an index into this list equals the plot's
    // channelIdx.
    gapFreePlotsByChannel = gapFreeVoltage.plots + gapFreeCurrent.plots;
    // Queued, so the consumer's notices are handled in the tab's thread.
    connect(gapFreeConsumer, &GapFreePlotConsumer::setGapFreeData, this, &PlotTab::onSetGapFreeData,
            Qt::QueuedConnection);
    connect(gapFreeConsumer, &GapFreePlotConsumer::plotDataUpdated, this, &PlotTab::onGapFreeDataUpdated,
            Qt::QueuedConnection);
    connect(gapFreeConsumer, &PlotConsumer::setProtocolTimeMarks, this, &PlotTab::onSetProtocolTimeMarks);
}

void PlotTab::connectGapFreePlot(ProtocolDataPlot* plot, bool current) {
    connect(gapFreeConsumer, current ? &PlotConsumer::currentRangeUpdated : &PlotConsumer::voltageRangeUpdated, plot,
            &ProtocolDataPlot::onRangeUpdated);
    connect(gapFreeConsumer, &PlotConsumer::durationUpdated, plot, &ProtocolDataPlot::onDurationUpdated);
    // The trigger round trip: a pick reaches onTriggerEnabled, the plot's request to leave trigger
    // mode is re-emitted as the tab's own disableTriggerPicker, and that signal returns every
    // gap-free plot to zoom mode.
    connect(plot, &ProtocolDataPlot::triggerEnabled, this, &PlotTab::onTriggerEnabled);
    connect(plot, &ProtocolDataPlot::updateTriggerX, this, [this](double x) { writeTriggerBox(xBox, x); });
    connect(plot, &ProtocolDataPlot::updateTriggerY, this, [this](double y) { writeTriggerBox(yBox, y); });
    connect(this, &PlotTab::enableTriggerPicker, plot, &ProtocolDataPlot::onEnableTriggerPicker);
    connect(plot, &ProtocolDataPlot::disableTriggerPicker, this, &PlotTab::disableTriggerPicker);
    connect(this, &PlotTab::disableTriggerPicker, plot, &ProtocolDataPlot::onDisableTriggerPicker);
    // Removing the trigger hides the markers and informs the consumer in the same emission.
    connect(this, &PlotTab::triggerDisabled, plot, &ProtocolDataPlot::onDisableTriggerMarker);
    connect(this, &PlotTab::triggerDisabled, gapFreeConsumer, &GapFreePlotConsumer::onTriggerDisabled);
}

void PlotTab::createEpisodicLayout() {
    directPainter = new QwtPlotDirectPainter(this);
    // New points are drawn into the canvas's stored picture and the painted region is copied from
    // it, so the corner labels over that region are drawn on a clean canvas each time: drawn
    // over themselves again and again their text would grow bold.
    directPainter->setAttribute(QwtPlotDirectPainter::CopyBackingStore, true);
    episodicLayout = createSplitter(episodicCurrent, episodicVoltage);
    episodicCurrentCurves = episodicConsumer->getCurrentCurves();
    episodicVoltageCurves = episodicConsumer->getVoltageCurves();
    for (int d = 0; d < currentChannels; d++) {
        addPlot(episodicCurrent, voltageChannels + d, d, currentChannels, "Current");
        connectEpisodicPlot(episodicCurrent.plots.last(), true);
    }
    for (int d = 0; d < voltageChannels; d++) {
        addPlot(episodicVoltage, d, d, voltageChannels, "Voltage");
        connectEpisodicPlot(episodicVoltage.plots.last(), false);
    }
    // Currents come first here, unlike the gap-free list, so this list is not indexed by channel.
    episodicPlots = episodicCurrent.plots + episodicVoltage.plots;
    connect(episodicConsumer, &EpisodicPlotConsumer::plotDataUpdated, this, &PlotTab::onUpdateEpisodicData,
            Qt::QueuedConnection);
    connect(episodicConsumer, &PlotConsumer::setProtocolTimeMarks, this, &PlotTab::onSetProtocolTimeMarks);
}

void PlotTab::connectEpisodicPlot(ProtocolDataPlot* plot, bool current) {
    connect(episodicConsumer, current ? &PlotConsumer::currentRangeUpdated : &PlotConsumer::voltageRangeUpdated, plot,
            &ProtocolDataPlot::onRangeUpdated);
    connect(episodicConsumer, &PlotConsumer::durationUpdated, plot, &ProtocolDataPlot::onDurationUpdated);
    connect(episodicConsumer, &EpisodicPlotConsumer::repaintPlot, plot, QOverload<>::of(&QWidget::repaint));
}

const QVector<ProtocolSubPlot*>& PlotTab::getGapFreeSubPlots(bool current) const {
    return current ? gapFreeCurrent.subPlots : gapFreeVoltage.subPlots;
}

const QVector<ProtocolSubPlot*>& PlotTab::getEpisodicSubPlots(bool current) const {
    return current ? episodicCurrent.subPlots : episodicVoltage.subPlots;
}

const QVector<Curve*>& PlotTab::getFrozenCurves(bool current) const {
    return current ? frozenCurrentCurves : frozenVoltageCurves;
}

void PlotTab::setDuration(double duration) {
    // Only the plots of the view being shown take the duration.
    for (ProtocolDataPlot* plot : plotMode != 0 ? episodicPlots : gapFreePlotsByChannel) {
        plot->onDurationUpdated(duration);
    }
}

void PlotTab::onSetClampingModality(int modeIdx) {
    clampingModality = modeIdx;
}

void PlotTab::onPlotModeChanged(int mode) {
    plotMode = mode;
    const bool episodic = mode != 0;
    gapFreeLayout->setVisible(!episodic);
    episodicLayout->setVisible(episodic);
    // Trigger controls belong to the gap-free view and persistence to the episodic one. The
    // visibility choice and the sweep shot start disabled after any switch.
    for (QPushButton* button : {triggerButton, removeTriggerButton}) {
        button->setEnabled(!episodic);
        button->setVisible(!episodic);
    }
    for (QWidget* widget : std::initializer_list<QWidget*>{xLabel, yLabel, xBox, yBox}) {
        widget->setVisible(!episodic);
    }
    persistenceBox->setEnabled(episodic);
    visibilityCombo->setEnabled(false);
    sweepShotButton->setEnabled(false);
    for (QWidget* widget : std::initializer_list<QWidget*>{persistenceLabel, persistenceBox, visibilityLabel,
                                                           visibilityCombo, sweepShotButton}) {
        widget->setVisible(episodic);
    }
    const Kind& current = episodic ? episodicCurrent : gapFreeCurrent;
    const Kind& voltage = episodic ? episodicVoltage : gapFreeVoltage;
    // The estimated-range buttons of the view being shown start off.
    for (ProtocolSubPlot* subPlot : current.subPlots + voltage.subPlots) {
        subPlot->enableEstimatedRangeBtn(false);
    }
}

void PlotTab::onProtocolStarted(unsigned int /*protId*/, StartedProtocol* protocol) {
    protocolStarted = true;
    modeCombo->setCurrentIndex(protocol->getType()); // switches the layouts when the type differs
    // The visibility list is rebuilt only when the view is episodic.
    if (plotMode != 0) {
        rebuildVisibilityList(protocol);
    }
}

void PlotTab::onSetGapFreeData(double* /*timeValues*/, QVector<double*>* /*voltageValues*/,
                               QVector<double*>* /*currentValues*/, int /*dataSize*/) {
    // The arrays are the display's, and the display may already hold a newer axis than this
    // notice tells of: its own sizes are the ones drawn.
    takeGapFreeDisplay(true);
}

void PlotTab::onGapFreeDataUpdated() {
    takeGapFreeDisplay(false);
}

void PlotTab::takeGapFreeDisplay(bool whole) {
    if (!showGapFreeDisplay()) {
        return;
    }
    const GapFreeHandover& display = gapFreeConsumer->getDisplay();
    // A new axis or an explicit request redraws everything. Otherwise the pending strip grows to
    // cover the points just taken; for example, [100, 150) and [140, 200) give [100, 200).
    if (whole || display.tookAxis()) {
        gapFreeStrip.whole = true;
    } else {
        gapFreeStrip.from = std::min(gapFreeStrip.from, display.takenFrom());
        gapFreeStrip.to = std::max(gapFreeStrip.to, display.takenTo());
    }
    // The pacer calls drawGapFreeFrame; notices that arrive before it runs only widen the same
    // strip.
    gapFreeFrames->change([this] { drawGapFreeFrame(); });
}

void PlotTab::drawGapFreeFrame() {
    // Copied and reset first, so points taken after this frame start the next strip.
    const Strip strip = gapFreeStrip;
    gapFreeStrip = Strip();
    // A full replot also covers the case where no points have been shown yet.
    if (strip.whole || gapFreeShownPoints <= 0) {
        for (ProtocolDataPlot* plot : gapFreePlotsByChannel) {
            plot->replot();
        }
        return;
    }
    // A reset strip that gathered no points draws nothing.
    if (strip.from >= strip.to) {
        return;
    }
    // From the point before the first new one (its join) to the old point after the newest.
    const double* axis = gapFreeConsumer->getDisplay().timeAxis();
    // Example: a strip [100, 200) with 500 points shown redraws from axis[99] to axis[200]. A
    // strip starting at 0 clamps to axis[0], and one reaching 500 clamps to axis[499].
    const int last = gapFreeShownPoints - 1;
    const double xFrom = axis[std::clamp(strip.from - 1, 0, last)];
    const double xTo = axis[std::clamp(strip.to, 0, last)];
    for (ProtocolDataPlot* plot : gapFreePlotsByChannel) {
        plot->replotStrip(xFrom, xTo);
    }
}

bool PlotTab::showGapFreeDisplay() {
    // With no display to take, nothing is redrawn and the caller stops too.
    if (!gapFreeConsumer->takeDisplay()) {
        return false;
    }
    GapFreeHandover& display = gapFreeConsumer->getDisplay();
    // The curves hold raw pointers into the display's arrays, so they need setting again only when
    // the point count changes.
    if (display.points() == gapFreeShownPoints) {
        return true; // the curves read the display's arrays in place
    }
    gapFreeShownPoints = display.points();
    const auto point = [this, &display](const QVector<Curve*>& curves, const QVector<double*>& values) {
        // Both bounds are checked, so a curve list and a buffer list of different lengths pair up
        // only as far as both reach.
        for (int i = 0; i < curves.size() && i < values.size(); i++) {
            curves[i]->setRawSamples(display.timeAxis(), values[i], gapFreeShownPoints);
        }
    };
    point(*gapFreeVoltageCurves, *display.voltageBuffers());
    point(*gapFreeCurrentCurves, *display.currentBuffers());
    return true;
}

// Kept so that estimated bounds can be converted into the range's prefix.
void PlotTab::onCurrentRangeChanged(dvkCommLib::RangedMeasurement_t newCurrentRange) {
    currentRange = newCurrentRange;
}

void PlotTab::onVoltageRangeChanged(dvkCommLib::RangedMeasurement_t newVoltageRange) {
    voltageRange = newVoltageRange;
}

void PlotTab::onCurrentRangeEstimated(int channelIdx, double lower, double upper) {
    const QVector<ProtocolSubPlot*>& subPlots = plotMode != 0 ? episodicCurrent.subPlots : gapFreeCurrent.subPlots;
    // channelIdx counts from 0 within the current sub-plots of the shown view, and any index
    // outside them is ignored.
    if (channelIdx < 0 || channelIdx >= subPlots.size()) {
        return;
    }
    subPlots[channelIdx]->setEstimatedRange(WindowZooms::inPrefixUnits(lower, currentRange.prefix),
                                            WindowZooms::inPrefixUnits(upper, currentRange.prefix));
}

void PlotTab::onVoltageRangeEstimated(int channelIdx, double lower, double upper) {
    const QVector<ProtocolSubPlot*>& subPlots = plotMode != 0 ? episodicVoltage.subPlots : gapFreeVoltage.subPlots;
    if (channelIdx < 0 || channelIdx >= subPlots.size()) {
        return;
    }
    subPlots[channelIdx]->setEstimatedRange(WindowZooms::inPrefixUnits(lower, voltageRange.prefix),
                                            WindowZooms::inPrefixUnits(upper, voltageRange.prefix));
}
