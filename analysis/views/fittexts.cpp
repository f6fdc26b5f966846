/*
 * Builds the lab-book sentences for the histogram, linear and Boltzmann fits by joining fixed
 * labels with value texts from fitValueText. The I/V fits arrive in the plotted units, so
 * valueText first turns the plot's scale into a unit prefix, and fitValueText then moves each
 * value to a readable size.
 */
#include "fittexts.h"

#include "boltzmannsigmoidfitmodel.h"
#include "fitvaluetext.h"
#include "linearfitmodel.h"

namespace {

// The scale only picks the prefix and the value itself is not multiplied: a series plotted in pA
// has scale 1e-12, which becomes the prefix four steps below the plain one.
QString valueText(double value, double scale, const char* unit) {
    return fitValueText(dvkCommLib::Measurement{value, prefixOfScale(scale), unit});
}

} // namespace

QString histogramFitText(const QString& kind, double mean, double sigma, int prefix, const char* unit) {
    return QStringLiteral("histogram gaussian fit, mean ") + kind + QStringLiteral(": ") +
           fitValueText({mean, prefix, unit}) + QStringLiteral(", ") + kind + QStringLiteral(" std: ") +
           fitValueText({sigma, prefix, unit});
}

// A zero slope with a non-zero offset divides by zero and gives an infinity, which niceMeasurement
// shows with the plain prefix.
double reversalVoltage(double offset, double slope) {
    // -0.0 / slope would give a negative zero, written "-0".
    return offset == 0.0 ? 0.0 : -offset / slope;
}

QString linearFitText(const QString& series, const LinearFitModel& model, IvScales scales) {
    // The conductance's scale is the current's over the voltage's: pA against mV gives 1e-12 /
    // 1e-3 = 1e-9, the prefix three steps below plain siemens. The reversal voltage is in plotted
    // volts, because offset is a current and slope is current per voltage: offset 20 and slope 2
    // give -10.
    return series + QStringLiteral(", linear fit, conductance: ") +
           valueText(model.slope, scales.current / scales.voltage, "S") + QStringLiteral(", current offset: ") +
           valueText(model.offset, scales.current, "A") + QStringLiteral(", voltage reversal: ") +
           valueText(reversalVoltage(model.offset, model.slope), scales.voltage, "V");
}

QString boltzmannFitText(const QString& series, const BoltzmannSigmoidFitModel& model, IvScales scales) {
    return series + QStringLiteral(", boltzmann sigmoid fit, min activation: ") +
           valueText(model.minActivation, scales.current, "A") + QStringLiteral(", max activation: ") +
           valueText(model.maxActivation, scales.current, "A") + QStringLiteral(", half activation voltage: ") +
           valueText(model.halfActivationVoltage, scales.voltage, "V") + QStringLiteral(", inverse slope: ") +
           valueText(model.inverseSlope, scales.voltage, "V");
}
