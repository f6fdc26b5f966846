/*
 * Builds the common plot widget: a grid, corner labels and three canvas pickers. A left drag zooms
 * in, with a rubber band that follows the drag mode. A right click goes back one view, and a right
 * double click goes back to the first view. Every zoom in pushes the current view onto the zoom
 * stack before changing the axes. Going back goes through backToView, which autoscales when the
 * stack is empty. Each canvas paint also calls resizeEvent(nullptr), so tick counts and label
 * positions follow the size. replotStrip redraws only part of the canvas's backing store when the
 * axes are unchanged.
 */
#include "plot.h"

#include "conversionscaledraw.h"
#include "doubleclickmachine.h"
#include "zoompicker.h"

#include <qwt_picker_machine.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_layout.h>
#include <qwt_scale_widget.h>
#include <qwt_text_label.h>

#include <QApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int PreferredSide = 100;

// The labels are children of the plot and sit outside any layout; placeLabel positions them by
// hand.
QwtTextLabel* makeCornerLabel(const QString& text, const QFont& font, QWidget* parent) {
    auto* label = new QwtTextLabel(QwtText(text), parent);
    label->setFont(font);
    label->setMargin(0);
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    return label;
}

void setLabelText(QwtTextLabel* label, const QString& text, int flags) {
    QwtText t(text, QwtText::PlainText);
    t.setRenderFlags(flags | Qt::TextSingleLine | Qt::TextDontClip);
    label->setText(t);
}

// Both right-button pickers use the same mouse pattern and differ only in their state machine.
QwtPlotPicker* makeRightButtonPicker(QWidget* canvas, QwtPickerMachine* machine) {
    auto* picker = new QwtPlotPicker(canvas);
    picker->setStateMachine(machine);
    picker->setMousePattern(QwtEventPattern::MouseSelect1, Qt::RightButton);
    picker->setTrackerMode(QwtPicker::AlwaysOff);
    return picker;
}

} // namespace

Plot::Plot(QWidget* parent, QString title, QString unit) :
    QwtPlot(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    plotLayout()->setAlignCanvasToScales(true);
    for (int axis = 0; axis < QwtPlot::axisCnt; axis++) {
        axisWidget(axis)->setMargin(0);
    }

    // The pointer is kept so that subclasses can change the factor through getXScaleDraw.
    xScaleDraw = new ConversionScaleDraw(1.0);
    setAxisScaleDraw(QwtPlot::xBottom, xScaleDraw);

    auto* plotCanvas = new QwtPlotCanvas();
    plotCanvas->setFrameStyle(0);
    setCanvas(plotCanvas);
    setCanvasBackground(QBrush(Qt::white, Qt::SolidPattern));

    auto* grid = new QwtPlotGrid();
    grid->setMajorPen(Qt::lightGray, 0.5, Qt::SolidLine);
    grid->setMinorPen(Qt::lightGray, 0.3, Qt::SolidLine);
    // Only the x axis gets minor grid lines.
    grid->enableXMin(true);
    grid->attach(this);
    grid->show();

    QFont labelFont;
    labelFont.setPointSize(10);
    titleLabel = makeCornerLabel(title, labelFont, this);
    // The unit labels start with the bare unit; setXUnit and setYUnit later wrap it in brackets.
    xUnitLabel = makeCornerLabel(unit, labelFont, this);
    yUnitLabel = makeCornerLabel(unit, labelFont, this);

    zoomPicker = new ZoomPicker(canvas());
    zoomPicker->setStateMachine(new QwtPickerDragRectMachine());
    zoomPicker->setTrackerMode(QwtPicker::ActiveOnly);
    zoomPicker->setRubberBand(QwtPicker::RectRubberBand);
    zoomPicker->setRubberBandPen(QPen(Qt::blue));
    // appended marks the start of a drag, moved updates the drag mode, and the selected rectangle
    // triggers the zoom.
    connect(zoomPicker, &QwtPlotPicker::appended, this, &Plot::onDragStarted);
    connect(zoomPicker, &QwtPlotPicker::moved, this, &Plot::onDragMoved);
    connect(zoomPicker, QOverload<const QRectF&>::of(&QwtPlotPicker::selected), this,
            &Plot::onDragEnded);

    zoomOutPicker = makeRightButtonPicker(canvas(), new QwtPickerClickPointMachine());
    connect(zoomOutPicker, QOverload<const QPointF&>::of(&QwtPlotPicker::selected), this,
            [this]() { onZoomOutRequest(true); });

    resetPicker = makeRightButtonPicker(canvas(), new DoubleClickMachine(Qt::RightButton));
    connect(resetPicker, QOverload<const QPointF&>::of(&QwtPlotPicker::selected), this,
            [this]() { onZoomResetRequest(true); });

    canvas()->setCursor(Qt::CrossCursor);

    // Starting from Qwt's current counts means the first updateTicksAndLabels only changes the
    // axes when the size calls for different counts.
    xTickCount = axisMaxMajor(QwtPlot::xBottom);
    yTickCount = axisMaxMajor(QwtPlot::yLeft);
}

