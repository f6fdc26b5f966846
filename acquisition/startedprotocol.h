#ifndef STARTEDPROTOCOL_H
#define STARTEDPROTOCOL_H

#include <QVector>

#include "measurement.h"
#include "protocolconsumertype.h"
#include "protocolitem.h"
#include "protocoltype.h"

class AnalysisCursor;
class ProtocolSections;

// What a consumer reads of a started protocol. The protocol object provides it; a consumer
// copies what it needs at the start, on the GUI thread, and never changes it. Times in ms.
class StartedProtocol {
public:
    virtual ~StartedProtocol() = default;

    virtual ProtocolType_t getType() const = 0;
    // 0 voltage clamp, 2 current clamp.
    virtual int getClampingModality() const = 0;
    virtual int getSweepsNum() const = 0;
    virtual dvkCommLib::Measurement getHold() const = 0;
    // The runtime items as the device runs them; the list is shared, never changed.
    virtual ProtocolItems getProtocolItems() const = 0;
    virtual const ProtocolSections* getSections() const = 0;
    virtual double getTotalDuration() const = 0;
    virtual bool hasInfiniteRepetition() const = 0;
    virtual bool isNullProtocol() const = 0;
    // Whether the start asks for the consumer of this type.
    virtual bool consumerRequested(ProtocolConsumerType_t consumerType) const = 0;
    // The analysis cursors built at the start: the protocol's own objects, shared by every
    // caller; a consumer works on copies of them.
    virtual QVector<AnalysisCursor*> getAnalysisCursors() const { return {}; }
    // For each cursor role of the analysis of this type, in order, the index into
    // getAnalysisCursors(); -1 where none is chosen.
    virtual QVector<int> getAnalysisCursorsMapping(ProtocolConsumerType_t /*consumerType*/) const { return {}; }
};

#endif
