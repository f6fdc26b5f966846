#ifndef PROTOCOLCURSORLISTS_H
#define PROTOCOLCURSORLISTS_H

#include <QVector>

#include <memory>

#include "analysiscursor.h"
#include "triggercursor.h"

// Cursor lists pushed into a protocol and handed out of its run snapshots. Shared, so that a
// snapshot's objects live as long as anyone still reads them; a list once handed on is never
// changed again.
using AnalysisCursors = QVector<std::shared_ptr<AnalysisCursor>>;
// Sorted by time and closed by a TriggerTerminator.
using TriggerCursors = QVector<std::shared_ptr<TriggerCursor>>;

#endif
