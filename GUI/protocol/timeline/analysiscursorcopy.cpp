/*
 * Copies a cursor as its exact dynamic class by trying each of the eight cursor classes in turn
 * and constructing the matching one from the source. A class not in the list yields null, and the
 * vector form drops such results just as it drops null sources.
 */
#include "analysiscursorcopy.h"

#include "analysiscursors.h"

#include <typeinfo>

namespace {

template <class Cursor>
bool copyIfOfClass(const AnalysisCursor* source, AnalysisCursor*& copy) {
    // typeid compares exact classes, so a subclass of a listed class does not match.
    if (typeid(*source) != typeid(Cursor)) {
        return false;
    }
    copy = new Cursor(source);
    return true;
}

template <class... Cursors>
AnalysisCursor* copyAsOneOf(const AnalysisCursor* source) {
    AnalysisCursor* copy = nullptr;
    (copyIfOfClass<Cursors>(source, copy) || ...);
    return copy;
}

} // namespace

AnalysisCursor* copyAnalysisCursor(const AnalysisCursor* source) {
    if (source == nullptr) {
        return nullptr;
    }
    return copyAsOneOf<AnalysisGapFreeCursor, AnalysisGapFreeAllRepsCursor, AnalysisGapFreeInfRepsCursor,
                       AnalysisGapFreeInfAllRepsCursor, AnalysisEpisodicCursor, AnalysisEpisodicAllRepsCursor,
                       AnalysisEpisodicAllSweepsCursor, AnalysisEpisodicAllRepsAllSweepsCursor>(source);
}

QVector<AnalysisCursor*> copyAnalysisCursors(const QVector<AnalysisCursor*>& sources) {
    QVector<AnalysisCursor*> copies;
    copies.reserve(sources.size());
    for (const AnalysisCursor* source : sources) {
        if (AnalysisCursor* copy = copyAnalysisCursor(source)) {
            copies.append(copy);
        }
    }
    return copies;
}
