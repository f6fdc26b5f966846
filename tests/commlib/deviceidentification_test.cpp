#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "devicetupletable.h"
#include "ftdieeprom56.h"
#include "ftdieepromdemo.h"

using namespace dvkCommLib;

namespace {

DeviceTuple_t tupleOf(int32_t version, int32_t subversion, int32_t fwVersion) {
    DeviceTuple_t t;
    t.version = version;
    t.subversion = subversion;
    t.fwVersion = fwVersion;
    return t;
}

TEST(DeviceIdentification, IdentityWordsSplitIntoTheTuple) {
    EXPECT_EQ(deviceTupleFromEepromWords(0x0704, 0x0081), tupleOf(7, 4, 129));
    EXPECT_EQ(deviceTupleFromEepromWords(0xFE0A, 0xFFFF), tupleOf(254, 10, 65535));
}

TEST(DeviceIdentification, TableRowsAreDistinctAndNeverNameLarch) {
    std::set<std::tuple<int32_t, int32_t, int32_t>> seen;
    for (const DeviceTupleRow_t& row : deviceTupleTable) {
        EXPECT_TRUE(seen.insert({row.version, row.subversion, row.fwVersion}).second);
        EXPECT_NE(row.type, DeviceDravikLarch);
    }
}

TEST(DeviceIdentification, UnknownTupleIsNotFound) {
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
    EXPECT_FALSE(isDemoDeviceName("Dravik demo"));
}

} // namespace
