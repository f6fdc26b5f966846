#ifndef FAKEPROTOCOL_H
#define FAKEPROTOCOL_H

// A started protocol made of plain runtime items, and the items of its tests.

#include <memory>

#include "protocolxsteptstepitem.h"
#include "startedprotocol.h"

// A step of `ms` milliseconds passing to `next`, in a run of `reps` passes.
inline std::shared_ptr<ProtocolItem> step(int next, int reps = 1, bool visible = true, double ms = 10.0) {
    auto item = std::make_shared<ProtocolXStepTStepItem>(0.0, 0.0, ms, 0.0, ProtocolItemStep, next, visible);
    item->repsNum = reps;
    return item;
}

class FakeProtocol : public StartedProtocol {
public:
    FakeProtocol(ProtocolItems items, int sweeps, ProtocolType_t type = ProtocolTypeEpisodic)
        : items(std::move(items)), sweeps(sweeps), type(type) {}

    ProtocolType_t getType() const override { return type; }
    int getClampingModality() const override { return 0; }
    int getSweepsNum() const override { return sweeps; }
    dvkCommLib::Measurement getHold() const override { return {0.0, 4, "V"}; }
    ProtocolItems getProtocolItems() const override { return items; }
    const ProtocolSections* getSections() const override { return nullptr; }
    double getTotalDuration() const override { return 0.0; }
    bool hasInfiniteRepetition() const override { return false; }
    bool isNullProtocol() const override { return false; }
    bool consumerRequested(ProtocolConsumerType_t) const override { return false; }

private:
    ProtocolItems items;
    int sweeps;
    ProtocolType_t type;
};

#endif
