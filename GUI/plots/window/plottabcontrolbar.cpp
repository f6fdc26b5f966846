// The control bar of the plot window: its widgets, the trigger of the gap-free display, the
// zoom buttons, the protocol-duration zoom and the zoom synchronisation between plots.
#include "plottab.h"

#include "gapfreeplotconsumer.h"
#include "protocolsubplot.h"
#include "windowzooms.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <limits>

namespace {

// The button is two pixels wider and taller than its icon, which leaves one pixel around the icon.
constexpr int BarIconSide = 32;
constexpr int BarButtonSide = 34;

// Builds a fixed-size icon button with an object name, so it can be found by name. Checkable
// buttons send their new checked state with clicked(bool), which onDurationZoom, onSweepShot and
// the trigger lambda take as their argument.
QPushButton* barButton(QWidget* parent, const char* name, const QString& icon, const QString& toolTip,
                       bool checkable = false) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(BarIconSide, BarIconSide));
    button->setFixedSize(BarButtonSide, BarButtonSide);
    button->setToolTip(toolTip);
    button->setCheckable(checkable);
    return button;
}

// A trigger coordinate box, disabled and at 0 until onTriggerEnabled fills it. X is a time and
// starts at 0; y takes the most negative double as its minimum, so levels below zero are allowed.
// It shows three decimals and steps by 0.001.
QDoubleSpinBox* triggerBox(QWidget* parent, const char* name, double minimum) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setRange(minimum, std::numeric_limits<double>::max());
    box->setSingleStep(0.001);
    box->setDecimals(3);
    box->setValue(0.0);
    box->setFixedWidth(60);
    box->setEnabled(false);
    return box;
}

// Takes the spare width of its row, pushing the widgets before it to the left.
QWidget* filler(QWidget* parent) {
    auto* widget = new QWidget(parent);
    widget->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    return widget;
}

QHBoxLayout* barRow(QWidget* holder) {
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(2);
    return row;
}

// A width in seconds, with no unit prefix and an empty unit string, in the form
// gapFreeConsumer->onDurationChanged takes.
dvkCommLib::Measurement plainSeconds(double width) {
    return {width, dvkCommLib::UnitPfxNone, ""};
}

// Lower bound and width of the x interval; no width for an invalid one.
WindowZooms::Span xSpan(const ProtocolDataPlot* plot) {
    const QwtInterval x = plot->axisInterval(QwtPlot::xBottom);
    return {x.minValue(), x.isValid() ? x.width() : 0.0};
}

} // namespace

