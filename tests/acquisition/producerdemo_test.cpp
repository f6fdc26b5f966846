// End to end on the demo device: a protocol sent through the device library reaches a
// consumer through the producer and the process-wide rings.
#include <gtest/gtest.h>

#include <vector>

#include "commlib.h"
#include "devicedataproducer.h"
#include "fakeprotocol.h"
#include "testconsumer.h"

namespace {

using dvkCommLib::Measurement;

Measurement mV(double v) {
    return Measurement{v, 4, "V"};
}
Measurement ms(double t) {
    return Measurement{t, 4, "s"};
}

TEST(ProducerOnDemoDevice, ThreeItemProtocolReachesTheConsumerWithExactlyItsFramesPerItem) {
    dvkCommLib::CommLib lib;
    ASSERT_EQ(lib.connect("Dravik Demo"), dvkCommLib::Success);
    ASSERT_EQ(lib.setSamplingRate(2), dvkCommLib::Success); // 10 kHz
    std::vector<Measurement> rates;
    ASSERT_EQ(lib.getRealSamplingRates(rates), dvkCommLib::Success);
    const double rateHz = rates.at(2).getNoPrefixValue();
    {
        DeviceDataProducer producer(&lib, nullptr);
        const unsigned int frame = producer.getCurrentChannels() + producer.getVoltageChannels();
        ASSERT_GT(frame, 0u);
        producer.start();

        // Three steps of 20, 30 and 10 ms; the last closes a run of one pass on itself.
        const double durations[] = {20.0, 30.0, 10.0};
        FakeProtocol protocol({step(1, 1, true, 20.0), step(2, 1, true, 30.0), step(2, 1, true, 10.0)}, 1);
        TestConsumer consumer(&producer);
        const uint16_t id = 3;
        consumer.onProtocolStarted(id, &protocol); // keeps asking for its hook until the header

        ASSERT_EQ(lib.setVoltageProtocolStructure(id, 3, 1, mV(0.0)), dvkCommLib::Success);
        const unsigned short next[] = {1, 2, 2};
        for (unsigned short k = 0; k < 3; k++) {
            ASSERT_EQ(lib.voltStepTimeStep(mV(10.0 * (k + 1)), mV(0.0), ms(durations[k]), ms(0.0), k, next[k], 1, 0),
                      dvkCommLib::Success);
        }
        ASSERT_TRUE(consumer.waitFor(-1)) << "the protocol's end never reached the consumer";
        consumer.onStopConsuming();

        const auto values = consumer.takeValues();
        ASSERT_EQ(values.size(), 3u);
        for (int k = 0; k < 3; k++) {
            const size_t frames = static_cast<size_t>(durations[k] * 1e-3 * rateHz + 0.5);
            EXPECT_EQ(values.at({k, 0, 0}).size(), frames * frame) << "item " << k;
        }
        producer.onStopProducing();
    }
    (void)lib.disconnect(); // teardown: nothing left to check
}

} // namespace
