/*
 * Tests device listing against a simulated FTDI backend installed through a BackendGuard.
 * Parameterised cases add SimDevices, call detectDevices, and compare the list and the result
 * code. The other tests cover a failing device count and a missing backend, with standard error
 * captured by ErrorOutput to check the one-time warning. Each test pre-fills the output list to
 * show whether a failure leaves it untouched.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "commlib.h"
#include "ftdisimbackend.h"

using namespace dvkCommLib;

namespace {

// One table row: the simulated devices, the identifiers detectDevices should list in order, and
// its expected result.
struct DetectionCase {
    const char* name;
    std::vector<ftdisim::SimDevice> devices;
    std::vector<std::string> expected;
    ErrorCodes_t result;
};

class DetectionTest : public ::testing::TestWithParam<DetectionCase> {};

TEST_P(DetectionTest, ListsEachBridgeOnceInDriverOrder) {
    ftdisim::SimBackend sim;
    ftdisim::BackendGuard guard{sim};
    for (const ftdisim::SimDevice& device : GetParam().devices) {
        sim.addDevice(device);
    }
    // The stale entry shows that a successful listing replaces the list instead of appending to
    // it.
    std::vector<std::string> ids{"left over"};
    CommLib commLib;
    EXPECT_EQ(commLib.detectDevices(ids), GetParam().result);
    EXPECT_EQ(ids, GetParam().expected);
}

// A serial with interfaces "AB" is listed once. A repeated serial keeps the place of its first
// appearance.
INSTANTIATE_TEST_SUITE_P(
    Cases, DetectionTest,
    ::testing::Values(DetectionCase{"TwoInterfacesOneSerial", {{"FT12AB", "AB", {}}}, {"FT12AB"}, Success},
                      DetectionCase{"OrderOfFirstAppearance",
                                    {{"SIM2", "AB", {}}, {"SIM1", "A", {}}, {"SIM2", "AB", {}}},
                                    {"SIM2", "SIM1"},
                                    Success},
                      // Listed as "A" and "B": nothing is left once the letter goes.
                      DetectionCase{"OneCharacterEntriesSkipped", {{"", "AB", {}}, {"X9", "A", {}}}, {"X9"}, Success},
                      DetectionCase{"NoDevice", {}, {}, ErrorNoDeviceFound}),
    [](const ::testing::TestParamInfo<DetectionCase>& info) { return std::string(info.param.name); });

TEST(Detection, FailingCountKeepsTheListAndReportsListFailure) {
    ftdisim::SimBackend sim;
    ftdisim::BackendGuard guard{sim};
    sim.addDevice({"SIM1", "AB", {}});
    sim.failAlways(ftdisim::Call::ListCount);
    std::vector<std::string> ids{"kept"};
    CommLib commLib;
    EXPECT_EQ(commLib.detectDevices(ids), ErrorListDeviceFailed);
    EXPECT_EQ(ids, std::vector<std::string>{"kept"});
    // The count failure stops the listing before any device is read by index.
    EXPECT_EQ(sim.calls(ftdisim::Call::ListByIndex), 0u);
}

// Standard error while it lives.
class ErrorOutput {
public:
    // Redirects std::cerr into the buffer on construction and restores the old buffer on
    // destruction, so the capture must not outlive the test body.
    ErrorOutput() : previous(std::cerr.rdbuf(captured.rdbuf())) {}
    ~ErrorOutput() { std::cerr.rdbuf(previous); }
    std::string take() {
        std::string text = captured.str();
        captured.str("");
        return text;
    }

private:
    std::ostringstream captured;
    std::streambuf* previous;
};

// A program that forgot to install a backend must not show "no device" without a word:
// listing fails, and the reason is written once, not on every poll.
TEST(Detection, WithoutBackendListingFailsAndSaysWhy) {
    // Removes any installed backend. The failures below are non-fatal EXPECTs, so the restore at
    // the end always runs.
    FtdiBackend* previous = setFtdiBackend(nullptr);
    ErrorOutput err;
    std::vector<std::string> ids{"kept"};
    CommLib commLib;
    EXPECT_EQ(commLib.detectDevices(ids), ErrorListDeviceFailed);
    EXPECT_EQ(ids, std::vector<std::string>{"kept"});
    EXPECT_NE(err.take().find("installLibFtdiBackend"), std::string::npos);
    // The second listing fails the same way but writes nothing, so the warning is not repeated on
    // every poll.
    EXPECT_EQ(commLib.detectDevices(ids), ErrorListDeviceFailed);
    EXPECT_EQ(err.take(), "");
    unsigned int count = 7;
    // Without a backend the device count also reports failure.
    EXPECT_FALSE(getDeviceCount(count));
    setFtdiBackend(previous);
}

} // namespace
