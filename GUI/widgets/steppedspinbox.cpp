/*
 * A spin box whose range, step, decimals and value follow a ranged measurement. When the step is
 * positive and finite, validation, fixup and stepping go through SteppedSpinBoxGrid so that values
 * stay on the step's grid; otherwise the plain QDoubleSpinBox behaviour applies. The fields min,
 * max, step, prefix and unit keep the measurement as given, which can differ from the range the
 * box actually uses.
 */
#include "steppedspinbox.h"

#include "steppedspinboxgrid.h"

namespace {

// Multiplies when the new prefix is smaller and divides otherwise, so prefixFactor is always given
// the larger prefix first.
double rescaleToPrefix(double value, int oldPrefix, int newPrefix) {
    if (newPrefix < oldPrefix) {
        return value * dvkCommLib::prefixFactor(oldPrefix, newPrefix);
    }
    // Divide so that a round trip through a smaller prefix gives the value back exactly.
    return value / dvkCommLib::prefixFactor(newPrefix, oldPrefix);
}

} // namespace

SteppedSpinBox::SteppedSpinBox(QWidget* parent) :
    QDoubleSpinBox(parent) {
}

void SteppedSpinBox::setRangedMeasurement(dvkCommLib::RangedMeasurement_t measurement, RangeType_t rangeType) {
    const double value = this->value();
    const int oldPrefix = prefix;

    switch (rangeType) {
    case RangeMinMax:
        setRange(measurement.min, measurement.max);
        break;
    case RangeZeroMax:
        setRange(0.0, measurement.max);
        break;
    // Example: min 10 and max 50 give a span of 40 and a range of -40 to 40.
    case RangeSymmetric: {
        const double span = measurement.max - measurement.min;
        setRange(-span, span);
        break;
    }
    }
    // A step the base would refuse (negative, not a number) leaves the box without a grid.
    setSingleStep(SteppedSpinBoxGrid::hasGrid(measurement.step) ? measurement.step : 0.0);
    setDecimals(SteppedSpinBoxGrid::decimalsForStep(measurement.step));

    min = measurement.min;
    max = measurement.max;
    step = measurement.step;
    prefix = measurement.prefix;
    unit = measurement.unit;

    // The value was read before setRange could clamp it, and it is rescaled from the old prefix to
    // the new one. stepBy(0) then snaps it to the nearest grid point inside the range.
    setValue(rescaleToPrefix(value, oldPrefix, prefix));
    stepBy(0);
}

dvkCommLib::RangedMeasurement_t SteppedSpinBox::getRangedMeasurement() const {
    dvkCommLib::RangedMeasurement_t measurement;
    measurement.min = min;
    measurement.max = max;
    measurement.step = step;
    measurement.prefix = prefix;
    measurement.unit = unit;
    return measurement;
}

int SteppedSpinBox::getPrefix() const {
    return prefix;
}

QString SteppedSpinBox::getUnit() const {
    // A prefix outside the prefix table gives the bare unit.
    if (prefix < 0 || prefix >= dvkCommLib::UnitPfxNum) {
        return QString::fromStdString(unit);
    }
    return QString::fromStdString(dvkCommLib::unitPrefixes[static_cast<size_t>(prefix)] + unit);
}

void SteppedSpinBox::copySettings(SteppedSpinBox* other) {
    if (other == nullptr) {
        return;
    }
    // Copies the range, decimals and step the other box actually uses, which for RangeZeroMax or
    // RangeSymmetric differ from its stored min and max. Decimals are set before the value so that
    // the value is not rounded to the old decimals.
    const double otherMin = other->minimum();
    const double otherMax = other->maximum();
    const int otherDecimals = other->decimals();
    const double otherStep = other->singleStep();
    const double otherValue = other->value();

    prefix = other->prefix;
    step = other->step;
    min = other->min;
    max = other->max;
    unit = other->unit;

    setRange(otherMin, otherMax);
    setDecimals(otherDecimals);
    setSingleStep(otherStep);
    setValue(otherValue);
}

QValidator::State SteppedSpinBox::validate(QString& text, int& pos) const {
    const QValidator::State state = QDoubleSpinBox::validate(text, pos);
    if (state != QValidator::Acceptable || !SteppedSpinBoxGrid::hasGrid(singleStep())) {
        return state;
    }
    // Text that parses but lies off the grid is downgraded to Intermediate, so the user can keep
    // typing and fixup runs if editing ends there.
    const bool onGrid = SteppedSpinBoxGrid::isOnGrid(parse(text), singleStep(), decimals());
    return onGrid ? QValidator::Acceptable : QValidator::Intermediate;
}

void SteppedSpinBox::fixup(QString& text) const {
    if (!SteppedSpinBoxGrid::hasGrid(singleStep())) {
        QDoubleSpinBox::fixup(text);
        return;
    }
    text = SteppedSpinBoxGrid::fixupText(parse(text), singleStep(), minimum(), maximum(), decimals(), numberLocale);
}

void SteppedSpinBox::stepBy(int steps) {
    if (!SteppedSpinBoxGrid::hasGrid(singleStep())) {
        QDoubleSpinBox::stepBy(steps);
        return;
    }
    setValue(SteppedSpinBoxGrid::stepFrom(value(), steps, singleStep(), minimum(), maximum()));
}

// Text that does not parse counts as 0.
double SteppedSpinBox::parse(const QString& text) const {
    bool ok = false;
    const double x = numberLocale.toDouble(text, &ok);
    return ok ? x : 0.0;
}
