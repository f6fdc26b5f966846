#ifndef STEPPEDSPINBOX_H
#define STEPPEDSPINBOX_H

#include <QDoubleSpinBox>
#include <QLocale>
#include <string>

#include "measurement.h"

// Numeric entry of a physical value that keeps the value on the grid of a step. The owner shows
// the unit (getUnit) beside it.
class SteppedSpinBox : public QDoubleSpinBox {
public:
    enum RangeType_t {
        RangeMinMax = 0,
        RangeZeroMax = 1,
        RangeSymmetric = 2
    };

    explicit SteppedSpinBox(QWidget* parent = nullptr);

    void setRangedMeasurement(dvkCommLib::RangedMeasurement_t measurement, RangeType_t rangeType);
    dvkCommLib::RangedMeasurement_t getRangedMeasurement() const;
    int getPrefix() const;
    QString getUnit() const;
    void copySettings(SteppedSpinBox* other);

    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
    void stepBy(int steps) override;

private:
    double parse(const QString& text) const;

    QLocale numberLocale; // the default locale as it was when the box was built
    double min = 0.0;
    double max = 1.0;
    double step = 1.0;
    int prefix = dvkCommLib::UnitPfxNone;
    std::string unit = " ";
};

#endif