// Lays out three parts from left to right: the mode, trigger and episodic controls; the two zoom
// groups; and an empty right widget. The left and right parts get stretch 1 and the zooms 0, so
// the zooms stay centred. setControlBarStacked relies on the zooms sitting at index 1. The
// returned layout has no parent widget, so the caller must install it.
QBoxLayout* PlotTab::createControlBar() {
    auto* bar = new QBoxLayout(QBoxLayout::LeftToRight);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);

    auto* left = new QWidget(this);
    QHBoxLayout* leftRow = barRow(left);
    modeCombo = new QComboBox(left);
    modeCombo->setObjectName("modeCombo");
    modeCombo->addItem("Gap-Free");
    modeCombo->addItem("Episodic");
    triggerButton = barButton(left, "triggerButton", ":/imgs/trigger rise.png",
                              "Trigger: left click on a plot to set a rising edge trigger;\n"
                              "right click for a falling edge trigger",
                              true);
    removeTriggerButton = barButton(left, "removeTriggerButton", ":/imgs/trigger disable.png", "Remove triggers");
    xLabel = new QLabel("X", left);
    yLabel = new QLabel("Y", left);
    xBox = triggerBox(left, "xBox", 0.0);
    // Y can be negative, so its range reaches down to minus the largest double.
    yBox = triggerBox(left, "yBox", -std::numeric_limits<double>::max());
    auto* boxes = new QGridLayout();
    boxes->setContentsMargins(1, 1, 1, 1);
    boxes->setSpacing(1);
    boxes->addWidget(xLabel, 0, 0);
    boxes->addWidget(yLabel, 1, 0);
    boxes->addWidget(xBox, 0, 1);
    boxes->addWidget(yBox, 1, 1);

    persistenceLabel = new QLabel("Persistence", left);
    persistenceBox = new QSpinBox(left);
    persistenceBox->setObjectName("persistenceBox");
    persistenceBox->setRange(0, 100);
    // The minimum, 0, is shown as "All sweeps". A persistence of 0 makes attachSweep skip all
    // aging.
    persistenceBox->setSpecialValueText("All sweeps");
    persistenceBox->setValue(0);
    auto* persistenceColumn = new QVBoxLayout();
    persistenceColumn->addWidget(persistenceLabel);
    persistenceColumn->addWidget(persistenceBox);
    visibilityLabel = new QLabel("Visibility", left);
    visibilityCombo = new QComboBox(left);
    visibilityCombo->setObjectName("visibilityCombo");
    visibilityCombo->addItem("All sweeps");
    auto* visibilityColumn = new QVBoxLayout();
    visibilityColumn->addWidget(visibilityLabel);
    visibilityColumn->addWidget(visibilityCombo);
    sweepShotButton = barButton(left, "sweepShotButton", ":/imgs/sweep shot.png",
                                "Sweep-shot: Freezes the last set of sweeps on the plot\n"
                                "for comparison with new acquired sweeps",
                                true);
    // These are episodic controls, and the mode combo starts on Gap-Free (index 0), so they start
    // hidden.
    for (QWidget* widget : std::initializer_list<QWidget*>{persistenceLabel, persistenceBox, visibilityLabel,
                                                           visibilityCombo, sweepShotButton}) {
        widget->hide();
    }
    leftRow->addWidget(modeCombo);
    leftRow->addWidget(triggerButton);
    leftRow->addWidget(removeTriggerButton);
    leftRow->addLayout(boxes);
    leftRow->addLayout(persistenceColumn);
    leftRow->addLayout(visibilityColumn);
    leftRow->addWidget(sweepShotButton);
    leftRow->addWidget(filler(left));

    auto* horizontal = new QGroupBox("Horizontal", this);
    QHBoxLayout* horizontalRow = barRow(horizontal);
    xZoomInButton = barButton(horizontal, "xZoomInButton", ":/imgs/zoom+.png", "X-Axis zoom in");
    xZoomOutButton = barButton(horizontal, "xZoomOutButton", ":/imgs/zoom-.png", "X-Axis zoom out");
    durationZoomButton = barButton(horizontal, "durationZoomButton", ":/imgs/zoom duration.png",
                                   "Protocol duration zoom\nNOTE: this feature is enabled only for protocols\n"
                                   "that repeat indefinetely",
                                   true);
    // Stays off until onSetProtocolTimeMarks(true, ...) supplies a protocol duration.
    durationZoomButton->setEnabled(false);
    horizontalRow->addWidget(xZoomInButton);
    horizontalRow->addWidget(xZoomOutButton);
    horizontalRow->addWidget(durationZoomButton);

    auto* vertical = new QGroupBox("Vertical", this);
    QHBoxLayout* verticalRow = barRow(vertical);
    yZoomInButton = barButton(vertical, "yZoomInButton", ":/imgs/zoom+.png", "Y-Axis zoom in all channels");
    yZoomOutButton = barButton(vertical, "yZoomOutButton", ":/imgs/zoom-.png", "Y-Axis zoom out all channels");
    fullTraceButton =
        barButton(vertical, "fullTraceButton", ":/imgs/zoom full.png", "Full trace Y-Axis zoom for all channels");
    verticalRow->addWidget(yZoomInButton);
    verticalRow->addWidget(yZoomOutButton);
    verticalRow->addWidget(fullTraceButton);

    // Balances the left part's stretch, so the zoom groups stay in the middle.
    auto* right = new QWidget(this);
    barRow(right)->addWidget(filler(right));

    // The zoom groups stay side by side when the bar is stacked.
    auto* zooms = new QWidget(this);
    auto* zoomsRow = new QHBoxLayout(zooms);
    zoomsRow->setContentsMargins(0, 0, 0, 0);
    zoomsRow->setSpacing(0);
    zoomsRow->addWidget(horizontal);
    zoomsRow->addWidget(vertical);
    zoomsRow->addStretch(1);

    // The order fixes the indices: 0 is left, 1 is the zooms, 2 is right.
    bar->addWidget(left, 1);
    bar->addWidget(zooms);
    bar->addWidget(right, 1);

    // The items are in, so connecting now runs no mode switch.
    connect(modeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &PlotTab::onPlotModeChanged);
    connect(persistenceBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &PlotTab::onSweepPersistenceChanged);
    connect(visibilityCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &PlotTab::onSweepSelected);
    connect(sweepShotButton, &QPushButton::clicked, this, &PlotTab::onSweepShot);
    connect(xZoomInButton, &QPushButton::clicked, this, &PlotTab::onHorzZoomIn);
    connect(xZoomOutButton, &QPushButton::clicked, this, &PlotTab::onHorzZoomOut);
    connect(durationZoomButton, &QPushButton::clicked, this, &PlotTab::onDurationZoom);
    connect(yZoomInButton, &QPushButton::clicked, this, &PlotTab::onVertZoomIn);
    connect(yZoomOutButton, &QPushButton::clicked, this, &PlotTab::onVertZoomOut);
    connect(fullTraceButton, &QPushButton::clicked, this, &PlotTab::onVertZoomAuto);
    // Runs last, because its lambdas use the trigger button and the x and y boxes, which must
    // already exist.
    connectTrigger();
    return bar;
}

