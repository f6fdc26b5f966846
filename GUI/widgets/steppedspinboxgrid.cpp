/*
 * Pure functions of the step grid, free of widget state: they set how many decimals a step needs,
 * snap and move values along the grid, and check or rewrite typed text.
 */
#include "steppedspinboxgrid.h"

#include <cmath>

namespace SteppedSpinBoxGrid {

namespace {

constexpr double DecimalsTolerance = 0.05;
constexpr int MaxDecimals = 3;

bool isWholeNumber(double s) {
    return s >= 1.0 && std::fabs(s - std::round(s)) <= DecimalsTolerance;
}

// Digits written after the decimal point of a number text (0 without a point).
int digitsAfterPoint(const QString& text, const QLocale& locale) {
    const int point = text.indexOf(locale.decimalPoint());
    if (point < 0) {
        return 0;
    }
    int digits = 0;
    for (int i = point + 1; i < text.size() && text.at(i).isDigit(); ++i) {
        ++digits;
    }
    return digits;
}

} // namespace

// Example: step 0.25 tries 0.25 (below 1), then 2.5 (0.5 from whole), then 25 (whole), which gives
// 2 decimals.
int decimalsForStep(double step) {
    double scale = 1.0;
    for (int decimals = 0; decimals < MaxDecimals; ++decimals) {
        if (isWholeNumber(step * scale)) {
            return decimals;
        }
        scale *= 10.0;
    }
    return MaxDecimals;
}

bool hasGrid(double step) {
    return std::isfinite(step) && step > 0.0;
}

double stepFrom(double value, int steps, double step, double min, double max) {
    // Example: value 0.37, step 0.25 and one step give round(1.48) = 1, so the result is 0.25 * 2
    // = 0.5 before clamping.
    double v = step * (steps + std::round(value / step));
    if (v < min) {
        v = min;
    }
    if (v > max) {
        v = max;
    }
    return v;
}

bool isOnGrid(double value, double step, int decimals) {
    const double ratio = value / step;
    const double distance = step * std::fabs(ratio - std::round(ratio));
    // Example: step 0.25, 2 decimals and value 0.26 give a distance of 0.01; 0.01 * 100 = 1 is not
    // below 0.5, so the value is off the grid.
    return distance * std::pow(10.0, decimals) < 0.5;
}

QString fixupText(double value, double step, double min, double max, int decimals, const QLocale& locale) {
    double v = step * std::round(value / step);
    if (v > max) {
        v -= step;
    } else if (v < min) {
        v += step;
    }
    // Tries six significant digits first and falls back to fixed decimals only when that text has
    // more fraction digits than the box shows.
    const QString text = locale.toString(v, 'g', 6);
    if (digitsAfterPoint(text, locale) > decimals) {
        return locale.toString(v, 'f', decimals);
    }
    return text;
}

} // namespace SteppedSpinBoxGrid
