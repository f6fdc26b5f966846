#ifndef PROTOCOLITEM_H
#define PROTOCOLITEM_H

#include <QVector>

#include <cstdint>
#include <memory>

// The device command an item becomes; hold and rest items are steps.
enum ProtocolItemType_t : int32_t {
    ProtocolItemStep = 0,
    ProtocolItemRamp = 1,
    ProtocolItemSin = 2
};

// One segment of a protocol as the device runs it. Times in ms, levels in the unit and
// prefix of the protocol's holding level.
//
// Links: an item whose nextItem is greater than its index passes on to nextItem. One whose
// nextItem is not greater closes a repeated run from nextItem to itself; every item of the
// run carries the run's repsNum (0: without end) and applySteps. Runs never overlap or nest.
class ProtocolItem {
public:
    ProtocolItem(ProtocolItemType_t type, int nextItem, int repsNum, bool applySteps, bool visible);
    ProtocolItem(ProtocolItemType_t type, int nextItem, bool visible);
    virtual ~ProtocolItem() = default;

    // Every duration is 0 for an invisible item unless forced: the walkers ask for the
    // length of the data shown, the preview for the time on the device.
    virtual double duration(bool force) const = 0;
    // In the n-th sweep or pass, from 1.
    virtual double duration(int n, bool force) const;
    // The longest among the first n sweeps or passes.
    virtual double maxDuration(int n, bool force) const;
    // Summed over n passes; n = 0 (a run without end) counts one pass.
    virtual double totalDuration(int n, bool force) const;
    // Turns the item into a P/N copy: levels taken relative to hold, scaled by a / b and
    // put on leak; times are never scaled.
    virtual void applyPNScaling(double a, double b, double hold, double leak) = 0;

    // The link fields to the debug log, one per line, then an empty line.
    void print() const;

    ProtocolItemType_t type;
    int nextItem;
    int repsNum;
    bool applySteps;
    bool visible;

protected:
    ProtocolItem(const ProtocolItem&) = default;
    ProtocolItem& operator=(const ProtocolItem&) = default;

    // m of the totals: n, or one pass for a run without end.
    static int passes(int n);
    bool counts(bool force) const;
};

// A runtime item list. The preview, the protocol, each run's snapshot and the consumer
// threads share the items; a list once handed on is never changed again.
using ProtocolItems = QVector<std::shared_ptr<ProtocolItem>>;

#endif
