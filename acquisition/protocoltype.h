/*
 * Two protocol kinds, stored as 32-bit integers: gap-free and episodic.
 */
#ifndef PROTOCOLTYPE_H
#define PROTOCOLTYPE_H

#include <cstdint>

enum ProtocolType_t : int32_t {
    ProtocolGapFree = 0,
    ProtocolEpisodic = 1
};

#endif
