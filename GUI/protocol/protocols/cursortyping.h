#ifndef CURSORTYPING_H
#define CURSORTYPING_H

#include <QVector>

#include <functional>
#include <memory>

#include "analysiscursor.h"
#include "protocoltype.h"
#include "triggercursor.h"

// What the typing reads of one protocol cursor. Choices: 0 all, 1 last, 2 one; trigger
// types: 0 none, 1 rising, 2 falling. Offsets in ms.
struct CursorValues {
    ProtocolType_t protocolType = ProtocolTypeGapFree;
    int itemIdx = 0;
    int repetitionType = 0;
    int repetitionIdx = 0;  // from 0
    int repetitionsNum = 1; // of the bound run; 0 or less: a run without end
    int sweepType = 0;
    int sweepIdx = 0; // from 0
    int sweepsNum = 1;
    int triggerType = 0;
    int triggerId = 0; // output, from 0
    double offset = 0.0; // inside the bound occurrence
    // Inside the item in (repetition, sweep), and from the protocol start in (repetition, sweep).
    std::function<double(int, int)> offsetAt;
    std::function<double(int, int)> absoluteOffsetAt;
};

// The analysis cursor variant of one protocol cursor, its delays (s) and its trigger events.
struct TypedCursor {
    AnalysisCursorType_t variant = AnalysisCursorGapFree;
    QVector<double> delays;
    QVector<TriggerCursor> events;
};

AnalysisCursorType_t cursorVariant(ProtocolType_t protocolType, int repetitionType, int repetitionsNum,
                                   int sweepType);

// triggerOutputs: the device's trigger outputs, which is how many passes of a run without
// end get an event.
TypedCursor typeCursor(const CursorValues& cursor, unsigned int triggerOutputs);

struct TypedCursorLists {
    // Shared lists, as a protocol keeps them.
    QVector<std::shared_ptr<AnalysisCursor>> analysisCursors; // one per protocol cursor, in order
    QVector<std::shared_ptr<TriggerCursor>> triggerCursors;   // by time, closed by a terminator
};

TypedCursorLists typeCursors(const QVector<CursorValues>& cursors, unsigned int triggerOutputs);

// Whether a removal map (new index of each former cursor, -1 for a deleted one) says that a
// cursor is gone, so that the analyses must learn the map.
bool cursorsRemoved(const QVector<int>& map);

#endif
