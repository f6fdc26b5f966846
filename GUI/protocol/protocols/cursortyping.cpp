/*
 * Types each protocol cursor from the values it reports. cursorVariant picks an analysis variant
 * from the protocol type and the repetition and sweep choices, and typeCursor derives that
 * variant's delays and trigger events. typeCursors turns these into shared analysis cursors, in
 * input order, and one trigger list sorted by time and closed by a terminator. Offsets arrive in
 * ms and leave in seconds.
 */
#include "cursortyping.h"

#include <algorithm>
#include <memory>

#include "analysiscursors.h"

namespace {

constexpr double MsPerSecond = 1000.0;
constexpr int ChoiceAll = 0;

// Each variant gets its own cursor class, which is also given the variant itself.
std::shared_ptr<AnalysisCursor> makeAnalysisCursor(AnalysisCursorType_t type) {
    switch (type) {
    case AnalysisCursorGapFree: return std::make_shared<AnalysisGapFreeCursor>(type);
    case AnalysisCursorGapFreeAllReps: return std::make_shared<AnalysisGapFreeAllRepsCursor>(type);
    case AnalysisCursorGapFreeInfReps: return std::make_shared<AnalysisGapFreeInfRepsCursor>(type);
    case AnalysisCursorGapFreeInfAllReps: return std::make_shared<AnalysisGapFreeInfAllRepsCursor>(type);
    case AnalysisCursorEpisodic: return std::make_shared<AnalysisEpisodicCursor>(type);
    case AnalysisCursorEpisodicAllReps: return std::make_shared<AnalysisEpisodicAllRepsCursor>(type);
    case AnalysisCursorEpisodicAllSweeps: return std::make_shared<AnalysisEpisodicAllSweepsCursor>(type);
    case AnalysisCursorEpisodicAllRepsAllSweeps: return std::make_shared<AnalysisEpisodicAllRepsAllSweepsCursor>(type);
    }
    return nullptr;
}

} // namespace

// Gap-free ignores the sweep choice: a positive repetition count gives the bounded variants. For a
// run without end, only a single-repetition choice with a count of exactly 0 gives InfReps, so a
// count of -1 gives InfAllReps.
AnalysisCursorType_t cursorVariant(ProtocolType_t protocolType, int repetitionType, int repetitionsNum,
                                   int sweepType) {
    const bool allReps = repetitionType == ChoiceAll;
    if (protocolType == ProtocolTypeEpisodic) {
        const bool allSweeps = sweepType == ChoiceAll;
        if (!allReps && !allSweeps) {
            return AnalysisCursorEpisodic;
        }
        if (allReps && !allSweeps) {
            return AnalysisCursorEpisodicAllReps;
        }
        return allReps ? AnalysisCursorEpisodicAllRepsAllSweeps : AnalysisCursorEpisodicAllSweeps;
    }
    if (repetitionsNum >= 1) {
        return allReps ? AnalysisCursorGapFreeAllReps : AnalysisCursorGapFree;
    }
    if (!allReps && repetitionsNum == 0) {
        return AnalysisCursorGapFreeInfReps;
    }
    return AnalysisCursorGapFreeInfAllReps;
}

TypedCursor typeCursor(const CursorValues& c, unsigned int triggerOutputs) {
    TypedCursor out;
    out.variant = cursorVariant(c.protocolType, c.repetitionType, c.repetitionsNum, c.sweepType);
    const int n = c.repetitionsNum;
    const int sweeps = c.sweepsNum;

    // The occurrences that get a trigger event, as (repetition, sweep).
    QVector<QPair<int, int>> occurrences;
    // Bounded all-repetition gap-free cursors take one delay per repetition at that repetition's
    // own offset, so 3 repetitions give 3 delays and 3 events.
    switch (out.variant) {
    case AnalysisCursorGapFreeAllReps:
        for (int i = 0; i < n; i++) {
            out.delays.append(c.offsetAt(i, 0) / MsPerSecond);
            occurrences.append({i, 0});
        }
        break;
    // A run without end has no count, so one event is made per trigger output: 4 outputs give
    // events for repetitions 0 to 3.
    case AnalysisCursorGapFreeInfAllReps:
        out.delays.append(c.offset / MsPerSecond);
        for (unsigned int i = 0; i < triggerOutputs; i++) {
            occurrences.append({static_cast<int>(i), 0});
        }
        break;
    case AnalysisCursorEpisodic:
        out.delays.append(c.offset / MsPerSecond);
        occurrences.append({c.repetitionIdx, c.sweepIdx});
        break;
    case AnalysisCursorEpisodicAllReps:
        out.delays.append(c.offset / MsPerSecond);
        for (int i = 0; i < n; i++) {
            occurrences.append({i, c.sweepIdx});
        }
        break;
    // Takes one delay per sweep, read in repetition 0. With all repetitions too, events go per
    // sweep per repetition, so 3 sweeps by 2 repetitions give 3 delays and 6 events.
    case AnalysisCursorEpisodicAllSweeps:
    case AnalysisCursorEpisodicAllRepsAllSweeps:
        for (int s = 0; s < sweeps; s++) {
            out.delays.append(c.offsetAt(0, s) / MsPerSecond);
            if (out.variant == AnalysisCursorEpisodicAllSweeps) {
                occurrences.append({c.repetitionIdx, s});
            } else {
                for (int i = 0; i < n; i++) {
                    occurrences.append({i, s});
                }
            }
        }
        break;
    case AnalysisCursorGapFree:
    case AnalysisCursorGapFreeInfReps:
        out.delays.append(c.offset / MsPerSecond);
        occurrences.append({c.repetitionIdx, 0});
        break;
    }

    // Trigger type 0 makes no events, and any value other than 1 counts as falling. Event times
    // are measured from the protocol start.
    if (c.triggerType != 0) {
        const bool rising = c.triggerType == 1;
        out.events.reserve(occurrences.size());
        for (const auto& o : occurrences) {
            out.events.append(TriggerCursor(c.triggerId, rising, c.absoluteOffsetAt(o.first, o.second) / MsPerSecond,
                                            false));
        }
    }
    return out;
}

TypedCursorLists typeCursors(const QVector<CursorValues>& cursors, unsigned int triggerOutputs) {
    TypedCursorLists out;
    for (const CursorValues& c : cursors) {
        TypedCursor typed = typeCursor(c, triggerOutputs);
        std::shared_ptr<AnalysisCursor> cursor = makeAnalysisCursor(typed.variant);
        cursor->item = c.itemIdx;
        cursor->repetition = c.repetitionIdx;
        cursor->sweep = c.sweepIdx;
        cursor->setDelays(typed.delays);
        out.analysisCursors.append(cursor);
        for (const TriggerCursor& event : typed.events) {
            out.triggerCursors.append(std::make_shared<TriggerCursor>(&event));
        }
    }
    // stable_sort keeps events of equal time in cursor order; the terminator is appended
    // afterwards, so it stays last.
    std::stable_sort(out.triggerCursors.begin(), out.triggerCursors.end(),
                     [](const std::shared_ptr<TriggerCursor>& a, const std::shared_ptr<TriggerCursor>& b) {
                         return *a < *b;
                     });
    out.triggerCursors.append(std::make_shared<TriggerTerminator>());
    return out;
}

// A map with nothing deleted ends with size − 1. So {0,1,2} is not a removal, while {0,-1,1} and
// {0,1,-1} are; an empty map is not a removal either.
bool cursorsRemoved(const QVector<int>& map) {
    return !map.isEmpty() && map.size() != map.last() + 1;
}
