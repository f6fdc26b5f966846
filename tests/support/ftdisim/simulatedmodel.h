#ifndef FTDISIM_SIMULATEDMODEL_H
#define FTDISIM_SIMULATEDMODEL_H

// A simulated bridge that answers as one amplifier model through the real handshake. Kept
// apart from Qt's headers, whose `emit` keyword the scripted amplifier's members use as a name.

#include <memory>
#include <string>

#include "backendguard.h"
#include "commlibtypes.h"
#include "ftdisimbackend.h"

namespace ftdisim {
class ScriptedAmplifier;
}

struct SimulatedModel {
    ftdisim::SimBackend sim;
    ftdisim::BackendGuard guard{sim};
    std::unique_ptr<ftdisim::ScriptedAmplifier> amp;

    SimulatedModel(const std::string& serial, dvkCommLib::DeviceTypes_t type);
    ~SimulatedModel();
};

#endif
