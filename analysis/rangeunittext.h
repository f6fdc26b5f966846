#ifndef RANGEUNITTEXT_H
#define RANGEUNITTEXT_H

#include <string>

#include "measurement.h"

// The unit-prefix text of the range followed by its unit, UTF-8: "mV", " A" for no prefix.
std::string rangeUnitText(const dvkCommLib::RangedMeasurement_t& range);

#endif
