// The Alder, Birch and Cedar boards and their firmware versions, connected from
// their EEPROM identity through the front end; Larch built directly.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "backendguard.h"
#include "commlib.h"
#include "devicetupletable.h"
#include "dispatcherfactory.h"
#include "ftdieeprom56.h"
#include "ftdisimbackend.h"
#include "messagedispatcher_dravikalder.h"
#include "messagedispatcher_dravikbirch.h"
#include "messagedispatcher_dravikcedar.h"
#include "messagedispatcher_draviklarch.h"
#include "scriptedamplifier.h"

using namespace dvkCommLib;

namespace {

// Each note ends in a newline, so the notes of older versions join in a fixed order: trigger,
// voltage tuner, current tuner, digital output.
const std::string Trigger = "- Device triggerable with digital input\n";
const std::string VoltageTuner = "- Implemented holding voltage tuner\n";
const std::string CurrentTuner = "- Implemented holding current tuner\n";
const std::string DigitalOutput = "- Implemented programmable digital output\n";

struct Expected {
    std::type_index cls;
    std::string model;
    std::string versionedName;
    std::string notes;
    bool voltageTuner;
    bool currentTuner;
    // Slave modality is expected only on the newest Birch and Cedar.
    bool slave;
    unsigned int maxTriggers;
};

const std::map<DeviceTypes_t, Expected>& expectations() {
    // The newest types have empty notes, so isDeviceUpgradable must answer
    // ErrorUpgradesNotAvailable. Each older version adds the notes for features it lacks, and only
    // the V00 versions have a single output trigger.
    static const std::map<DeviceTypes_t, Expected> table = {
        {DeviceDravikAlder, {typeid(MessageDispatcher_DravikAlder), "DravikAlder", "DravikAlder", "", true, false, false, 21}},
        {DeviceDravikAlder_V01, {typeid(MessageDispatcher_DravikAlder_V01), "DravikAlder", "DravikAlder_V01",
                                 VoltageTuner, false, false, false, 21}},
        {DeviceDravikAlder_V00, {typeid(MessageDispatcher_DravikAlder_V00), "DravikAlder", "DravikAlder_V00",
                                 VoltageTuner + DigitalOutput, false, false, false, 1}},
        {DeviceDravikBirch, {typeid(MessageDispatcher_DravikBirch), "DravikBirch", "DravikBirch", "", true, true, true, 21}},
        {DeviceDravikBirch_V02, {typeid(MessageDispatcher_DravikBirch_V02), "DravikBirch", "DravikBirch_V02", Trigger,
                                 true, true, false, 21}},
        {DeviceDravikBirch_V01, {typeid(MessageDispatcher_DravikBirch_V01), "DravikBirch", "DravikBirch_V01",
                                 Trigger + VoltageTuner + CurrentTuner, false, false, false, 21}},
        {DeviceDravikBirch_V00, {typeid(MessageDispatcher_DravikBirch_V00), "DravikBirch", "DravikBirch_V00",
                                 Trigger + VoltageTuner + CurrentTuner + DigitalOutput, false, false, false, 1}},
        {DeviceDravikCedar, {typeid(MessageDispatcher_DravikCedar), "DravikCedar", "DravikCedar", "", true, true, true, 21}},
        {DeviceDravikCedar_V02, {typeid(MessageDispatcher_DravikCedar_V02), "DravikCedar", "DravikCedar_V02", Trigger,
                                 true, true, false, 21}},
        {DeviceDravikCedar_V01, {typeid(MessageDispatcher_DravikCedar_V01), "DravikCedar", "DravikCedar_V01",
                                 Trigger + VoltageTuner + CurrentTuner, false, false, false, 21}},
        {DeviceDravikCedar_V00, {typeid(MessageDispatcher_DravikCedar_V00), "DravikCedar", "DravikCedar_V00",
                                 Trigger + VoltageTuner + CurrentTuner + DigitalOutput, false, false, false, 1}},
    };
    return table;
}

TEST(AlderBirchConnection, EveryTableRowConnectsToItsClassAndVersion) {
    size_t rows = 0;
    // Table rows whose type is absent from the map are skipped. The map has 11 types but 17 rows
    // are expected, so some types appear on more than one row.
    for (size_t i = 0; i < deviceTupleTable.size(); i++) {
        const DeviceTupleRow_t& row = deviceTupleTable[i];
        const auto found = expectations().find(row.type);
        if (found == expectations().end()) {
            continue;
        }
        const Expected& e = found->second;
        // The 1-based row index makes each row's serial, simulated device and amplifier name
        // distinct.
        const std::string serial = "ROW" + std::to_string(i + 1);
        SCOPED_TRACE(serial + " " + e.versionedName);
        rows++;

        // The factory is checked directly from the row type, apart from any connection.
        std::unique_ptr<MessageDispatcher> built(createDispatcher(row.type, serial));
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(std::type_index(typeid(*built)), e.cls);

        // A fresh backend is made for each row and given to the guard before CommLib connects.
        ftdisim::SimBackend sim;
        ftdisim::BackendGuard guard{sim};
        // The bridge has channels A and B, and the scripted amplifier answers on B, named serial +
        // "B".
        ftdisim::SimDevice device{serial, "AB", {}};
        // The version goes in the high byte and the subversion in the low byte: version 1,
        // subversion 2 gives 0x0102.
        device.eeprom[EepromVersionWord] = static_cast<uint16_t>(row.version << 8 | row.subversion);
        device.eeprom[EepromFwVersionWord] = static_cast<uint16_t>(row.fwVersion);
        sim.addDevice(device);
        ftdisim::ScriptedAmplifier amp{sim, serial + "B"};

        CommLib lib;
        // Here the dispatcher is chosen from the EEPROM words written above, not from row.type, so
        // the class, name and features checked below show that the EEPROM identity maps back to
        // the row.
        ASSERT_EQ(lib.connect(serial), Success);
        std::string id, model;
        unsigned char version = 0, subversion = 0;
        unsigned int fw = 0;
        EXPECT_EQ(lib.getDeviceInfo(id, model, version, subversion, fw), Success);
        EXPECT_EQ(id, serial);
        EXPECT_EQ(model, e.model);
        EXPECT_EQ(version, row.version);
        EXPECT_EQ(subversion, row.subversion);
        EXPECT_EQ(fw, static_cast<unsigned int>(row.fwVersion));

        std::string notes, versionedName;
        EXPECT_EQ(lib.isDeviceUpgradable(notes, versionedName), e.notes.empty() ? ErrorUpgradesNotAvailable : Success);
        EXPECT_EQ(notes, e.notes);
        EXPECT_EQ(versionedName, e.versionedName);

        unsigned int triggers = 0;
        EXPECT_EQ(lib.getMaxOutputTriggers(triggers), Success);
        EXPECT_EQ(triggers, e.maxTriggers);
        EXPECT_EQ(lib.hasVoltageHoldTuner(), e.voltageTuner ? Success : ErrorFeatureNotImplemented);
        EXPECT_EQ(lib.hasCurrentHoldTuner(), e.currentTuner ? Success : ErrorFeatureNotImplemented);
        EXPECT_EQ(lib.hasSlaveModality(), e.slave ? Success : ErrorFeatureNotImplemented);
        // This disconnects before lib, amp, guard and sim are destroyed at the end of the
        // iteration, in reverse order of declaration.
        EXPECT_EQ(lib.disconnect(), Success);
    }
    EXPECT_EQ(rows, 17u) << "rows 1 to 17 of the device table";
}

TEST(AlderBirchConnection, LarchOpensChannelAForData) {
    ftdisim::SimBackend sim;
    ftdisim::BackendGuard guard{sim};
    // The bridge has only channel A, so Larch must carry data on A.
    sim.addDevice({"LARCH1", "A", {}}); // a bridge without channel B
    ftdisim::ScriptedAmplifier amp{sim, "LARCH1A"};

    MessageDispatcher_DravikLarch larch("LARCH1");
    ASSERT_EQ(larch.connect(nullptr), Success);
    // The single handle on channel A carries data both ways.
    EXPECT_EQ(sim.openHandles("LARCH1A"), 1u) << "one handle serves both directions";
    EXPECT_GT(amp.messageCount(MsgPing), 0u);
    // Larch reports the Alder's name, both plain and versioned.
    EXPECT_EQ(larch.getDeviceName(), "DravikAlder");
    EXPECT_EQ(larch.getDeviceVersionedName(), "DravikAlder");
    EXPECT_EQ(larch.disconnect(), Success);

    // The factory also builds Larch from its type alone.
    std::unique_ptr<MessageDispatcher> built(createDispatcher(DeviceDravikLarch, "LARCH1"));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(std::type_index(typeid(*built)), std::type_index(typeid(MessageDispatcher_DravikLarch)));
}

} // namespace
