#ifndef IVSERIES_H
#define IVSERIES_H

#include <QString>

// How the I/V graph opens the series of a new run, without widgets.

// The new-data selector's entries.
enum IvNewData_t { IvReplace = 0, IvAppend = 1 };

struct IvSeriesOpening {
    // "Replace" on a plot of exactly one curve: that curve, title and colour kept, takes the run.
    bool keepLoneCurve = false;
    // "Replace" otherwise: every curve and formula goes before the new curve comes.
    bool clearCurves = false;
    // The reference scales and the plot's units come from this run's result.
    bool takeReference = false;
    // The data table starts again.
    bool clearTable = false;
    // Of the new curve; unused when the lone curve is kept.
    QString title;
    // Of the new curve; empty for the colour of its curve type.
    QString colorName;
};

// curves: every curve on the plot now, fit curves included.
IvSeriesOpening planSeriesOpening(int newData, int curves, bool recording, const QString& seriesName);

// Factor that brings a run's currents into the unit of the reference series: the ratio of the
// scales, or 1 when it lies between 0.75 and 1.5 (the same unit).
double currentRescaleFactor(double resultScale, double referenceScale);

#endif
