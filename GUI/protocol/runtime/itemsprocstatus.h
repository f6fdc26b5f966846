#ifndef ITEMSPROCSTATUS_H
#define ITEMSPROCSTATUS_H

#include <cstdint>

// Result of interpreting a protocol's editor items. The interpretation gives 0 to 5, the
// preview's level and duration checks 6 to 8; a protocol starts out at 9.
enum ItemsProcStatus_t : int32_t {
    ItemsProcOk = 0,
    ItemsProcNotEnoughItems = 1,       // a sequence covers more items than stand before it
    ItemsProcOverlappingSequences = 2, // a sequence covers items of an earlier one
    ItemsProcMidInfiniteSequence = 3,  // an infinite repeat is not the last item
    ItemsProcTooManyItems = 4,         // more device items than the device accepts
    ItemsProcNoItems = 5,
    ItemsProcAboveMax = 6,
    ItemsProcBelowMin = 7,
    ItemsProcDurationBelowMin = 8,
    ItemsProcNotProcessed = 9
};

#endif
