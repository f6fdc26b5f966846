#ifndef TESTS_MULTICHANNELBENCH_H
#define TESTS_MULTICHANNELBENCH_H

// The multi-channel boards on a scripted amplifier, with what tells them apart.

#include <memory>
#include <vector>

#include "connectedbench.h"
#include "messagedispatcher_octrixautoplex.h"
#include "messagedispatcher_quadrixautoplex.h"
#include "messagedispatcher_quadrixrowan.h"

template <class Model>
struct MultiChannelTraits;
template <>
struct MultiChannelTraits<MessageDispatcher_QuadrixRowan> {
    static constexpr uint16_t channels = 4;
    static constexpr uint16_t stride = 12;
    static constexpr bool autoplex = false;
};
template <>
struct MultiChannelTraits<MessageDispatcher_QuadrixAutoplex> {
    static constexpr uint16_t channels = 4;
    static constexpr uint16_t stride = 15;
    static constexpr bool autoplex = true;
};
template <>
struct MultiChannelTraits<MessageDispatcher_OctrixAutoplex> {
    static constexpr uint16_t channels = 8;
    static constexpr uint16_t stride = 15;
    static constexpr bool autoplex = true;
};

// Offset-binary wire codes of data message payloads.
constexpr uint16_t ZeroCode = 32768;

// A data message payload: first sample index, `codes`, then the count word the
// receive path takes as the message length.
inline std::vector<uint16_t> dataPayload(uint32_t firstSample, const std::vector<uint16_t>& codes) {
    std::vector<uint16_t> p{static_cast<uint16_t>(firstSample & 0xFFFF), static_cast<uint16_t>(firstSample >> 16)};
    p.insert(p.end(), codes.begin(), codes.end());
    p.push_back(static_cast<uint16_t>(p.size()));
    return p;
}

// Calls getNextMessage until a block of `type` comes (or a few seconds pass).
template <class Model>
dvkCommLib::ErrorCodes_t nextBlockOf(Model& model, uint16_t type, dvkCommLib::RxOutput_t& out) {
    for (int i = 0; i < 5; i++) {
        dvkCommLib::ErrorCodes_t ret = model.getNextMessage(out);
        if (ret != dvkCommLib::WarningNoDataAvailable && out.msgTypeId == type) {
            return ret;
        }
    }
    return dvkCommLib::ErrorUnknown;
}

#endif
