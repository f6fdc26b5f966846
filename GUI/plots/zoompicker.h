#ifndef ZOOMPICKER_H
#define ZOOMPICKER_H

#include <qwt_plot_picker.h>

// Rubber-band picker whose horizontal- and vertical-line bands, which Qwt leaves undrawn for a
// rectangle selection, show the band of the x-only or y-only zoom across the whole canvas, with
// the coordinate that the zoom changes in the tracker.
class ZoomPicker : public QwtPlotPicker {
    Q_OBJECT

public:
    explicit ZoomPicker(QWidget* canvas);

protected:
    void drawRubberBand(QPainter* painter) const override;
    QRegion rubberBandMask() const override;
    QwtText trackerTextF(const QPointF& pos) const override;

private:
    // The band of a one-axis drag in canvas pixels; null for any other rubber band.
    QRect oneAxisBand() const;
};

#endif