QSize Plot::sizeHint() const {
    return QSize(PreferredSide, PreferredSide);
}

QSize Plot::minimumSizeHint() const {
    return QSize(PreferredSide, PreferredSide);
}

void Plot::setTitle(QString title) {
    setLabelText(titleLabel, title, Qt::AlignRight | Qt::AlignTop);
}

void Plot::setXUnit(QString unit) {
    // getXUnit then returns the text with its brackets.
    setLabelText(xUnitLabel, "[" + unit + "]", Qt::AlignLeft | Qt::AlignTop);
}

QString Plot::getXUnit() const {
    return xUnitLabel->plainText();
}

void Plot::setYUnit(QString unit) {
    setLabelText(yUnitLabel, "[" + unit + "]", Qt::AlignLeft | Qt::AlignTop);
}

QString Plot::getYUnit() const {
    return yUnitLabel->plainText();
}

void Plot::pushZoomStack() {
    zoomStack.push(currentView());
}

void Plot::pushZoomStack(QRectF view) {
    zoomStack.push(view);
}

QRectF Plot::popZoomStack() {
    return zoomStack.pop();
}

void Plot::clearZoomStack() {
    zoomStack.clear();
}

bool Plot::isEmptyZoomStack() const {
    return zoomStack.isEmpty();
}

QRectF Plot::resetZoomStack() {
    return zoomStack.reset();
}

void Plot::blockXAxis(bool blocked) {
    xAxisBlocked = blocked;
}

// Both ends move by `shift`, so the width stays the same; the x axis is untouched.
void Plot::shiftVertAxis(QwtPlot::Axis axis, double shift) {
    const QwtInterval interval = axisInterval(axis);
    setAxisScale(axis, interval.minValue() + shift, interval.maxValue() + shift);
    replot();
}

ZoomRules::DragMode_t Plot::getDragMode() const {
    return dragMode;
}

QwtPlotPicker* Plot::getZoomPicker() const {
    return zoomPicker;
}

QwtPlotPicker* Plot::getZoomOutPicker() const {
    return zoomOutPicker;
}

QwtPlotPicker* Plot::getResetPicker() const {
    return resetPicker;
}

void Plot::onZoomInRequest(QRectF rect, bool synchOtherPlots) {
    // A zero-size rectangle is ignored before anything is pushed, so the stack is unchanged.
    if (rect.height() == 0.0 || rect.width() == 0.0) {
        return;
    }
    // The view is pushed even when x is blocked, so zoom out returns to it.
    pushZoomStack();
    if (xAxisBlocked) {
        // With x blocked, the rectangle keeps the current x range and the zoom affects only y.
        rect = ZoomRules::withXRangeOf(rect, currentView());
    }
    setXRange(rect.x(), rect.width());
    recomputeXAxisFactor(rect.width());
    setYRange(rect.y(), rect.height());
    replot();
    if (synchOtherPlots) {
        // Reports the x range that was actually set, which is the unchanged one when x is blocked.
        emit xAxisZoomed(rect.x(), rect.width());
    }
}

