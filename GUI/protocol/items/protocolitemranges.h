#ifndef PROTOCOLITEMRANGES_H
#define PROTOCOLITEMRANGES_H

#include "rangeinprefix.h"

// Items hold durations in milliseconds and frequencies in hertz, whatever prefix the device
// library answers in.
constexpr int ProtocolTimePrefix = 4;
constexpr int ProtocolFrequencyPrefix = 5;

#endif
