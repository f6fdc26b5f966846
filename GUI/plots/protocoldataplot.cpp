/*
 * Draws one channel's live data on a plot whose y axis follows the channel's measurement range and
 * whose x axis runs from zero to the protocol duration, and lets a click set a software trigger.
 * Two pickers on the canvas stay off until onEnableTriggerPicker switches them on in place of the
 * zoom pickers. A pick emits triggerEnabled, shows the dashed markers and asks for zoom mode again
 * through disableTriggerPicker. The trigger is kept as triggerLevel and triggerXFraction, so later
 * range and duration changes move the markers with the axes and report the new coordinates through
 * updateTriggerX and updateTriggerY.
 */
#include "protocoldataplot.h"

#include "conversionscaledraw.h"
#include "timeaxisprefix.h"

#include <qwt_picker_machine.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_picker.h>

#include <QBitmap>

namespace {

// Prefix text from the library's table followed by the unit; a prefix index outside the table
// yields the bare unit.
QString unitLabel(int prefix, const std::string& unit) {
    const QString pfx = prefix >= 0 && prefix < dvkCommLib::UnitPfxNum
                            ? QString::fromStdString(dvkCommLib::unitPrefixes[prefix])
                            : QString();
    return pfx + QString::fromStdString(unit);
}

// Value in prefix `from` expressed in prefix `to`.
double convertPrefix(double value, int from, int to) {
    dvkCommLib::Measurement m{value, from, std::string()};
    m.convertValue(to);
    return m.value;
}

// Compares every field, so a change of step or unit alone still counts as a new range.
bool sameRange(const dvkCommLib::RangedMeasurement_t& a, const dvkCommLib::RangedMeasurement_t& b) {
    return a.min == b.min && a.max == b.max && a.step == b.step && a.prefix == b.prefix &&
           a.unit == b.unit;
}

// A single click emits one selected point; the picker draws no tracker text and stays off until
// trigger mode turns it on.
QwtPlotPicker* makeTriggerPicker(QWidget* canvas, Qt::MouseButton button) {
    auto* picker = new QwtPlotPicker(canvas);
    picker->setStateMachine(new QwtPickerClickPointMachine());
    picker->setTrackerMode(QwtPicker::AlwaysOff);
    picker->setMousePattern(QwtEventPattern::MouseSelect1, button);
    picker->setEnabled(false);
    return picker;
}

// A dashed green line attached to the plot, hidden until a trigger is shown.
QwtPlotMarker* makeTriggerMarker(QwtPlotMarker::LineStyle style, QwtPlot* plot) {
    auto* marker = new QwtPlotMarker();
    marker->setLineStyle(style);
    marker->setLinePen(Qt::green, 1.0, Qt::DashLine);
    marker->attach(plot);
    marker->hide();
    return marker;
}

// Black strokes of the image become the cursor; everything else is see-through.
std::unique_ptr<QCursor> makeTriggerCursor() {
    const QPixmap image(":/imgs/cursor rise.png");
    // Without the resource image, trigger mode falls back to the same cross cursor used for
    // zooming.
    if (image.isNull()) {
        return std::make_unique<QCursor>(Qt::CrossCursor);
    }
    const QBitmap bitmap = QBitmap::fromImage(image.toImage(), Qt::ThresholdDither);
    return std::make_unique<QCursor>(bitmap, bitmap);
}

} // namespace

ProtocolDataPlot::ProtocolDataPlot(int channelIdx, QWidget* parent, QString title, QString unit) :
    Plot(parent, title, unit),
    channelIdx(channelIdx) {
    // Registered so triggerEnabled can carry the enum over queued connections.
    qRegisterMetaType<ProtocolDataPlot::TriggerType_t>("ProtocolDataPlot::TriggerType_t");

    risePicker = makeTriggerPicker(canvas(), Qt::LeftButton);
    fallPicker = makeTriggerPicker(canvas(), Qt::RightButton);
    // A click always passes notifyPlotTab as true; callers of the public slots choose the value
    // themselves.
    connect(risePicker, QOverload<const QPointF&>::of(&QwtPlotPicker::selected), this,
            [this](const QPointF& p) { onRiseTriggerRequest(p, true); });
    connect(fallPicker, QOverload<const QPointF&>::of(&QwtPlotPicker::selected), this,
            [this](const QPointF& p) { onFallTriggerRequest(p, true); });

    horizontalMarker = makeTriggerMarker(QwtPlotMarker::HLine, this);
    verticalMarker = makeTriggerMarker(QwtPlotMarker::VLine, this);
    triggerCursor = makeTriggerCursor();

    // Zoom mode is the starting state. The trigger pickers were created disabled, and the two mode
    // slots switch the two sets of pickers in opposite directions.
    setZoomPickersEnabled(true);
    canvas()->setCursor(Qt::CrossCursor);
}

ProtocolDataPlot::~ProtocolDataPlot() = default;

// Both the initial and the current range start from range; later updates compare against
// currentRange and convert from it.
void ProtocolDataPlot::initializeRange(dvkCommLib::RangedMeasurement_t range) {
    initialRange = range;
    currentRange = range;
    setAxisScale(QwtPlot::yLeft, range.min, range.max);
    setYUnit(unitLabel(range.prefix, range.unit));
    replot();
}

QwtPlotPicker* ProtocolDataPlot::getRisePicker() const {
    return risePicker;
}

