/*
 * Registers a bridge device from the first table row matching the type, with version words in its
 * EEPROM, and hangs a scripted amplifier on channel serial plus B; an unmatched type adds no
 * device.
 */
#include "simulatedmodel.h"

#include "devicetupletable.h"
#include "ftdieeprom56.h"
#include "scriptedamplifier.h"

SimulatedModel::SimulatedModel(const std::string& serial, dvkCommLib::DeviceTypes_t type) {
    for (const dvkCommLib::DeviceTupleRow_t& row : dvkCommLib::deviceTupleTable) {
        if (row.type == type) {
            ftdisim::SimDevice device{serial, "AB", {}};
            device.eeprom[dvkCommLib::EepromVersionWord] = static_cast<uint16_t>(row.version << 8 | row.subversion);
            device.eeprom[dvkCommLib::EepromFwVersionWord] = static_cast<uint16_t>(row.fwVersion);
            sim.addDevice(device);
            break;
        }
    }
    amp = std::make_unique<ftdisim::ScriptedAmplifier>(sim, serial + "B");
}

// Defined here, where ScriptedAmplifier is complete, as its unique_ptr needs.
SimulatedModel::~SimulatedModel() = default;
