// The device session's teardown: the producer stops first, then every consumer in the order
// they were made, so no consumer's run is ended while the rings it reads still fill.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devicedataconsumer.h"
#include "devicedataproducer.h"
#include "devicesession.h"
#include "messagesource.h"
#include "samplerings.h"

namespace {

// A device with nothing to send: each call waits a little for a message, as the library does.
class QuietSource : public MessageSource {
public:
    dvkCommLib::ErrorCodes_t getNextMessage(dvkCommLib::RxOutput_t& /*out*/) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return dvkCommLib::WarningNoDataAvailable;
    }
    dvkCommLib::ErrorCodes_t getChannelsNumber(unsigned int& currents, unsigned int& voltages) override {
        currents = 1;
        voltages = 1;
        return dvkCommLib::Success;
    }
};

// Notes, when it is stopped, whether the producer's thread had ended by then. A stopped
// producer's thread ends at once; one still producing never does while the stop waits here.
class WatchingConsumer : public DeviceDataConsumer {
public:
    static constexpr unsigned long ProducerEndMs = 5000;

    WatchingConsumer(DeviceDataProducer* producer, std::string name, std::vector<std::string>& log)
        : DeviceDataConsumer(producer), name(std::move(name)), log(log) {}
    ~WatchingConsumer() override { DeviceDataConsumer::onStopConsuming(); }

    void onStopConsuming() override {
        const bool producerEnded = producer->wait(ProducerEndMs);
        log.push_back(name + (producerEnded ? " after the producer" : " while the producer runs"));
        DeviceDataConsumer::onStopConsuming();
    }
    void onProtocolStarted(unsigned int /*protId*/, StartedProtocol* /*protocol*/) override {}
    void onSamplingRateChanged(dvkCommLib::Measurement /*samplingRate*/) override {}
    void onCurrentRangeChanged(dvkCommLib::RangedMeasurement_t /*range*/) override {}
    void onVoltageRangeChanged(dvkCommLib::RangedMeasurement_t /*range*/) override {}

protected:
    void consumeChunk(const QVector<double>& /*chunk*/, const WalkPosition& /*at*/) override {}

private:
    const std::string name;
    std::vector<std::string>& log;
};

TEST(DeviceSessionTeardown, StopsTheProducerBeforeEveryConsumerInCreationOrder) {
    QuietSource source;
    SampleRings rings(1u << 10, 1u << 12);
    std::vector<std::string> log;
    {
        DeviceSession session;
        session.producer = std::make_unique<DeviceDataProducer>(&source, &rings, nullptr);
        for (const char* name : {"recorder", "gap-free plot", "noise report"}) {
            session.consumers.append(std::make_unique<WatchingConsumer>(session.producer.get(), name, log));
        }
        session.producer->start();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"recorder after the producer", "gap-free plot after the producer",
                                             "noise report after the producer"}));
}

} // namespace