void Plot::onHorzZoomInRequest(QRectF rect, bool synchOtherPlots) {
    // A horizontal zoom cannot change anything while x is blocked, so it is ignored without
    // pushing a view.
    if (rect.width() == 0.0 || xAxisBlocked) {
        return;
    }
    onZoomInRequest(ZoomRules::withYRangeOf(rect, currentView()), synchOtherPlots);
}

void Plot::onVertZoomInRequest(QRectF rect, bool synchOtherPlots) {
    if (rect.height() == 0.0) {
        return;
    }
    onZoomInRequest(ZoomRules::withXRangeOf(rect, currentView()), synchOtherPlots);
}

void Plot::onVertZoomFullRequest(bool synchOtherPlots) {
    pushZoomStack();
    setAxisAutoScale(QwtPlot::yLeft, true);
    // The replot computes the autoscaled interval that axisInterval reads below.
    replot();
    // Setting the autoscaled interval ends autoscale mode and keeps that interval even when
    // a later tick change recomputes the scale.
    const QwtInterval y = axisInterval(QwtPlot::yLeft);
    setAxisScale(QwtPlot::yLeft, y.minValue(), y.maxValue());
    if (synchOtherPlots) {
        const QwtInterval x = axisInterval(QwtPlot::xBottom);
        // The x axis is unchanged here; it is sent so that other plots can follow this one.
        emit xAxisZoomed(x.minValue(), x.width());
    }
}

void Plot::onZoomOutRequest(bool synchOtherPlots) {
    const QwtInterval x = backToView(&ZoomStack::pop);
    if (synchOtherPlots) {
        emit zoomPopped(x.minValue(), x.width());
    }
}

void Plot::onZoomResetRequest(bool synchOtherPlots) {
    const QwtInterval x = backToView(&ZoomStack::reset);
    if (synchOtherPlots) {
        emit zoomReset(x.minValue(), x.width());
    }
}

// `take` is either ZoomStack::pop, one step back, or ZoomStack::reset, the oldest view and an
// empty stack.
QwtInterval Plot::backToView(QRectF (ZoomStack::*take)()) {
    if (zoomStack.isEmpty()) {
        autoscaleBoth();
    } else {
        const QRectF view = (zoomStack.*take)();
        // With x blocked, only y is restored and the popped x is discarded.
        if (!xAxisBlocked) {
            setXRange(view.x(), view.width());
        }
        setYRange(view.y(), view.height());
    }
    // Replots before reading the x interval, so an autoscaled range has already been computed.
    replot();
    const QwtInterval x = axisInterval(QwtPlot::xBottom);
    // Called even when x did not change, for example with x blocked.
    recomputeXAxisFactor(x.width());
    return x;
}

void Plot::autoscaleBoth() {
    setAxisAutoScale(QwtPlot::xBottom, true);
    setAxisAutoScale(QwtPlot::yLeft, true);
    // The replot computes the autoscaled intervals; setting them as fixed scales then stops later
    // data from rescaling the axes.
    replot();
    if (!keepAutoscale) {
        const QwtInterval x = axisInterval(QwtPlot::xBottom);
        const QwtInterval y = axisInterval(QwtPlot::yLeft);
        setAxisScale(QwtPlot::xBottom, x.minValue(), x.maxValue());
        setAxisScale(QwtPlot::yLeft, y.minValue(), y.maxValue());
    }
}

void Plot::wheelEvent(QWheelEvent* event) {
    // Only the y axis moves; the shift comes from the wheel's vertical angle and the current y
    // width.
    shiftVertAxis(QwtPlot::yLeft,
                  ZoomRules::wheelShift(event->angleDelta().y(), axisInterval(QwtPlot::yLeft).width()));
}