// Uses controlBar as the layout built by createControlBar. Side by side, the stretches become 1,
// 0, 1; stacked, all three become 0.
void PlotTab::setControlBarStacked(bool stacked) {
    controlBar->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Stacked, the fillers would only take height from the plots.
    for (int i = 0; i < controlBar->count(); i++) {
        controlBar->setStretch(i, stacked || i == 1 ? 0 : 1);
    }
}

// The checked state of the trigger button turns the plots' trigger picker on or off. Whatever
// disables the picker (removing the trigger, or the duration zoom) also unchecks the button. An
// edit to X or Y moves the trigger, taking the other coordinate from the other box as it stands.
void PlotTab::connectTrigger() {
    connect(triggerButton, &QPushButton::clicked, this, [this](bool on) {
        if (on) {
            emit enableTriggerPicker();
        } else {
            emit disableTriggerPicker();
        }
    });
    // setChecked does not emit clicked, so unchecking here does not emit disableTriggerPicker a
    // second time.
    connect(this, &PlotTab::disableTriggerPicker, this, [this]() { triggerButton->setChecked(false); });
    connect(removeTriggerButton, &QPushButton::clicked, this, &PlotTab::onDisableTrigger);
    connect(xBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            [this](double v) { moveTrigger(v, yBox->value()); });
    connect(yBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            [this](double v) { moveTrigger(xBox->value(), v); });
}

// The consumer always gets the new trigger. The boxes are updated only when notify is set. The
// guard stops their valueChanged signals from running moveTrigger, which would send the trigger
// straight back to the plot.
void PlotTab::onTriggerEnabled(ProtocolDataPlot::TriggerType_t type, double x, double y, int ch, bool notify) {
    gapFreeConsumer->onTriggerEnabled(type, x, y, ch);
    if (!notify) {
        return;
    }
    triggerBoxGuard = true;
    triggerChannel = ch;
    // Any type other than TriggerRise is treated as a falling edge from here on.
    triggerRising = type == ProtocolDataPlot::TriggerRise;
    xBox->setEnabled(true);
    xBox->setValue(x);
    yBox->setEnabled(true);
    yBox->setValue(y);
    triggerBoxGuard = false;
}

