#ifndef PROTOCOLSECTION_H
#define PROTOCOLSECTION_H

class ProtocolSections;

// One occurrence of a runtime item on the protocol time line: which repetition of which
// item in which sweep, and when it runs (ms from the start of its sweep).
class ProtocolSection {
public:
    ProtocolSection() = default;

    double duration() const;
    // The shorter duration of the item's two extreme occurrences; durations change linearly
    // with the repetition or the sweep, so the shortest one lies at an end.
    double minDuration() const;
    ProtocolSection* getSectionByItem(int item, int repetition, int sweep) const;
    void setParent(ProtocolSections* sections);

    // Filled by the builder before the section is appended; zero until then.
    int item = 0;
    int repetition = 0;
    int repetitions = 0; // 0: infinite loop
    int loopIndex = 0;   // loops of the sweep completed before this occurrence
    int sweep = 0;
    int sweeps = 0;
    bool stepped = false;
    double start = 0.0;
    double end = 0.0;
    ProtocolSections* parent = nullptr; // not owning
};

#endif
