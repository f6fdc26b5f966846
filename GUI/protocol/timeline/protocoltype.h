#ifndef PROTOCOLTYPE_H
#define PROTOCOLTYPE_H

// How a protocol delivers its data: one continuous run or sweeps of equal items.
enum ProtocolType_t : int {
    ProtocolTypeGapFree = 0,
    ProtocolTypeEpisodic = 1
};

#endif
