#ifndef ANALYSISCURSORCOPY_H
#define ANALYSISCURSORCOPY_H

#include "analysiscursor.h"

#include <QVector>

// Each analysis consumer converts its cursors from its own thread, so at a protocol start
// every consumer takes its own copies rather than sharing the protocol's objects.

// A new cursor of the source's own class, made with that class's copy constructor (sample
// delays 0 until setSamplingRate); null for a null source. The caller owns the copy.
AnalysisCursor* copyAnalysisCursor(const AnalysisCursor* source);
// One copy per cursor, in order (null sources are left out); the caller owns the copies.
QVector<AnalysisCursor*> copyAnalysisCursors(const QVector<AnalysisCursor*>& sources);

#endif
