#ifndef TESTS_FRONTENDBENCH_H
#define TESTS_FRONTENDBENCH_H

// A board found by its EEPROM identity and connected through the front end to a
// scripted amplifier on its channel B. The amplifier's log starts empty after the
// handshake.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "backendguard.h"
#include "boundedend.h"
#include "commlib.h"
#include "ftdisimbackend.h"
#include "hostmessages.h"
#include "scriptedamplifier.h"

// What the front end reports of a connected board that offers no upgrade.
struct BoardIdentity {
    std::string serial;
    std::string name;
    unsigned version;
    unsigned subversion;
    unsigned firmware;
};

inline void expectIdentity(dvkCommLib::CommLib& lib, const BoardIdentity& expected) {
    std::string serial, name;
    unsigned char version = 0, subversion = 0;
    unsigned int firmware = 0;
    EXPECT_EQ(lib.getDeviceInfo(serial, name, version, subversion, firmware), dvkCommLib::Success);
    EXPECT_EQ(serial, expected.serial);
    EXPECT_EQ(name, expected.name);
    EXPECT_EQ(version, expected.version);
    EXPECT_EQ(subversion, expected.subversion);
    EXPECT_EQ(firmware, expected.firmware);
    std::string notes = "kept", versioned;
    EXPECT_EQ(lib.isDeviceUpgradable(notes, versioned), dvkCommLib::ErrorUpgradesNotAvailable);
    EXPECT_EQ(notes, "");
    EXPECT_EQ(versioned, expected.name);
}

// What the bench connects, left to a transport thread that never ends (see boundedend.h).
struct FrontEndParts {
    explicit FrontEndParts(const std::string& channel) : guard{sim}, amp{sim, channel} {}
    void disconnect() { (void)commLib.disconnect(); }

    ftdisim::SimBackend sim;
    ftdisim::BackendGuard guard;
    ftdisim::ScriptedAmplifier amp;
    dvkCommLib::CommLib commLib;
};

class FrontEndBench : public ::testing::Test {
protected:
    explicit FrontEndBench(ftdisim::SimDevice device) : device(std::move(device)) {}
    void SetUp() override {
        sim.addDevice(device);
        ASSERT_EQ(commLib.connect(device.serial), dvkCommLib::Success);
        amp.clearMessages();
    }
    void TearDown() override { parts.end(); }

    // Host messages other than acknowledgements, or of one type.
    // Resends of late acknowledgements (a busy machine) left out.
    std::vector<ftdisim::HostMessage> sent(uint16_t type = 0) const { return withoutResends(hostMessages(amp, type)); }
    // Payload of the last host message of one type; empty when none came.
    std::vector<uint16_t> last(uint16_t type) const { return lastHostPayload(amp, type); }

    const ftdisim::SimDevice device;
    BoundedParts<FrontEndParts> parts{device.serial + "B"};
    ftdisim::SimBackend& sim = parts->sim;
    ftdisim::ScriptedAmplifier& amp = parts->amp;
    dvkCommLib::CommLib& commLib = parts->commLib;
};

#endif
