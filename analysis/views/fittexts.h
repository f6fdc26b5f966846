#ifndef FITTEXTS_H
#define FITTEXTS_H

#include <QString>

class BoltzmannSigmoidFitModel;
class LinearFitModel;

// Lab-book texts of the fits, without widgets.

// "histogram gaussian fit, mean current: 12.5 pA, current std: 3 pA" for kind "current" (or
// "voltage"); mean and sigma in the histogram's unit prefix, unit "A" or "V".
QString histogramFitText(const QString& kind, double mean, double sigma, int prefix, const char* unit);

// Where the fitted line crosses zero current: -offset / slope, exactly 0 for a zero offset.
double reversalVoltage(double offset, double slope);

// Units of the plotted series: multipliers from the plotted voltage and current to volts and
// amperes.
struct IvScales {
    double voltage;
    double current;
};

QString linearFitText(const QString& series, const LinearFitModel& model, IvScales scales);
QString boltzmannFitText(const QString& series, const BoltzmannSigmoidFitModel& model, IvScales scales);

#endif
