#ifndef TESTS_CONNECTEDBENCH_H
#define TESTS_CONNECTEDBENCH_H

// A model connected through the real handshake to a scripted amplifier on a
// simulated bridge. The amplifier's log starts empty after the handshake.

#include <vector>

#include "backendguard.h"
#include "boundedend.h"
#include "errorcodes.h"
#include "ftdisimbackend.h"
#include "hostmessages.h"
#include "scriptedamplifier.h"

template <class Model>
struct ConnectedParts {
    ftdisim::SimBackend sim;
    ftdisim::BackendGuard guard{sim};
    ftdisim::ScriptedAmplifier amp{sim, "SIM1B"};
    Model model{"SIM1"};
    void disconnect() { (void)model.disconnect(); }
};

// Disconnected within a bound when the bench ends (see boundedend.h).
template <class Model>
struct ConnectedBench {
    BoundedParts<ConnectedParts<Model>> parts;
    ftdisim::SimBackend& sim = parts->sim;
    ftdisim::ScriptedAmplifier& amp = parts->amp;
    Model& model = parts->model;
    dvkCommLib::ErrorCodes_t connected = dvkCommLib::ErrorUnknown;

    ConnectedBench() {
        sim.addDevice({"SIM1", "AB", {}});
        connected = model.connect(nullptr);
        amp.clearMessages();
    }
    // Host messages of one type (acknowledgements of device messages left out when 0), without
    // the resends of late acknowledgements (a busy machine).
    std::vector<ftdisim::HostMessage> sent(uint16_t type = 0) const { return withoutResends(hostMessages(amp, type)); }
    // Payloads of every message of `type` since the log was last cleared.
    std::vector<std::vector<uint16_t>> payloads(uint16_t type) const { return hostPayloads(amp, type); }
    // The same, and the log starts over.
    std::vector<std::vector<uint16_t>> takePayloads(uint16_t type) {
        std::vector<std::vector<uint16_t>> out = payloads(type);
        amp.clearMessages();
        return out;
    }
};

#endif
