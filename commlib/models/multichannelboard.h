#ifndef DVKCOMMLIB_MULTICHANNELBOARD_H
#define DVKCOMMLIB_MULTICHANNELBOARD_H

#include <cstdint>
#include <string>
#include <vector>

#include "commlibtypes.h"
#include "multichanneldecoding.h"
#include "switchgroup.h"

// What tells the multi-channel Rowan boards apart. The automated-station
// editions add hold tuners, offset registers, their own two switches in word 2,
// real rates equal to the nominal ones and protocol times in 1/10240 s.
struct MultiChannelEdition_t {
    const char* model;
    uint16_t channels;
    uint16_t registerStride;
    bool autoplex;
};

extern const MultiChannelEdition_t QuadrixRowanEdition;
extern const MultiChannelEdition_t QuadrixAutoplexEdition;
extern const MultiChannelEdition_t OctrixAutoplexEdition;

// Switch image layout of an edition: three common words, then one word per channel.
constexpr uint16_t MultiChannelCommonWords = 3;
std::vector<std::vector<std::string>> multiChannelSwitchNames(const MultiChannelEdition_t& edition);

// The switches `setConstantSwitches` writes, as parallel word and mask lists and
// the one option string.
struct SwitchTable_t {
    std::vector<uint16_t> words;
    std::vector<uint16_t> masks;
    std::string bits;
};
SwitchTable_t multiChannelConstantSwitches(uint16_t channels);

#endif