void Plot::resizeEvent(QResizeEvent* event) {
    // A null event comes from drawCanvas, and skips the base resize handling.
    if (event != nullptr) {
        QwtPlot::resizeEvent(event);
    }
    updateTicksAndLabels(event == nullptr);
}

void Plot::drawCanvas(QPainter* painter) {
    QwtPlot::drawCanvas(painter);
    // Tick counts and labels are checked after every canvas paint, and replotStrip reaches this
    // through drawCanvas as well.
    resizeEvent(nullptr);
}

void Plot::replotStrip(double xFrom, double xTo) {
    auto* plotCanvas = qobject_cast<QwtPlotCanvas*>(canvas());
    // The scale divisions are kept from before updateAxes. If autoscaling changes them, ticks and
    // grid move everywhere, so the whole plot must be replotted.
    const QwtScaleDiv xDiv = axisScaleDiv(QwtPlot::xBottom);
    const QwtScaleDiv yDiv = axisScaleDiv(QwtPlot::yLeft);
    updateAxes();
    // Delivers layout requests that are already posted, so the canvas map and contents rectangle
    // below match the current layout.
    QApplication::sendPostedEvents(this, QEvent::LayoutRequest);
    if (plotCanvas == nullptr || axisScaleDiv(QwtPlot::xBottom) != xDiv || axisScaleDiv(QwtPlot::yLeft) != yDiv) {
        replot();
        return;
    }
    // A few pixels more on each side take the joins and the pen into the strip.
    const QwtScaleMap map = canvasMap(QwtPlot::xBottom);
    const double a = map.transform(xFrom);
    const double b = map.transform(xTo);
    const QRect contents = plotCanvas->contentsRect();
    // For example, positions at pixels 120 and 100 give left 97 and right 123, clamped to the
    // canvas contents.
    const double left = std::max(std::min(a, b) - 3.0, double(contents.left()));
    const double right = std::min(std::max(a, b) + 3.0, double(contents.right()));
    // Also catches NaN positions, since every comparison with NaN is false.
    if (!(left <= right)) {
        return; // the change is outside the view
    }
    // floor and ceil take in partly covered pixels, and the strip spans the full canvas height.
    const QRect strip(QPoint(int(std::floor(left)), contents.top()), QPoint(int(std::ceil(right)), contents.bottom()));
    // The canvas keeps its picture in a backing store: the strip is drawn again there, as the
    // canvas draws it whole. Without a store of the canvas's size the next paint draws it.
    auto* store = const_cast<QPixmap*>(plotCanvas->backingStore());
    if (store == nullptr || store->isNull() || store->size() != plotCanvas->size() * store->devicePixelRatio()) {
        plotCanvas->invalidateBackingStore();
    } else {
        QPainter painter(store);
        // The clip limits drawCanvas to the strip. The fill erases the old trace, which the items
        // would otherwise draw over.
        painter.setClipRect(strip);
        painter.fillRect(strip, canvasBackground());
        drawCanvas(&painter);
    }
    // Repaints only the strip on screen from the updated store, or from a fresh paint when the
    // store was invalidated.
    plotCanvas->update(strip);
}

void Plot::updateTicksAndLabels(bool deferReplot) {
    const int xTicks = ZoomRules::tickCount(width());
    const int yTicks = ZoomRules::tickCount(height());
    // Axes and replot change only when the counts change. Since every paint comes back here, an
    // unconditional replot would repaint without end.
    if (xTicks != xTickCount || yTicks != yTickCount) {
        xTickCount = xTicks;
        yTickCount = yTicks;
        setAxisMaxMajor(QwtPlot::xBottom, xTicks);
        setAxisMaxMajor(QwtPlot::yLeft, yTicks);
        // The right axis gets the same count as the left one.
        setAxisMaxMajor(QwtPlot::yRight, yTicks);
        if (deferReplot) {
            QMetaObject::invokeMethod(this, "replot", Qt::QueuedConnection);
        } else {
            replot();
        }
    }
    // The labels are children of the plot, so the canvas geometry in plot coordinates places them
    // directly.
    const QRect canvasRect = canvas()->geometry();
    placeLabel(yUnitLabel, canvasRect, Qt::TopLeftCorner);
    // On a canvas too narrow for both on one line, the title goes below the unit rather
    // than over it.
    QRect titleArea = canvasRect;
    // For example, a title 120 wide and a unit 40 wide on a 150-wide canvas do not fit, so the
    // title moves down by the unit label's height.
    if (titleLabel->sizeHint().width() + yUnitLabel->sizeHint().width() > canvasRect.width()) {
        titleArea.setTop(canvasRect.top() + yUnitLabel->sizeHint().height());
    }
    placeLabel(titleLabel, titleArea, Qt::TopRightCorner);
    placeLabel(xUnitLabel, canvasRect, Qt::BottomRightCorner);
}

