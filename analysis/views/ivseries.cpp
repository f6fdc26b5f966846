/*
 * Decides how the I/V graph opens a new run's series, and the factor that scales a run's currents
 * to the reference series. Both are plain functions with no widget state.
 */
#include "ivseries.h"

namespace {

const char* const seriesColorNames[] = {"LightSalmon", "SteelBlue",     "Yellow",  "Fuchsia", "PaleGreen",
                                        "PaleTurquoise", "Cornsilk", "HotPink", "Peru",    "Maroon"};
const int seriesColors = sizeof(seriesColorNames) / sizeof(seriesColorNames[0]);

} // namespace

IvSeriesOpening planSeriesOpening(int newData, int curves, bool recording, const QString& seriesName) {
    IvSeriesOpening plan;
    if (newData == IvAppend) {
        // Series are numbered by every curve on the plot, fit curves included.
        const int n = curves + 1;
        // Only the first series of an appended plot sets the reference. Titles run from the count,
        // so with 2 curves on the plot the new one is "Series 3" with colour entry 3 % 10.
        plan.takeReference = n == 1;
        plan.title = recording ? seriesName : QStringLiteral("Series %1").arg(n);
        plan.colorName = QString::fromLatin1(seriesColorNames[n % seriesColors]);
        return plan;
    }
    plan.takeReference = true;
    plan.clearTable = true;
    // With one curve the curve is reused; with zero or several the plot is cleared.
    plan.keepLoneCurve = curves == 1;
    plan.clearCurves = !plan.keepLoneCurve;
    plan.title = recording ? seriesName : QStringLiteral("Series 1");
    return plan;
}

double currentRescaleFactor(double resultScale, double referenceScale) {
    const double r = resultScale / referenceScale;
    // The bounds 0.75 and 1.5 count as the same unit, and a NaN ratio also gives 1. For example,
    // scales 1e-9 over 1e-12 give 1000, while 1.2 gives 1.
    return r < 0.75 || r > 1.5 ? r : 1.0;
}
