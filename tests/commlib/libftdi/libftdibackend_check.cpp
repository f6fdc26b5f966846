// Runs on machines without any FTDI bridge (and possibly without a USB bus):
// the real backend must then report "no device" cleanly.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "commlib.h"
#include "ftdiapi.h"
#include "libftdibackend.h"
#include "libftdichannel.h"
#include "wireframe.h"

using namespace dvkCommLib;

namespace {

class LibFtdiBackendTest : public ::testing::Test {
protected:
    void SetUp() override { previous = setFtdiBackend(libFtdiBackend()); }
    void TearDown() override { setFtdiBackend(previous); }

    FtdiBackend* previous = nullptr;
};

TEST_F(LibFtdiBackendTest, DetectionWithoutBridgesFindsNoDevice) {
    std::vector<std::string> ids{"stale"};
    CommLib commLib;
    EXPECT_EQ(commLib.detectDevices(ids), ErrorNoDeviceFound);
    EXPECT_TRUE(ids.empty());

    char serial[FT_SERIAL_BUFFER_SIZE] = {};
    EXPECT_NE(FT_ListDevices(reinterpret_cast<void*>(uintptr_t{0}), serial, FT_LIST_BY_INDEX), FT_OK);
}

// The one call a program makes at start-up: detection then asks the real bridges.
TEST(LibFtdiInstall, InstallsTheRealBackend) {
    FtdiBackend* previous = setFtdiBackend(nullptr);
    std::vector<std::string> ids;
    CommLib commLib;
    EXPECT_EQ(commLib.detectDevices(ids), ErrorListDeviceFailed);
    installLibFtdiBackend();
    EXPECT_EQ(getFtdiBackend(), libFtdiBackend());
    EXPECT_EQ(commLib.detectDevices(ids), ErrorNoDeviceFound);
    setFtdiBackend(previous);
}

// A real amplifier answers within its own 50 ms: a sender waits that long and no more
// before it sends again, whatever the message.
TEST_F(LibFtdiBackendTest, AnAcknowledgementIsWaitedForTheDevicesOwnDeadline) {
    const std::chrono::milliseconds deadline(50);
    FT_HANDLE handle = reinterpret_cast<FT_HANDLE>(uintptr_t{1});
    for (uint16_t hostType : {MsgSamplingRate, MsgSwitchCtrl, MsgRegistersCtrl, MsgPing}) {
        EXPECT_EQ(acknowledgementWait(handle, hostType, deadline).count(), 50) << hostType;
    }
}

TEST_F(LibFtdiBackendTest, OpeningAnAbsentSerialFailsCleanly) {
    for (const char* name : {"FT9Z9Z9ZA", "FT9Z9Z9ZB", "A", "", "FT9Z9Z9Z?"}) {
        FT_HANDLE handle = nullptr;
        EXPECT_NE(FT_OpenEx(const_cast<char*>(name), FT_OPEN_BY_SERIAL_NUMBER, &handle), FT_OK) << name;
        EXPECT_EQ(handle, nullptr) << name;
    }
}

TEST_F(LibFtdiBackendTest, UnknownHandlesAreRefused) {
    FT_HANDLE bogus = reinterpret_cast<FT_HANDLE>(uintptr_t{12345});
    uint32_t count = 0;
    uint8_t byte = 0;
    EXPECT_EQ(FT_GetQueueStatus(bogus, &count), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_Read(bogus, &byte, 1, &count), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_Write(bogus, &byte, 1, &count), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_Close(bogus), FT_INVALID_HANDLE);
}

TEST(LibFtdiChannel, StatusBytesOfEveryPacketAreDropped) {
    // Two full 8-byte packets and a short one, each led by two status bytes.
    std::vector<uint8_t> bytes{0x31, 0x60, 1, 2, 3, 4, 5, 6, 0x31, 0x60, 7, 8, 9, 10, 11, 12, 0x31, 0x60, 13};
    EXPECT_EQ(LibFtdiChannel::stripStatusBytes(bytes.data(), static_cast<int>(bytes.size()), 8), 13u);
    for (uint8_t i = 0; i < 13; i++) {
        EXPECT_EQ(bytes[i], i + 1);
    }
    std::vector<uint8_t> statusOnly{0x31, 0x60};
    EXPECT_EQ(LibFtdiChannel::stripStatusBytes(statusOnly.data(), 2, 64), 0u);
}

} // namespace
