#ifndef TESTS_DEMODEVICETEST_H
#define TESTS_DEMODEVICETEST_H

// A demo device connected at 10 kHz on the +-3 nA range, with the step protocol
// and the decoding its tests share; and the demo connected by name through the front end.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "backendguard.h"
#include "commlib.h"
#include "fakedravikprobe.h"
#include "ftdisimbackend.h"
#include "measurement.h"

// Prefix 4: milli.
inline dvkCommLib::Measurement mV(double v) {
    return dvkCommLib::Measurement{v, 4, "V"};
}
inline dvkCommLib::Measurement ms(double t) {
    return dvkCommLib::Measurement{t, 4, "s"};
}

// Connects the demo called `demoName` through the front end, which must name its board
// `board`; `more` checks the connected front end further. The bridge sees no call at all.
template <class More>
void expectConnectsWithoutUsb(const std::string& demoName, const std::string& board, More more) {
    ftdisim::SimBackend sim;
    ftdisim::BackendGuard guard(sim);
    {
        dvkCommLib::CommLib lib;
        ASSERT_EQ(lib.connect(demoName), dvkCommLib::Success);
        std::string id, name;
        unsigned char version = 0, subversion = 0;
        unsigned int fw = 0;
        EXPECT_EQ(lib.getDeviceInfo(id, name, version, subversion, fw), dvkCommLib::Success);
        EXPECT_EQ(id, demoName);
        EXPECT_EQ(name, board);
        more(lib);
        EXPECT_EQ(lib.disconnect(), dvkCommLib::Success);
    }
    for (size_t c = 0; c < ftdisim::CallKinds; c++) {
        EXPECT_EQ(sim.calls(static_cast<ftdisim::Call>(c)), 0u) << "call kind " << c;
    }
}

template <class Probe>
class DemoDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(d.connect(nullptr), dvkCommLib::Success);
        ASSERT_EQ(d.setSamplingRate(2), dvkCommLib::Success);   // 10 kHz
        ASSERT_EQ(d.setVCCurrentRange(1), dvkCommLib::Success); // +-3 nA
    }

    // One voltage step item: level, duration, sweeps.
    void voltageStep(uint16_t id, double levelMv, double durationMs, uint16_t sweeps = 1, double levelStepMv = 0.0) {
        ASSERT_EQ(d.setVoltageProtocolStructure(id, 1, sweeps, mV(0.0)), dvkCommLib::Success);
        ASSERT_EQ(d.voltStepTimeStep(mV(levelMv), mV(levelStepMv), ms(durationMs), ms(0.0), 0, 0, 1, 0),
                  dvkCommLib::Success);
    }

    // Decodes until a tail, returning every data value (voltage, current, ...).
    std::vector<double> decodeToTail() {
        std::vector<double> values;
        dvkCommLib::RxOutput_t out;
        for (int call = 0; call < 500; call++) {
            if (d.getNextMessage(out) != dvkCommLib::Success) {
                continue;
            }
            if (out.msgTypeId == dvkCommLib::MsgDevData) {
                values.insert(values.end(), out.data, out.data + out.dataLen);
            } else if (out.msgTypeId == dvkCommLib::MsgDevProtocolTail) {
                break;
            }
        }
        return values;
    }

    Probe d;
};

#endif
