// Clipped currents of the single-channel demo device are reported once a second.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/fakedravikprobe.h"
#include "wireframe.h"

using namespace dvkCommLib;
using Messages = QueuedMessages;

namespace {

// 100 mV in voltage clamp drives 2 nA through the cell: beyond the 300 pA range, inside 3 nA.
TEST(FakeDravikSaturation, ReportedOnlyWhenTheRangeClips) {
    struct Case {
        uint16_t vcCurrentRange;
        bool clips;
    };
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        FakeDravikProbe d;
        ASSERT_EQ(d.connect(nullptr), Success);
        ASSERT_EQ(d.setSamplingRate(2), Success);
        ASSERT_EQ(d.setVCCurrentRange(c.vcCurrentRange), Success);
        ASSERT_EQ(d.setVoltageProtocolStructure(1, 1, 1, Measurement{0.0, 4, "V"}), Success);
        ASSERT_EQ(d.voltStepTimeStep(Measurement{100.0, 4, "V"}, Measurement{0.0, 4, "V"}, Measurement{50.0, 4, "s"},
                                     Measurement{0.0, 4, "s"}, 0, 0, 1, 0),
                  Success);
        const bool reported = d.waitQueued([](const Messages& q) { return countOf(q, MsgDevSaturation) > 0; },
                                           std::chrono::milliseconds(1500));
        EXPECT_EQ(reported, c.clips) << c.vcCurrentRange;

        Messages q = d.queued();
        for (const auto& m : q) {
            if (m.type == MsgDevData) {
                EXPECT_EQ(m.words[3] == 65535, c.clips);
            } else if (m.type == MsgDevSaturation) {
                EXPECT_EQ(m.words, std::vector<uint16_t>{1});
            }
        }
        if (!c.clips) {
            continue;
        }
        // The flag was cleared when reported: no second report without a new clip.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        EXPECT_EQ(countOf(d.queued(), MsgDevSaturation), 1u);
        RxOutput_t out;
        bool decoded = false;
        for (size_t k = 0; k < q.size() + 2 && !decoded; k++) {
            decoded = d.getNextMessage(out) == Success && out.msgTypeId == MsgDevSaturation;
        }
        ASSERT_TRUE(decoded);
        EXPECT_EQ(out.dataLen, 1);
        EXPECT_EQ(out.rawData[0], 1);
    }
}

} // namespace
