#ifndef HANDBUILTSECTIONS_H
#define HANDBUILTSECTIONS_H

// Time lines built by hand for tests, occurrence by occurrence.
#include "protocolsections.h"

#include <vector>

// One occurrence in a sweep; the loop index is 0 where a test gives none.
struct Occurrence {
    Occurrence(int item, int repetition, int repetitions, double duration)
        : Occurrence(item, repetition, repetitions, 0, duration) {}
    Occurrence(int item, int repetition, int repetitions, int loopIndex, double duration)
        : item(item), repetition(repetition), repetitions(repetitions), loopIndex(loopIndex), duration(duration) {}

    int item;
    int repetition;
    int repetitions; // 0: infinite loop
    int loopIndex;
    double duration;
};

// Appends one sweep's occurrences back to back from time 0, as the preview does.
inline void appendSweep(ProtocolSections& line, int sweep, int sweeps, const std::vector<Occurrence>& occurrences) {
    double time = 0.0;
    for (const Occurrence& o : occurrences) {
        auto* section = new ProtocolSection;
        section->item = o.item;
        section->repetition = o.repetition;
        section->repetitions = o.repetitions;
        section->loopIndex = o.loopIndex;
        section->sweep = sweep;
        section->sweeps = sweeps;
        section->start = time;
        section->end = time + o.duration;
        time = section->end;
        line.appendSection(section);
    }
}

#endif