// Box edits are ignored while the guard is set (the window's own writes) and when the trigger
// channel is out of range, for example -1 before any trigger was placed. The plot is asked with
// false, and the guard stays set so that anything the plot writes back into the boxes cannot come
// round again.
void PlotTab::moveTrigger(double x, double y) {
    if (triggerBoxGuard || triggerChannel < 0 || triggerChannel >= gapFreePlotsByChannel.size()) {
        return;
    }
    triggerBoxGuard = true;
    ProtocolDataPlot* plot = gapFreePlotsByChannel[triggerChannel];
    if (triggerRising) {
        plot->onRiseTriggerRequest(QPointF(x, y), false);
    } else {
        plot->onFallTriggerRequest(QPointF(x, y), false);
    }
    triggerBoxGuard = false;
}

// Sets a box without moving the trigger on the plot.
void PlotTab::writeTriggerBox(QDoubleSpinBox* box, double value) {
    triggerBoxGuard = true;
    box->setValue(value);
    triggerBoxGuard = false;
}

// Every gap-free plot's triggerEnabled clears the marker on every other gap-free plot, so at most
// one marker remains. With n plots this makes n(n-1) connections (4 plots give 12), and each call
// adds another set.
void PlotTab::connectPlotTriggerMarkers() {
    for (ProtocolDataPlot* from : gapFreePlotsByChannel) {
        for (ProtocolDataPlot* to : gapFreePlotsByChannel) {
            if (from != to) {
                connect(from, &ProtocolDataPlot::triggerEnabled, to, &ProtocolDataPlot::onDisableTriggerMarker);
            }
        }
    }
}

// Boxes are disabled but keep their last values. disableTriggerPicker also unchecks the trigger
// button through connectTrigger.
void PlotTab::onDisableTrigger() {
    emit disableTriggerPicker();
    emit triggerDisabled();
    xBox->setEnabled(false);
    yBox->setEnabled(false);
}

// Mode 0 is gap-free and any other value is episodic. Current plots come first, then voltage
// plots. The result is a new concatenated vector.
QVector<ProtocolDataPlot*> PlotTab::modePlots() const {
    return plotMode != 0 ? episodicCurrent.plots + episodicVoltage.plots : gapFreeCurrent.plots + gapFreeVoltage.plots;
}

QVector<ProtocolSubPlot*> PlotTab::modeSubPlots() const {
    return plotMode != 0 ? episodicCurrent.subPlots + episodicVoltage.subPlots
                         : gapFreeCurrent.subPlots + gapFreeVoltage.subPlots;
}

// In gap-free mode the consumer's window duration follows the new width, so the wrapping window
// spans that many seconds. Every plot of the mode gets the same x interval, with false passed as
// in the other zoom calls made here.
void PlotTab::applyHorzZoom(double start, double width) {
    if (plotMode == 0) {
        gapFreeConsumer->onDurationChanged(plainSeconds(width));
    }
    for (ProtocolDataPlot* plot : modePlots()) {
        plot->onHorzZoomInRequest(QRectF(start, 0.0, width, 1.0), false);
    }
}

// The first plot's x interval stands for all of them, since connectPlotZooms keeps them together.
// Nothing happens while the duration zoom holds the axis, or when there are no plots. The last
// argument tells WindowZooms whether the mode is gap-free.
void PlotTab::onHorzZoomIn() {
    const QVector<ProtocolDataPlot*> plots = modePlots();
    if (durationZoomActive || plots.isEmpty()) {
        return;
    }
    const WindowZooms::Span x = xSpan(plots.first());
    const WindowZooms::Span zoomed = WindowZooms::horzZoomIn(x.start, x.width, plotMode == 0);
    applyHorzZoom(zoomed.start, zoomed.width);
}

void PlotTab::onHorzZoomOut() {
    const QVector<ProtocolDataPlot*> plots = modePlots();
    if (durationZoomActive || plots.isEmpty()) {
        return;
    }
    const WindowZooms::Span x = xSpan(plots.first());
    const WindowZooms::Span zoomed = WindowZooms::horzZoomOut(x.start, x.width, plotMode == 0);
    applyHorzZoom(zoomed.start, zoomed.width);
}

// The gap-free window wraps from time zero, so its start is forced to 0; episodic plots keep the
// given start.
void PlotTab::onHorzZoom(double startTime, double totalTime) {
    if (durationZoomActive) {
        return;
    }
    applyHorzZoom(plotMode == 0 ? 0.0 : startTime, totalTime);
}

