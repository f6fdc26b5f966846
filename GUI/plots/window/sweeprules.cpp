/*
 * Evaluates the sweep rules declared in the header as pure index arithmetic, touching no curves or
 * widgets.
 */
#include "sweeprules.h"

namespace SweepRules {

bool shownUnderPersistence(int sweep, int sweeps, int persistence) {
    // With 10 sweeps and persistence 3, only sweeps 7, 8 and 9 pass; persistence 0 or below lets
    // every sweep through.
    return persistence <= 0 || sweep >= sweeps - persistence;
}

CurveType_t typeUnderPersistence(int sweep, int sweeps, int persistence) {
    return persistence <= 0 || sweep == sweeps - 1 ? NewestSweep : OlderSweep;
}

bool shownUnderSelection(int sweep, int selection) {
    return selection == 0 || sweep == selection - 1;
}

bool sweepFits(int sweep, int listSize, int channels) {
    return sweep >= 0 && listSize >= (sweep + 1) * channels;
}

} // namespace SweepRules
