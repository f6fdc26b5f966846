#ifndef HOLDINGDISPLAY_H
#define HOLDINGDISPLAY_H

#include <limits>

#include "lcddisplay.h"

// Read-out of the holding tuner: "OFF" at the off value, "Err" outside the settable range.
class HoldingDisplay : public LcdDisplay {
public:
    HoldingDisplay(QWidget* parent, bool wide);

    void displayHoldingValue(double value);
    void setOffValue(double value);
    void setDecimalDigits(int digits);
    void setSettableRange(double minimum, double maximum);

private:
    int decimals = 0;
    double offValue = 0.0;
    double settableMin = std::numeric_limits<double>::lowest();
    double settableMax = std::numeric_limits<double>::max();
};

#endif
