#ifndef COMPENSATIONDISPLAY_H
#define COMPENSATIONDISPLAY_H

#include <limits>

#include "lcddisplay.h"

// Read-out of a compensation value: "OFF" at the off value, "Err" above the compensable maximum.
class CompensationDisplay : public LcdDisplay {
public:
    CompensationDisplay(QWidget* parent, int decimals, bool fiveDigits);

    void displayCompensationValue(double value);
    void setOffValue(double value);
    void setDecimalDigits(int digits);
    void setCompensableMax(double value);

private:
    int decimals;
    double offValue = std::numeric_limits<double>::lowest();
    double compensableMax = std::numeric_limits<double>::max();
};

#endif
