/*
 * Collects protocols from host messages and walks a running one. The builder parks a complete copy
 * as pending, while advanceWalk and passStepIndex give the next item and its step multiplier.
 */
#include "generatorprotocol.h"

namespace dvkCommLib {

void GeneratorProtocolBuilder::startStructure(const PayloadView_t& payload) {
    building.protocolId = payload.count > 0 ? payload[0] : 0;
    building.itemsNum = payload.count > 1 ? payload[1] : 0;
    building.sweepsNum = payload.count > 2 ? payload[2] : 0;
    building.items.clear();
}

bool GeneratorProtocolBuilder::storeItem(const GeneratorItem_t& item) {
    // Resending index 2 of a five-item list keeps items 0 and 1 and replaces the rest; an index at
    // or past the length is appended as is.
    if (building.items.size() > item.itemIdx) {
        building.items.resize(item.itemIdx);
    }
    building.items.push_back(item);
    if (building.items.size() != building.itemsNum) {
        return false;
    }
    pending = building;
    isReady = true;
    return true;
}

void GeneratorProtocolBuilder::takePending(GeneratorProtocol_t& running) {
    running = pending;
    isReady = false;
}

int64_t passStepIndex(const ProtocolWalk_t& walk, const GeneratorItem_t& item) {
    // Example: sweep 2 and repetition 3 give 5 when applySteps is set, and 2 when it is not.
    return static_cast<int64_t>(walk.sweep) + (item.applySteps ? static_cast<int64_t>(walk.reps) : 0);
}

bool advanceWalk(ProtocolWalk_t& walk, const GeneratorProtocol_t& protocol) {
    if (walk.item >= protocol.items.size()) {
        return false;
    }
    const GeneratorItem_t& item = protocol.items[walk.item];
    if (walk.item < item.nextItem) {
        walk.item++;
    } else {
        const uint32_t reps = walk.reps + 1;
        // A count of 0 repeats the loop without end. With repsNum 3 the jump back to nextItem is
        // taken twice, so the loop body runs three times before the walk moves past it.
        if (item.repsNum == 0 || reps < item.repsNum) {
            walk.reps = reps;
            walk.item = item.nextItem; // the loop from next to here runs again
        } else {
            walk.item++;
            walk.reps = 0;
        }
    }
    if (walk.item < protocol.items.size()) {
        return true;
    }
    if (walk.sweep + 1 < protocol.sweepsNum) {
        walk.sweep++;
        walk.item = 0;
        return true;
    }
    return false;
}

} // namespace dvkCommLib
