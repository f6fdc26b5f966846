#include "registerpairs.h"

#include <cmath>

namespace dvkCommLib {

bool roundToCode(double value, int32_t& code) {
    // Written so that a NaN is refused too.
    double r = std::round(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) {
        return false;
    }
    code = static_cast<int32_t>(r);
    return true;
}

} // namespace dvkCommLib
