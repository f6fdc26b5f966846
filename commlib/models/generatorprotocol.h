#ifndef DVKCOMMLIB_GENERATORPROTOCOL_H
#define DVKCOMMLIB_GENERATORPROTOCOL_H

#include <cstdint>
#include <vector>

#include "generatoritem.h"

namespace dvkCommLib {

struct GeneratorProtocol_t {
    uint16_t protocolId = 0;
    uint16_t itemsNum = 0;
    uint16_t sweepsNum = 0;
    std::vector<GeneratorItem_t> items;
};

// Collects a protocol from its structure and item messages and hands it over
// once its last item arrived. Takes no lock: the owner guards it.
class GeneratorProtocolBuilder {
public:
    // Structure message: id, item count, sweep count (the holding words are not
    // used). Empties the list being built; a pending protocol stays.
    void startStructure(const PayloadView_t& payload);
    // An item at an index below the list's length cuts the list there, then it is
    // appended. True when the list is then complete: it becomes the pending
    // protocol and ready is set (again, if it was).
    bool storeItem(const GeneratorItem_t& item);

    bool ready() const { return isReady; }
    // Copies the pending protocol out and clears ready.
    void takePending(GeneratorProtocol_t& running);

private:
    GeneratorProtocol_t building;
    GeneratorProtocol_t pending;
    bool isReady = false;
};

// Where a protocol walk stands: item, repetition of the loop being repeated, sweep.
struct ProtocolWalk_t {
    uint32_t item = 0;
    uint32_t reps = 0;
    uint32_t sweep = 0;
};

// Step multiplier of the pass at `walk`: the sweep, plus the repetition when the
// item applies its steps on repetitions.
int64_t passStepIndex(const ProtocolWalk_t& walk, const GeneratorItem_t& item);

// Moves the walk on after a pass of its item. False when the protocol is over.
bool advanceWalk(ProtocolWalk_t& walk, const GeneratorProtocol_t& protocol);

} // namespace dvkCommLib

#endif
