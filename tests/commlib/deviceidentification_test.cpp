/*
 * Tests how a device's type is found from its EEPROM. Pure helpers split two identity words into a
 * DeviceTuple_t and look the tuple up in deviceTupleTable. Demo readers report fixed tuples
 * without hardware, while FtdiEeprom56 reads channel A of a simulated bridge whose fake EEPROM is
 * filled by addDevice. The simulated tests also follow open handles, so each path must leave the
 * channel closed unless a read failed.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "devicetupletable.h"
#include "ftdieeprom56.h"
#include "ftdieepromdemo.h"
#include "backendguard.h"
#include "ftdisimbackend.h"

using namespace dvkCommLib;

namespace {

DeviceTuple_t tupleOf(int32_t version, int32_t subversion, int32_t fwVersion) {
    DeviceTuple_t t;
    t.version = version;
    t.subversion = subversion;
    t.fwVersion = fwVersion;
    return t;
}

// The first word's high byte is the version and its low byte the subversion, and the second word
// is the firmware version. For example, 0xFE0A splits into 254 and 10.
TEST(DeviceIdentification, IdentityWordsSplitIntoTheTuple) {
    EXPECT_EQ(deviceTupleFromEepromWords(0x0704, 0x0081), tupleOf(7, 4, 129));
    EXPECT_EQ(deviceTupleFromEepromWords(0xFE0A, 0xFFFF), tupleOf(254, 10, 65535));
}

// Distinct rows keep lookups unambiguous. No row maps to DeviceDravikLarch, which lets the tests
// below use it as a sentinel.
TEST(DeviceIdentification, TableRowsAreDistinctAndNeverNameLarch) {
    std::set<std::tuple<int32_t, int32_t, int32_t>> seen;
    for (const DeviceTupleRow_t& row : deviceTupleTable) {
        EXPECT_TRUE(seen.insert({row.version, row.subversion, row.fwVersion}).second);
        EXPECT_NE(row.type, DeviceDravikLarch);
    }
}

TEST(DeviceIdentification, UnknownTupleIsNotFound) {
    // One tuple sits next to a real row, one is default-constructed, and one is all zeros. None
    // may match.
    for (const DeviceTuple_t& t : {tupleOf(7, 4, 130), DeviceTuple_t{}, tupleOf(0, 0, 0)}) {
        DeviceTypes_t type = DeviceDravikLarch;
        EXPECT_EQ(lookupDeviceType(t, type), ErrorDeviceTypeNotRecognized);
        EXPECT_EQ(type, DeviceDravikLarch) << "destination untouched";
    }
}

TEST(DeviceIdentification, DemoReadersHoldFixedIdentities) {
    struct Case {
        const char* name;
        DeviceTuple_t tuple;
        DeviceTypes_t type;
    };
    for (const Case& c : {Case{"Dravik Demo", tupleOf(253, 1, 129), DeviceFakeDravik},
                          Case{"Dravik4 Demo", tupleOf(253, 2, 129), DeviceFakeDravik4}}) {
        ASSERT_TRUE(isDemoDeviceName(c.name));
        FtdiEepromDemo reader(c.name);
        EXPECT_EQ(reader.getDeviceTuple(), c.tuple);
        EXPECT_EQ(reader.getIdentificationResult(), Success);
        DeviceTypes_t type = DeviceTypesNum;
        EXPECT_EQ(lookupDeviceType(reader.getDeviceTuple(), type), Success);
        EXPECT_EQ(type, c.type);
        // Closed after identifying; open/close follow the reader's rules without hardware.
        EXPECT_EQ(reader.closeConnection(), ErrorEepromNotConnected);
        EXPECT_EQ(reader.openConnection('B'), Success);
        EXPECT_EQ(reader.openConnection('B'), ErrorEepromAlreadyConnected);
        EXPECT_EQ(reader.loadData(), Success) << "an open channel is read through";
        EXPECT_EQ(reader.closeConnection(), ErrorEepromNotConnected);
    }
    // The demo name match is exact, including case.
    EXPECT_FALSE(isDemoDeviceName("Dravik demo"));
}

// Real readers against simulated bridges with fake EEPROMs.
class SimReaderTest : public ::testing::Test {
protected:
    void addDevice(const std::string& serial, int32_t version, int32_t subversion, int32_t fwVersion) {
        ftdisim::SimDevice device;
        device.serial = serial;
        // Packs the tuple the same way deviceTupleFromEepromWords unpacks it.
        device.eeprom[EepromVersionWord] = static_cast<uint16_t>(version << 8 | subversion);
        device.eeprom[EepromFwVersionWord] = static_cast<uint16_t>(fwVersion);
        sim.addDevice(device);
    }

    ftdisim::SimBackend sim;
    // Declared after sim, so the guard installs the backend after sim exists and removes it before
    // sim is destroyed.
    ftdisim::BackendGuard guard{sim};
};

TEST_F(SimReaderTest, EveryTableRowIsIdentifiedFromItsEeprom) {
    for (size_t i = 0; i < deviceTupleTable.size(); i++) {
        const DeviceTupleRow_t& row = deviceTupleTable[i];
        // Each row gets its own serial, so the readers never share a simulated device.
        const std::string serial = "DEV" + std::to_string(i);
        addDevice(serial, row.version, row.subversion, row.fwVersion);

        FtdiEeprom56 reader(serial);
        EXPECT_EQ(reader.getIdentificationResult(), Success) << "row " << i + 1;
        EXPECT_EQ(reader.getDeviceTuple(), tupleOf(row.version, row.subversion, row.fwVersion)) << "row " << i + 1;
        DeviceTypes_t type = DeviceTypesNum;
        EXPECT_EQ(lookupDeviceType(reader.getDeviceTuple(), type), Success) << "row " << i + 1;
        EXPECT_EQ(type, row.type) << "row " << i + 1;
        // The reader opens channel A, named by the serial with "A" appended, and must have closed
        // it again.
        EXPECT_EQ(sim.openHandles(serial + "A"), 0u) << "closed after identifying";
    }
}

TEST_F(SimReaderTest, AbsentOrUnopenableDeviceKeepsTheInitialTuple) {
    addDevice("SIM1", 7, 4, 129);
    addDevice("BUSY", 7, 4, 129);
    FT_HANDLE busy = nullptr;
    // Holding BUSY's channel A open makes the reader's own open fail.
    ASSERT_EQ(FT_OpenEx(const_cast<char*>("BUSYA"), FT_OPEN_BY_SERIAL_NUMBER, &busy), FT_OK);
    // Set after the BUSY open, so the single injected failure hits the reader for SIM1.
    sim.failNext(ftdisim::Call::OpenEx, 1);
    for (const char* serial : {"SIM1", "NOSUCH", "BUSY"}) {
        FtdiEeprom56 reader(serial);
        EXPECT_EQ(reader.getIdentificationResult(), ErrorEepromConnectionFailed) << serial;
        EXPECT_EQ(reader.getDeviceTuple(), DeviceTuple_t{}) << serial;
        DeviceTypes_t type = DeviceTypesNum;
        EXPECT_EQ(lookupDeviceType(reader.getDeviceTuple(), type), ErrorDeviceTypeNotRecognized);
    }
    // With the held handle closed, none of the three readers left one open.
    FT_Close(busy);
    EXPECT_EQ(sim.openHandles(), 0u);
}

TEST_F(SimReaderTest, FailedReadKeepsTheTupleAndTheChannelOpen) {
    addDevice("SIM1", 7, 4, 129);
    sim.failNext(ftdisim::Call::ReadEE, 1);
    FtdiEeprom56 reader("SIM1");
    EXPECT_EQ(reader.getIdentificationResult(), ErrorEepromReadFailed);
    EXPECT_EQ(reader.getDeviceTuple(), DeviceTuple_t{});
    // A failed read leaves the tuple at its default and the channel open.
    EXPECT_EQ(sim.openHandles("SIM1A"), 1u);
    // The open channel is read through on the next attempt.
    EXPECT_EQ(reader.loadData(), Success);
    EXPECT_EQ(reader.getDeviceTuple(), tupleOf(7, 4, 129));
    EXPECT_EQ(sim.openHandles(), 0u);
}

TEST_F(SimReaderTest, OpenAndCloseFollowTheReaderRules) {
    addDevice("SIM1", 7, 2, 0);
    FtdiEeprom56 reader("SIM1");
    unsigned short word = 0;
    // Reading or closing before any open is refused.
    EXPECT_EQ(reader.readEepromWord(EepromVersionWord, &word), ErrorEepromNotConnected);
    EXPECT_EQ(reader.closeConnection(), ErrorEepromNotConnected);

    EXPECT_EQ(reader.openConnection('A'), Success);
    EXPECT_EQ(reader.openConnection('A'), ErrorEepromAlreadyConnected);
    EXPECT_EQ(sim.openHandles("SIM1A"), 1u) << "the second open opened nothing";
    EXPECT_EQ(reader.readEepromWord(EepromVersionWord, &word), Success);
    EXPECT_EQ(word, 0x0702);

    // The injected close failure leaves the handle open, so a second close succeeds.
    sim.failNext(ftdisim::Call::Close, 1);
    EXPECT_EQ(reader.closeConnection(), ErrorEepromDisconnectionFailed);
    EXPECT_EQ(reader.closeConnection(), Success) << "still open after a failed close";
    EXPECT_EQ(sim.openHandles(), 0u);
}

TEST_F(SimReaderTest, DestroyingAReaderClosesAChannelLeftOpen) {
    addDevice("SIM1", 7, 4, 129);
    sim.failNext(ftdisim::Call::ReadEE, 1);
    {
        FtdiEeprom56 reader("SIM1");
        ASSERT_EQ(reader.getIdentificationResult(), ErrorEepromReadFailed);
        ASSERT_EQ(sim.openHandles("SIM1A"), 1u);
    }
    // The reader's destructor closes the channel that the failed read left open.
    EXPECT_EQ(sim.openHandles(), 0u);
}

} // namespace
