// End to end on the demo device: a protocol built in its editor, interpreted, pushed and
// started by the manager reaches a consumer through the producer under the id it was
// announced with.
#include <gtest/gtest.h>

#include "devicedataproducer.h"
#include "editordrops.h"
#include "editoritemviews.h"
#include "protocolbench.h"
#include "protocoldropitemdoubleparam.h"
#include "protocoldropxsteptstepitem.h"
#include "protocoleditor.h"
#include "protocolinterpretation.h"
#include "protocolitemdroplist.h"
#include "protocolmanager.h"
#include "protocolwidgets.h"
#include "testconsumer.h"

namespace {

// Each of the three steps has its own level and duration, so the consumer's values can be checked
// item by item against the duration given to that item.
TEST(ProtocolEndToEnd, InterpretedThreeItemProtocolReachesTheHookOfItsId) {
    DemoDevice demo;
    dvkCommLib::CommLib& lib = demo.lib;
    // The real rate is read back at the same index that was just set, because the frame counts
    // further down depend on the rate the device actually uses, not the nominal one.
    ASSERT_EQ(lib.setSamplingRate(2), dvkCommLib::Success);
    std::vector<dvkCommLib::Measurement> rates;
    ASSERT_EQ(lib.getRealSamplingRates(rates), dvkCommLib::Success);
    const double rateHz = rates.at(2).getNoPrefixValue();

    GapfreeVoltageProtocolWidget protocol(&lib, "three steps", nullptr);
    ProtocolItemDropList* list = protocol.getProtocolEditor()->getItemsList();
    const double durations[] = {20.0, 30.0, 10.0};
    // Each drop adds one item, so after the k-th drop the new item is at row k. Its X0 becomes 10,
    // 20 or 30 and its T0 the matching entry of durations.
    for (int k = 0; k < 3; k++) {
        ASSERT_TRUE(dropPalette(*list, 1002));
        auto* step = dynamic_cast<ProtocolDropXStepTStepItem*>(list->item(k));
        ASSERT_NE(step, nullptr);
        step->getX0Param()->setValue(10.0 * (k + 1));
        step->getT0Param()->setValue(durations[k]);
    }

    unsigned int maxItems = 0;
    ASSERT_EQ(lib.getMaxProtocolItems(maxItems), dvkCommLib::Success);
    // The interpretation is given the device's item limit, so three items pass only if the device
    // allows at least three.
    const ProtocolInterpretation interpretation = interpretEditorItems(
        editorItemViews(*protocol.getProtocolDropItems()), protocol.getHold().value, protocol.getHoldRef(), maxItems);
    ASSERT_EQ(interpretation.status, ItemsProcOk);
    ASSERT_EQ(interpretation.items.size(), 3);
    pushValid(protocol, interpretation.items);

    {
        DeviceDataProducer producer(&lib, nullptr);
        // Each sample frame carries one value per current channel and one per voltage channel, so
        // an item's expected value count is its frame count times this sum.
        const unsigned int frame = producer.getCurrentChannels() + producer.getVoltageChannels();
        ASSERT_GT(frame, 0u);
        producer.start();
        TestConsumer consumer(&producer);
        ProtocolManager manager(&lib);
        int boxes = 0;
        manager.setDeviceErrorBox([&boxes](dvkCommLib::ErrorCodes_t) { boxes++; });
        QObject::connect(&manager, &ProtocolManager::protocolStarted,
                         [&consumer](unsigned int id, ProtocolWidget* p) { consumer.onProtocolStarted(id, p); });
        // The five increments are made before the start, so both the id announced and the id
        // hooked are expected to be 5.
        for (int k = 0; k < 5; k++) {
            manager.onIncreaseProtocolId();
        }

        ASSERT_EQ(manager.startProtocol(&protocol, false), ProtocolStatus::ProtocolStarted);
        EXPECT_EQ(boxes, 0);
        ASSERT_TRUE(consumer.waitFor(-1)) << "the protocol's end never reached the consumer";
        consumer.onStopConsuming();
        EXPECT_EQ(consumer.announcedId(), 5u);
        EXPECT_EQ(consumer.hookedId(), 5u);

        const auto values = consumer.takeValues();
        ASSERT_EQ(values.size(), 3u);
        for (int k = 0; k < 3; k++) {
            // Adding 0.5 before truncating rounds to the nearest frame. For example, 20 ms at
            // 10000 Hz gives 200 frames, and with 4 channels that is 800 values.
            const size_t frames = static_cast<size_t>(durations[k] * 1e-3 * rateHz + 0.5);
            EXPECT_EQ(values.at({k, 0, 0}).size(), frames * frame) << "item " << k;
        }
        // 20 + 30 + 10 ms of steps makes 60.
        EXPECT_DOUBLE_EQ(protocol.getTotalDuration(), 60.0);
        producer.onStopProducing();
    }
}

} // namespace
