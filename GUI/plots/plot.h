#ifndef PLOT_H
#define PLOT_H

#include "zoomrules.h"
#include "zoomstack.h"

#include <qwt_plot.h>

#include <QRectF>
#include <QString>

class ConversionScaleDraw;
class QwtPlotPicker;
class QwtTextLabel;
class ZoomPicker;

// Base of every plot: white canvas with a grey grid, three corner labels (title, x unit,
// y unit), mouse zooming with a stack of earlier views, wheel shifting of the y axis and tick
// density that follows the widget's size. Every zoom takes `synchOtherPlots`: when true the
// plot reports its new x axis so a container can repeat the zoom on its other plots.
class Plot : public QwtPlot {
    Q_OBJECT

public:
    Plot(QWidget* parent, QString title, QString unit);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void setTitle(QString title);
    void setXUnit(QString unit);
    QString getXUnit() const;
    void setYUnit(QString unit);
    QString getYUnit() const;

    void pushZoomStack();
    void pushZoomStack(QRectF view);
    // Only for a non-empty stack.
    QRectF popZoomStack();
    void clearZoomStack();
    bool isEmptyZoomStack() const;
    // The oldest view, emptying the stack; (0, 0, 1000, 1000) when the stack is empty.
    QRectF resetZoomStack();

    void blockXAxis(bool blocked);
    void shiftVertAxis(QwtPlot::Axis axis, double shift);

    ZoomRules::DragMode_t getDragMode() const;
    QwtPlotPicker* getZoomPicker() const;
    QwtPlotPicker* getZoomOutPicker() const;
    QwtPlotPicker* getResetPicker() const;

    void drawCanvas(QPainter* painter) override;

    // Like replot(), but with unchanged axes only the canvas strip between the plot
    // positions xFrom and xTo is drawn again and goes to the screen: the rest shows the same
    // as before, and the corner labels outside the strip need no repaint.
    void replotStrip(double xFrom, double xTo);

public slots:
    void onZoomInRequest(QRectF rect, bool synchOtherPlots);
    void onHorzZoomInRequest(QRectF rect, bool synchOtherPlots);
    void onVertZoomInRequest(QRectF rect, bool synchOtherPlots);
    void onVertZoomFullRequest(bool synchOtherPlots);
    void onZoomOutRequest(bool synchOtherPlots);
    void onZoomResetRequest(bool synchOtherPlots);

signals:
    void xAxisZoomed(double xStart, double xWidth);
    void zoomPopped(double xStart, double xWidth);
    void zoomReset(double xStart, double xWidth);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Called with the new x width after every change of the x axis by a zoom.
    virtual void recomputeXAxisFactor(double xWidth);

    void setZoomPickersEnabled(bool enabled);
    ConversionScaleDraw* getXScaleDraw() const;

    bool keepAutoscale = false;

private:
    void onDragStarted(const QPointF& p);
    void onDragMoved(const QPointF& p);
    void onDragEnded(const QRectF& rect);

    QRectF currentView() const;
    void setXRange(double start, double width);
    void setYRange(double start, double width);
    // Autoscales both axes once; without keep-autoscale the result is then frozen.
    void autoscaleBoth();
    // Back to the view that take() gives from the zoom stack (autoscaled when it is empty);
    // returns the x interval shown then.
    QwtInterval backToView(QRectF (ZoomStack::*take)());
    // A paint may not replot directly, so a tick change found while painting replots later.
    void updateTicksAndLabels(bool deferReplot);
    static void placeLabel(QwtTextLabel* label, const QRect& canvas, Qt::Corner corner);

    ZoomPicker* zoomPicker;
    QwtPlotPicker* zoomOutPicker;
    QwtPlotPicker* resetPicker;
    ZoomRules::DragMode_t dragMode = ZoomRules::DragRect;
    double pixelRatioFactor = 1.0;
    QwtTextLabel* titleLabel;
    QwtTextLabel* xUnitLabel;
    QwtTextLabel* yUnitLabel;
    int xTickCount;
    int yTickCount;
    bool xAxisBlocked = false;
    QPointF dragOrigin;
    ConversionScaleDraw* xScaleDraw;
    ZoomStack zoomStack;
};

#endif
