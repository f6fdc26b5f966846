#ifndef TESTS_HOSTMESSAGES_H
#define TESTS_HOSTMESSAGES_H

// What a scripted amplifier logged from the host, picked by message type.

#include <cstdint>
#include <vector>

#include "scriptedamplifier.h"
#include "wireframe.h"

// Host messages of one type (acknowledgements of device messages left out when 0).
inline std::vector<ftdisim::HostMessage> hostMessages(const ftdisim::ScriptedAmplifier& amp, uint16_t type = 0) {
    std::vector<ftdisim::HostMessage> out;
    for (const ftdisim::HostMessage& m : amp.messages()) {
        if (type == 0 ? m.type != dvkCommLib::MsgAck : m.type == type) {
            out.push_back(m);
        }
    }
    return out;
}

// The log with resends left out: a message whose acknowledgement came late (a busy machine)
// goes again with the same type and payload right after itself.
inline std::vector<ftdisim::HostMessage> withoutResends(const std::vector<ftdisim::HostMessage>& log) {
    std::vector<ftdisim::HostMessage> out;
    for (const ftdisim::HostMessage& m : log) {
        if (out.empty() || out.back().type != m.type || out.back().payload != m.payload) {
            out.push_back(m);
        }
    }
    return out;
}

// Payloads of the host messages of one type, oldest first.
inline std::vector<std::vector<uint16_t>> hostPayloads(const ftdisim::ScriptedAmplifier& amp, uint16_t type) {
    std::vector<std::vector<uint16_t>> out;
    for (const ftdisim::HostMessage& m : hostMessages(amp, type)) {
        out.push_back(m.payload);
    }
    return out;
}

// Payload of the last host message of one type; empty when none came.
inline std::vector<uint16_t> lastHostPayload(const ftdisim::ScriptedAmplifier& amp, uint16_t type) {
    const std::vector<ftdisim::HostMessage> log = hostMessages(amp, type);
    return log.empty() ? std::vector<uint16_t>() : log.back().payload;
}

#endif