// Each subplot zooms from its own y interval, so channels with different ranges stay independent.
void PlotTab::onVertZoomIn() {
    for (ProtocolSubPlot* subPlot : modeSubPlots()) {
        subPlot->onZoomIn();
    }
}

void PlotTab::onVertZoomOut() {
    for (ProtocolSubPlot* subPlot : modeSubPlots()) {
        subPlot->onZoomOut();
    }
}

void PlotTab::onVertZoomAuto() {
    for (ProtocolSubPlot* subPlot : modeSubPlots()) {
        subPlot->onZoomAuto();
    }
}

// Enabling records the duration and re-applies the duration zoom if the button is already checked.
// Disabling ends the duration zoom. Either way the button is enabled only while time marks are on.
void PlotTab::onSetProtocolTimeMarks(bool enable, double duration) {
    if (enable) {
        protocolDuration = duration;
        if (durationZoomButton->isChecked()) {
            onDurationZoom(true);
        }
    } else {
        onDurationZoom(false);
    }
    durationZoomButton->setEnabled(enable);
}

// Turning it on first unblocks the x axes and clears durationZoomActive, because onHorzZoom
// refuses while the flag is set. It then zooms to [0, protocolDuration] (for example [0, 2] s with
// the default), removes the trigger, sets the flag and locks the axes again.
void PlotTab::onDurationZoom(bool flag) {
    if (flag) {
        for (ProtocolDataPlot* plot : gapFreePlotsByChannel) {
            plot->blockXAxis(false);
        }
        durationZoomActive = false;
        onHorzZoom(0.0, protocolDuration);
        emit disableTriggerPicker();
        emit triggerDisabled();
        xBox->setEnabled(false);
        yBox->setEnabled(false);
        durationZoomActive = true;
        triggerButton->setEnabled(false);
        removeTriggerButton->setEnabled(false);
    } else {
        durationZoomActive = false;
        // The trigger buttons come back only in gap-free mode.
        triggerButton->setEnabled(plotMode == 0);
        removeTriggerButton->setEnabled(plotMode == 0);
    }
    xZoomInButton->setEnabled(!flag);
    xZoomOutButton->setEnabled(!flag);
    // The consumer receives the same flag, and the gap-free axes stay blocked while it is on.
    gapFreeConsumer->setInfiniteLoopTriggered(flag);
    for (ProtocolDataPlot* plot : gapFreePlotsByChannel) {
        plot->blockXAxis(flag);
    }
}

// Within each layout, a zoom, pop or reset on any plot is repeated on all the others, with false
// as in the other zoom calls here. The follow lambda takes a start and width from all three
// signals, so the gap-free consumer's window duration tracks the plots' width whichever way they
// changed.
void PlotTab::connectPlotZooms() {
    const auto joinPlots = [this](const QVector<ProtocolDataPlot*>& plots) {
        for (ProtocolDataPlot* leader : plots) {
            for (ProtocolDataPlot* follower : plots) {
                if (leader == follower) {
                    continue;
                }
                connect(leader, &Plot::xAxisZoomed, follower, [follower](double start, double width) {
                    follower->onHorzZoomInRequest(QRectF(start, 0.0, width, 1.0), false);
                });
                connect(leader, &Plot::zoomPopped, follower, [follower]() { follower->onZoomOutRequest(false); });
                connect(leader, &Plot::zoomReset, follower, [follower]() { follower->onZoomResetRequest(false); });
            }
        }
    };
    // The layouts are joined separately, so zooming gap-free plots leaves episodic ones untouched.
    joinPlots(gapFreePlotsByChannel);
    joinPlots(episodicPlots);
    for (ProtocolDataPlot* plot : gapFreePlotsByChannel) {
        const auto follow = [this](double, double width) { gapFreeConsumer->onDurationChanged(plainSeconds(width)); };
        connect(plot, &Plot::xAxisZoomed, this, follow);
        connect(plot, &Plot::zoomPopped, this, follow);
        connect(plot, &Plot::zoomReset, this, follow);
    }
}
