#include "headroomscaleengine.h"

#include <algorithm>
#include <cmath>

namespace {

// Of the span on each side; a flat line gets room in proportion to its level.
constexpr double Headroom = 0.05;

} // namespace

void HeadroomScaleEngine::autoScale(int maxNumSteps, double& x1, double& x2, double& stepSize) const {
    const double low = std::min(x1, x2);
    const double high = std::max(x1, x2);
    double room = (high - low) * Headroom;
    if (!(room > 0.0)) {
        room = std::max(std::fabs(high), 1.0) * Headroom;
    }
    x1 = low - room;
    x2 = high + room;
    QwtLinearScaleEngine::autoScale(maxNumSteps, x1, x2, stepSize);
}
