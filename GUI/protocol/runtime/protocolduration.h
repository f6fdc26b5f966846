#ifndef PROTOCOLDURATION_H
#define PROTOCOLDURATION_H

#include "protocolitem.h"

// Length in ms of the data a plot shows for a started protocol: invisible items count 0.

// Every repeated run counted its repsNum times; a run without end counts one pass.
double gapfreeTotalDuration(const ProtocolItems& items);
// The longest of the sweeps item by item; a run repeated r times counts r times, a run
// without end not at all.
double episodicTotalDuration(const ProtocolItems& items, int sweeps);

#endif
