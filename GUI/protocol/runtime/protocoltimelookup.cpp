#include "protocoltimelookup.h"

#include "protocolsections.h"

namespace {

// The item and repetition a five-argument lookup asks for; null: any section.
struct Wanted {
    int item;
    int repetition;
};

struct Search {
    int found; // index of the section holding t, or -1
    int stop;  // one past the sections searched
};

Search gapfreeSearch(const QVector<ProtocolSection*>& list, double t) {
    for (int i = 0; i < list.size(); ++i) {
        if (t < list.at(i)->end) {
            return {i, list.size()};
        }
    }
    return {-1, list.size()};
}

// Sections of earlier sweeps are passed over; the first of a later sweep ends the search.
Search episodicSearch(const QVector<ProtocolSection*>& list, double t, int sweep) {
    for (int i = 0; i < list.size(); ++i) {
        const ProtocolSection* section = list.at(i);
        if (section->sweep > sweep) {
            return {-1, i};
        }
        if (section->sweep == sweep && t < section->end) {
            return {i, list.size()};
        }
    }
    return {-1, list.size()};
}

ProtocolSection* answer(ProtocolSection* section, double value, double& delay) {
    delay = value;
    return section;
}

ProtocolSection* resolve(const QVector<ProtocolSection*>& list, const Search& search, double t,
                         const Wanted* wanted, double& delay) {
    if (search.found < 0) {
        if (search.stop == 0) {
            return nullptr;
        }
        ProtocolSection* last = list.at(search.stop - 1);
        return answer(last, last->duration(), delay);
    }
    ProtocolSection* section = list.at(search.found);
    if (wanted == nullptr || (section->item == wanted->item && section->repetition == wanted->repetition)) {
        return answer(section, t - section->start, delay);
    }
    // Another item's section: the end of the one before it.
    if (search.found == 0) {
        return nullptr;
    }
    ProtocolSection* before = list.at(search.found - 1);
    return answer(before, before->duration(), delay);
}

bool isEmpty(const ProtocolSections* sections) {
    return sections == nullptr || sections->getSections().isEmpty();
}

ProtocolSection* gapfreeAt(const ProtocolSections* sections, double t, const Wanted* wanted, double& delay) {
    if (isEmpty(sections)) {
        return nullptr;
    }
    const QVector<ProtocolSection*>& list = sections->getSections();
    if (t < 0.0) {
        return answer(list.first(), 0.0, delay);
    }
    return resolve(list, gapfreeSearch(list, t), t, wanted, delay);
}

// The first section of the sweep, so that a cursor moved before the start stays in its own
// sweep; the time line's first one when the sweep has none.
ProtocolSection* firstOfSweep(const QVector<ProtocolSection*>& list, int sweep) {
    for (ProtocolSection* section : list) {
        if (section->sweep == sweep) {
            return section;
        }
    }
    return list.first();
}

ProtocolSection* episodicAt(const ProtocolSections* sections, double t, const Wanted* wanted, int sweep,
                            double& delay) {
    if (isEmpty(sections)) {
        return nullptr;
    }
    const QVector<ProtocolSection*>& list = sections->getSections();
    if (t < 0.0) {
        return answer(firstOfSweep(list, sweep), 0.0, delay);
    }
    return resolve(list, episodicSearch(list, t, sweep), t, wanted, delay);
}

} // namespace

ProtocolSection* getGapfreeItemAtTime(const ProtocolSections* sections, double t, double& delay) {
    return gapfreeAt(sections, t, nullptr, delay);
}

ProtocolSection* getGapfreeItemAtTime(const ProtocolSections* sections, double t, int item, int repetition,
                                      double& delay) {
    const Wanted wanted{item, repetition};
    return gapfreeAt(sections, t, &wanted, delay);
}

ProtocolSection* getEpisodicItemAtTime(const ProtocolSections* sections, double t, int sweep, double& delay) {
    return episodicAt(sections, t, nullptr, sweep, delay);
}

ProtocolSection* getEpisodicItemAtTime(const ProtocolSections* sections, double t, int item, int repetition,
                                       int sweep, double& delay) {
    const Wanted wanted{item, repetition};
    return episodicAt(sections, t, &wanted, sweep, delay);
}
