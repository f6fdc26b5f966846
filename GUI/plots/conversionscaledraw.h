#ifndef CONVERSIONSCALEDRAW_H
#define CONVERSIONSCALEDRAW_H

#include <qwt_scale_draw.h>

// Scale draw that labels a tick at v with the default label of v times a factor, so an axis
// kept in seconds can read in milliseconds or kiloseconds.
class ConversionScaleDraw : public QwtScaleDraw {
public:
    explicit ConversionScaleDraw(double conversionFactor);

    QwtText label(double value) const override;
    void setConversionFactor(double conversionFactor);
    double getConversionFactor() const;

private:
    double conversionFactor;
};

#endif
