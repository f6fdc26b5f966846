/*
 * A plot row: one ProtocolDataPlot on the left and a column of y-zoom buttons on the right, plus a
 * relevant-trace button that is enabled when an estimated range is handed in and disabled again
 * once it is used. Each vertical zoom starts from the plot's present y interval, asks WindowZooms
 * for the new span and passes it to the plot with true. setPlot builds the buttons, so until it
 * has run the zoom slots do nothing and the relevant-trace button is absent. The subplot deletes
 * its plot when it is destroyed.
 */
#include "protocolsubplot.h"

#include "protocoldataplot.h"
#include "windowzooms.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int IconSide = 24;
constexpr int ButtonSide = 26;

// Lower bound and width of the plot's y interval; no width for an invalid one.
WindowZooms::Span ySpan(const ProtocolDataPlot* plot) {
    const QwtInterval y = plot->axisInterval(QwtPlot::yLeft);
    return {y.minValue(), y.isValid() ? y.width() : 0.0};
}

} // namespace

ProtocolSubPlot::ProtocolSubPlot() {
    rowLayout = new QHBoxLayout(this);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    buttonColumn = new QVBoxLayout();
    rowLayout->addLayout(buttonColumn);
}

// Deleting a child widget takes it out of this widget's children, so the base destructor will not
// reach it again.
ProtocolSubPlot::~ProtocolSubPlot() {
    delete plot;
}

QPushButton* ProtocolSubPlot::addButton(const QString& icon, const QString& toolTip) {
    auto* button = new QPushButton(this);
    button->setCheckable(false);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(IconSide, IconSide));
    button->setFixedSize(ButtonSide, ButtonSide);
    button->setToolTip(toolTip);
    buttonColumn->addWidget(button);
    return button;
}

// Only the first non-null plot is taken. Later calls return early, so the buttons are added once.
void ProtocolSubPlot::setPlot(ProtocolDataPlot* newPlot) {
    if (plot || !newPlot) {
        return;
    }
    plot = newPlot;
    // Before the button column, which the constructor already added.
    rowLayout->insertWidget(0, plot);

    connect(addButton(":/imgs/zoom+.png", "Y-Axis zoom in"), &QPushButton::clicked, this, &ProtocolSubPlot::onZoomIn);
    connect(addButton(":/imgs/zoom-.png", "Y-Axis zoom out"), &QPushButton::clicked, this, &ProtocolSubPlot::onZoomOut);
    connect(addButton(":/imgs/zoom full.png", "Full trace Y-Axis zoom"), &QPushButton::clicked, this,
            &ProtocolSubPlot::onZoomAuto);
    relevantTraceButton =
        addButton(":/imgs/zoom range.png", "Relevant trace zoom\nNOTE: this feature is enabled by specific analysis");
    relevantTraceButton->setEnabled(false);
    connect(relevantTraceButton, &QPushButton::clicked, this, &ProtocolSubPlot::onZoomEstimated);

    auto* filler = new QWidget(this);
    filler->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::MinimumExpanding);
    buttonColumn->addWidget(filler);
}

// The stored range waits for the relevant-trace button, which is enabled only if setPlot has
// created it.
void ProtocolSubPlot::setEstimatedRange(double lower, double upper) {
    estimatedLower = lower;
    estimatedUpper = upper;
    enableEstimatedRangeBtn(true);
}

void ProtocolSubPlot::getEstimatedRange(double& lower, double& upper) const {
    lower = estimatedLower;
    upper = estimatedUpper;
}

void ProtocolSubPlot::enableEstimatedRangeBtn(bool enabled) {
    if (relevantTraceButton) {
        relevantTraceButton->setEnabled(enabled);
    }
}

void ProtocolSubPlot::niceRange(double& lower, double& upper) {
    WindowZooms::niceRange(lower, upper);
}

void ProtocolSubPlot::zoomTo(double lower, double upper) {
    if (plot) {
        plot->onVertZoomInRequest(QRectF(0.0, lower, 1.0, upper - lower), true);
    }
}

void ProtocolSubPlot::onZoomIn() {
    if (plot) {
        const WindowZooms::Span y = WindowZooms::vertZoomIn(ySpan(plot).start, ySpan(plot).width);
        plot->onVertZoomInRequest(QRectF(0.0, y.start, 1.0, y.width), true);
    }
}

void ProtocolSubPlot::onZoomOut() {
    if (plot) {
        const WindowZooms::Span y = WindowZooms::vertZoomOut(ySpan(plot).start, ySpan(plot).width);
        plot->onVertZoomInRequest(QRectF(0.0, y.start, 1.0, y.width), true);
    }
}

void ProtocolSubPlot::onZoomAuto() {
    if (plot) {
        plot->onVertZoomFullRequest(true);
    }
}

// niceRange rewrites the stored bounds in place, so they stay rounded. The button stays off until
// setEstimatedRange is called again.
void ProtocolSubPlot::onZoomEstimated() {
    niceRange(estimatedLower, estimatedUpper);
    zoomTo(estimatedLower, estimatedUpper);
    enableEstimatedRangeBtn(false);
}
