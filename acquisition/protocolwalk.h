#ifndef PROTOCOLWALK_H
#define PROTOCOLWALK_H

#include <cstdint>

#include "protocolitem.h"

// Where a consumer is in a running protocol: the tuple the device tags its data with.
struct WalkPosition {
    uint16_t item = 0;
    uint16_t repetition = 0;
    uint16_t sweep = 0;

    bool operator==(const WalkPosition& other) const {
        return item == other.item && repetition == other.repetition && sweep == other.sweep;
    }
};

enum WalkStep_t : int {
    WalkNextItem = 0,  // another item, or another pass of a repeated run, in the same sweep
    WalkNextSweep = 1, // the sweep is complete; the walk starts the next one
    WalkDone = 2       // the last sweep is complete
};

// Moves `at` to the tuple the device runs after it, as the items' links and repetition
// counts say. An item index outside `items` counts as the end of the sweep.
WalkStep_t advanceWalk(WalkPosition& at, const ProtocolItems& items, int sweepsNum);

#endif
