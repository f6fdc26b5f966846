#ifndef PROTOCOLTIMELOOKUP_H
#define PROTOCOLTIMELOOKUP_H

class ProtocolSection;
class ProtocolSections;

// The section of a protocol's time line at time t (ms) and, in delay, how far into it t
// lies. Null, with delay untouched, for a null or empty time line. Before the start (t < 0)
// the first section, delay 0. Past the end: the last section, delay its duration.
//
// With an item and a repetition, a time that falls in another item's section answers the
// section before it at its end, or null when there is none before it.

ProtocolSection* getGapfreeItemAtTime(const ProtocolSections* sections, double t, double& delay);
ProtocolSection* getGapfreeItemAtTime(const ProtocolSections* sections, double t, int item, int repetition,
                                      double& delay);

// Within one sweep, times counted from its start; before the start the sweep's first section.
ProtocolSection* getEpisodicItemAtTime(const ProtocolSections* sections, double t, int sweep, double& delay);
ProtocolSection* getEpisodicItemAtTime(const ProtocolSections* sections, double t, int item, int repetition,
                                       int sweep, double& delay);

#endif
