#ifndef TESTS_DEMODEVICETEST_H
#define TESTS_DEMODEVICETEST_H

// A demo device connected at 10 kHz on the +-3 nA range, with the step protocol
// and the decoding its tests share.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fakedravikprobe.h"
#include "measurement.h"

// Prefix 4: milli.
inline dvkCommLib::Measurement mV(double v) {
    return dvkCommLib::Measurement{v, 4, "V"};
}
inline dvkCommLib::Measurement ms(double t) {
    return dvkCommLib::Measurement{t, 4, "s"};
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