void Plot::placeLabel(QwtTextLabel* label, const QRect& canvas, Qt::Corner corner) {
    QRect r(QPoint(0, 0), label->sizeHint());
    switch (corner) {
    case Qt::TopRightCorner:
        r.moveTopRight(canvas.topRight());
        break;
    case Qt::BottomRightCorner:
        r.moveBottomRight(canvas.bottomRight());
        break;
    // Any corner other than the two right ones places the label at the top left.
    default:
        r.moveTopLeft(canvas.topLeft());
        break;
    }
    // Geometry is set only when it differs, since this runs after every canvas paint.
    if (label->geometry() != r) {
        label->setGeometry(r);
    }
}

// Does nothing here; subclasses that rescale the x labels override it.
void Plot::recomputeXAxisFactor(double) {
}

void Plot::setZoomPickersEnabled(bool enabled) {
    zoomPicker->setEnabled(enabled);
    zoomOutPicker->setEnabled(enabled);
    resetPicker->setEnabled(enabled);
}

ConversionScaleDraw* Plot::getXScaleDraw() const {
    return xScaleDraw;
}

void Plot::onDragStarted(const QPointF& p) {
    dragOrigin = p;
    const QRectF view = currentView();
    const QSize pixels = canvas()->size();
    // The ratio of view units to canvas pixels at the drag's start is what the drag mode is judged
    // by during moves.
    pixelRatioFactor = ZoomRules::pixelRatioFactor(view.width(), view.height(), pixels.width(),
                                                   pixels.height());
    dragMode = ZoomRules::DragRect;
    zoomPicker->setRubberBand(QwtPicker::RectRubberBand);
}

void Plot::onDragMoved(const QPointF& p) {
    // Each move decides the mode again from the origin to the current point, so a drag can switch
    // between rectangle and single-axis zoom before release.
    dragMode = ZoomRules::dragMode(dragOrigin, p, pixelRatioFactor);
    switch (dragMode) {
    case ZoomRules::DragYOnly:
        zoomPicker->setRubberBand(QwtPicker::VLineRubberBand);
        break;
    case ZoomRules::DragXOnly:
        zoomPicker->setRubberBand(QwtPicker::HLineRubberBand);
        break;
    case ZoomRules::DragRect:
        zoomPicker->setRubberBand(QwtPicker::RectRubberBand);
        break;
    }
}

void Plot::onDragEnded(const QRectF& rect) {
    // The final rectangle is cut to the last drag mode against the current view, and the zoom is
    // always reported to the other plots.
    onZoomInRequest(ZoomRules::applyDragMode(rect, dragMode, currentView()), true);
}

QRectF Plot::currentView() const {
    const QwtInterval x = axisInterval(QwtPlot::xBottom);
    const QwtInterval y = axisInterval(QwtPlot::yLeft);
    // The rectangle's top is the y minimum, so its height is the y width, matching setYRange and
    // the zoom stack.
    return QRectF(x.minValue(), y.minValue(), x.width(), y.width());
}

void Plot::setXRange(double start, double width) {
    setAxisScale(QwtPlot::xBottom, start, start + width);
}

void Plot::setYRange(double start, double width) {
    setAxisScale(QwtPlot::yLeft, start, start + width);
}
