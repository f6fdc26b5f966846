/*
 * Steps one tuple along the protocol, following each item's link and repetition count, and wraps
 * to the next sweep past the last item.
 */
#include "protocolwalk.h"

WalkStep_t advanceWalk(WalkPosition& at, const ProtocolItems& items, int sweepsNum) {
    const int itemsNum = items.size();
    int d = at.item;
    int r = at.repetition;
    if (d < itemsNum) {
        const ProtocolItem& item = *items[d];
        // A link ahead means no loop closes here; a link at or behind the item loops back until
        // repsNum passes are done.
        if (d < item.nextItem) {
            d++;
        } else if (r + 1 < item.repsNum) {
            d = item.nextItem;
            r++;
        } else if (item.repsNum != 0) {
            d++;
            r = 0;
        } else {
            d = item.nextItem; // a run without end
            r++;
        }
    }
    if (d < 0 || d >= itemsNum) {
        if (at.sweep + 1 < sweepsNum) {
            at.item = 0;
            at.repetition = static_cast<uint16_t>(r);
            at.sweep++;
            return WalkNextSweep;
        }
        return WalkDone;
    }
    at.item = static_cast<uint16_t>(d);
    at.repetition = static_cast<uint16_t>(r);
    return WalkNextItem;
}
