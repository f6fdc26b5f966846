/*
 * Axis labels that show each tick value multiplied by a settable factor, while the scale itself
 * keeps the unconverted values.
 */
#include "conversionscaledraw.h"

ConversionScaleDraw::ConversionScaleDraw(double conversionFactor) :
    conversionFactor(conversionFactor) {
}

QwtText ConversionScaleDraw::label(double value) const {
    return QwtAbstractScaleDraw::label(value * conversionFactor);
}

void ConversionScaleDraw::setConversionFactor(double conversionFactor) {
    this->conversionFactor = conversionFactor;
    // Qwt caches tick labels, so without this the old factor's text would stay on screen.
    invalidateCache();
}

double ConversionScaleDraw::getConversionFactor() const {
    return conversionFactor;
}