QwtPlotPicker* ProtocolDataPlot::getFallPicker() const {
    return fallPicker;
}

const QwtPlotMarker* ProtocolDataPlot::getHorizontalTriggerMarker() const {
    return horizontalMarker;
}

const QwtPlotMarker* ProtocolDataPlot::getVerticalTriggerMarker() const {
    return verticalMarker;
}

dvkCommLib::Measurement ProtocolDataPlot::getTimeWidth() const {
    return timeWidth;
}

void ProtocolDataPlot::onEnableTriggerPicker() {
    setZoomPickersEnabled(false);
    setTriggerPickersEnabled(true);
    canvas()->setCursor(*triggerCursor);
}

void ProtocolDataPlot::onDisableTriggerPicker() {
    setZoomPickersEnabled(true);
    setTriggerPickersEnabled(false);
    canvas()->setCursor(Qt::CrossCursor);
}

void ProtocolDataPlot::setTriggerPickersEnabled(bool enabled) {
    risePicker->setEnabled(enabled);
    fallPicker->setEnabled(enabled);
}

void ProtocolDataPlot::onEnableTriggerMarker(double x, double y) {
    showTriggerMarkers(x, y);
}

void ProtocolDataPlot::onDisableTriggerMarker() {
    horizontalMarker->hide();
    verticalMarker->hide();
    replot();
}

void ProtocolDataPlot::onRangeUpdated(dvkCommLib::RangedMeasurement_t newRange) {
    // An unchanged range only redraws, leaving any zoom and the trigger level as they are.
    if (sameRange(newRange, currentRange)) {
        replot();
        return;
    }
    const int oldPrefix = currentRange.prefix;
    currentRange = newRange;

    // The shown interval, which may be zoomed, is carried into the new prefix instead of being
    // reset to the range's min and max.
    const QwtInterval y = axisInterval(QwtPlot::yLeft);
    setAxisScale(QwtPlot::yLeft, convertPrefix(y.minValue(), oldPrefix, newRange.prefix),
                 convertPrefix(y.maxValue(), oldPrefix, newRange.prefix));
    setYUnit(unitLabel(newRange.prefix, newRange.unit));

    // A visible horizontal marker means a trigger is set; its level is re-expressed in the new
    // prefix and sent out so the tab's y box follows.
    if (horizontalMarker->isVisible()) {
        triggerLevel = convertPrefix(triggerLevel, oldPrefix, newRange.prefix);
        horizontalMarker->setYValue(triggerLevel);
        emit updateTriggerY(triggerLevel);
    }
    replot();
}

void ProtocolDataPlot::onDurationUpdated(double duration) {
    // The x axis always starts at zero, so a fraction of its width is also a position on it.
    setAxisScale(QwtPlot::xBottom, 0.0, duration);
    recomputeXAxisFactor(duration);
    // Example: a trigger picked at x 0.3 on a 1.2 wide axis has fraction 0.25, so a new duration
    // of 2.0 puts the marker at 0.5.
    if (verticalMarker->isVisible()) {
        const double x = duration * triggerXFraction;
        verticalMarker->setXValue(x);
        emit updateTriggerX(x);
    }
    replot();
}

void ProtocolDataPlot::onRiseTriggerRequest(QPointF p, bool notifyPlotTab) {
    pickTrigger(TriggerRise, p, notifyPlotTab);
}

void ProtocolDataPlot::onFallTriggerRequest(QPointF p, bool notifyPlotTab) {
    pickTrigger(TriggerFall, p, notifyPlotTab);
}

// Order matters: listeners learn of the trigger first, then the markers store its fraction against
// the current axis width, and the last signal brings every connected plot back to zoom mode.
void ProtocolDataPlot::pickTrigger(TriggerType_t type, const QPointF& p, bool notifyPlotTab) {
    emit triggerEnabled(type, p.x(), p.y(), channelIdx, notifyPlotTab);
    showTriggerMarkers(p.x(), p.y());
    emit disableTriggerPicker();
}

void ProtocolDataPlot::showTriggerMarkers(double x, double y) {
    // Stored for onDurationUpdated and onRangeUpdated, which move the markers when the axes
    // change.
    triggerXFraction = fractionOfXWidth(x);
    triggerLevel = y;
    horizontalMarker->setYValue(y);
    verticalMarker->setXValue(x);
    horizontalMarker->show();
    verticalMarker->show();
    replot();
}

// A zero-width axis has no fraction to keep; 0 keeps a later duration change finite.
double ProtocolDataPlot::fractionOfXWidth(double x) const {
    const double width = axisInterval(QwtPlot::xBottom).width();
    return width != 0.0 ? x / width : 0.0;
}

void ProtocolDataPlot::recomputeXAxisFactor(double xWidth) {
    // timeWidth is refreshed on every call, but the label factor and unit text change only when
    // the chosen prefix differs from the one last applied.
    const TimeAxisPrefix t = TimeAxisPrefix::forWidth(xWidth);
    timeWidth = dvkCommLib::Measurement{t.value, t.prefix, "s"};
    if (t.prefix == appliedTimePrefix) {
        return;
    }
    appliedTimePrefix = t.prefix;
    getXScaleDraw()->setConversionFactor(TimeAxisPrefix::labelFactor(t.prefix));
    setXUnit(unitLabel(t.prefix, "s"));
}
