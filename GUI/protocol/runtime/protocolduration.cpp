/*
 * Computes the shown length of a started protocol's runtime items. Each item is first added once,
 * then the extra passes of repeated runs are added by following the links that point backwards.
 */
#include "protocolduration.h"

#include <algorithm>

namespace {

// Calls visit(item, run end) for every item of every repeated run.
template <typename Visit>
void forEachRunItem(const ProtocolItems& items, Visit visit) {
    // An item whose nextItem is not past its own index closes a run from nextItem up to itself,
    // and every item of that run is visited with that closing item.
    for (int i = 0; i < items.size(); ++i) {
        const int first = items.at(i)->nextItem;
        if (first > i) {
            continue;
        }
        for (int k = std::max(first, 0); k <= i; ++k) {
            visit(*items.at(k), *items.at(i));
        }
    }
}

} // namespace

double gapfreeTotalDuration(const ProtocolItems& items) {
    double total = 0.0;
    for (const std::shared_ptr<ProtocolItem>& item : items) {
        total += item->duration(false);
    }
    forEachRunItem(items, [&total](const ProtocolItem& item, const ProtocolItem& runEnd) {
        // Adds the passes beyond the one already counted. A 10 ms item in a run with repsNum 3 has
        // totalDuration 30, so 20 is added; repsNum 0 means one pass and adds nothing.
        total += item.totalDuration(runEnd.repsNum, false) - item.duration(false);
    });
    return total;
}

double episodicTotalDuration(const ProtocolItems& items, int sweeps) {
    double total = 0.0;
    for (const std::shared_ptr<ProtocolItem>& item : items) {
        total += item->maxDuration(sweeps, false);
    }
    forEachRunItem(items, [&total, sweeps](const ProtocolItem& item, const ProtocolItem& runEnd) {
        // With repsNum 0, each item counted once above is taken off again here, leaving the run at
        // 0. With repsNum 3, a 10 ms longest sweep ends at 30 ms.
        total += item.maxDuration(sweeps, false) * (runEnd.repsNum - 1);
    });
    return total;
}
