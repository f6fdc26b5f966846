// The consumer base's run on a scripted producer: the walk over shown and hidden items, the
// ends of a run, and hundreds of starts and stops.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "fakeprotocol.h"
#include "messagecatcher.h"
#include "scriptedsource.h"
#include "testconsumer.h"

namespace {

using Tuple = TestConsumer::Tuple;

class DeviceDataConsumerTest : public ::testing::Test {
protected:
    void SetUp() override { run.producer.start(); }
    void TearDown() override {
        consumer.onStopConsuming();
        run.producer.onStopProducing();
    }

    ScriptedProducer run{4096, 1 << 16};
    TestConsumer consumer{&run.producer};
};

TEST_F(DeviceDataConsumerTest, WalksShownItemsAndDropsHiddenOnesAcrossSweeps) {
    // Item 1 is hidden; a run of item 2 with two passes; two sweeps.
    FakeProtocol protocol({step(1), step(2, 1, false), step(2, 2)}, 2);
    std::vector<ScriptMessage> script;
    double v = 0;
    for (uint16_t s = 0; s < 2; s++) {
        for (const Tuple& t : {Tuple{0, 0, s}, Tuple{1, 0, s}, Tuple{2, 0, s}, Tuple{2, 1, s}}) {
            script.push_back(header(11, std::get<0>(t), std::get<1>(t), std::get<2>(t)));
            script.push_back(data({v, v + 1}));
            script.push_back(data({v + 2, v + 3}));
            v += 4;
        }
    }
    script.push_back(tail(11));
    consumer.onProtocolStarted(11, &protocol);
    run.source.push(script);
    ASSERT_TRUE(consumer.waitFor(-1));
    consumer.wait();

    EXPECT_EQ(consumer.takeTuples(),
              (std::vector<Tuple>{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 0, 1}, {2, 0, 1}, {2, 1, 1}}));
    const auto values = consumer.takeValues();
    EXPECT_EQ(values.at(Tuple(0, 0, 0)), (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(values.at(Tuple(2, 1, 0)), (std::vector<double>{12, 13, 14, 15}));
    EXPECT_EQ(values.at(Tuple(2, 1, 1)), (std::vector<double>{28, 29, 30, 31}));
    EXPECT_EQ(values.count(Tuple(1, 0, 0)), 0u);
    EXPECT_EQ(consumer.takeSweeps(), (std::vector<int>{1}));
    EXPECT_FALSE(consumer.isConsuming());
}

TEST_F(DeviceDataConsumerTest, RunEndsByItselfAtANewerProtocolAndAfterTheLastSweep) {
    struct End {
        std::string name;
        std::vector<ScriptMessage> script;
    };
    // The last sweep's end is seen when the next tuple's first descriptor arrives: here that
    // of a sweep the protocol does not have, so no end marker is needed.
    // The script arrives whole before the run reads it, so the samples in front of the
    // newer protocol come in the same answer as its code 4, and still count.
    for (const End& e : {End{"newer protocol", {header(21), data({1, 2}), header(22), data({3, 4})}},
                         End{"last sweep done", {header(23), data({1, 2}), header(23, 0, 0, 1), data({3, 4})}}}) {
        SCOPED_TRACE(e.name);
        FakeProtocol protocol({step(1)}, 1);
        const uint16_t id = e.script[0].protocolId;
        run.source.push(e.script);
        ASSERT_TRUE(run.source.waitDrained());
        consumer.onProtocolStarted(id, &protocol);
        ASSERT_TRUE(consumer.waitFor(-1));
        consumer.wait();
        const auto values = consumer.takeValues();
        ASSERT_EQ(values.count(Tuple(0, 0, 0)), 1u);
        EXPECT_EQ(values.at(Tuple(0, 0, 0)), (std::vector<double>{1, 2}));
        consumer.onStopConsuming();
    }
}

TEST_F(DeviceDataConsumerTest, RunFallenARingBehindStopsWithAWarningNamingTheProtocol) {
    WarningCatcher warnings;
    ScriptedProducer small(8, 1024);
    small.producer.start();
    std::vector<ScriptMessage> script{header(31)};
    for (int k = 0; k < 12; k++) {
        script.push_back(data({1, 2}));
    }
    small.source.push(script);
    ASSERT_TRUE(small.source.waitDrained());
    TestConsumer late(&small.producer);
    FakeProtocol protocol({step(1)}, 1);
    late.onProtocolStarted(31, &protocol);
    ASSERT_TRUE(late.waitFor(-1));
    late.onStopConsuming();
    small.producer.onStopProducing();
    EXPECT_TRUE(late.takeValues().empty());
    const std::vector<std::string> lines = warnings.take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Protocol 31"), std::string::npos) << lines[0];
}

TEST_F(DeviceDataConsumerTest, StopWhileWaitingForAHookThatNeverComes) {
    FakeProtocol protocol({step(1)}, 1);
    consumer.onProtocolStarted(77, &protocol);
    QElapsedTimer clock;
    clock.start();
    consumer.onStopConsuming();
    EXPECT_FALSE(consumer.isConsuming());
    EXPECT_LT(clock.elapsed(), 500);
}

// Starts, stops and restarts in four patterns, a few hundred times: no stop hangs or waits
// out a reader's wait, and every run reads its own protocol only.
TEST_F(DeviceDataConsumerTest, HundredsOfRestartsEachReadTheirOwnProtocol) {
    FakeProtocol endless({step(0, 0)}, 1); // one item repeated without end
    qint64 slowestStop = 0;
    const int rounds = 400;
    for (int round = 0; round < rounds; round++) {
        SCOPED_TRACE(round);
        const uint16_t id = static_cast<uint16_t>(100 + round);
        const double v = id;
        run.source.push({header(id), data({v, v, v, v})});
        consumer.onProtocolStarted(id, &endless);

        QElapsedTimer clock;
        switch (round % 4) {
        case 0: // a stop right after the start
            break;
        case 1: // a stop while the reader waits for more
            ASSERT_TRUE(consumer.waitFor(4));
            break;
        case 2: // the run ends by itself first
            run.source.push({tail(id)});
            ASSERT_TRUE(consumer.waitFor(-1));
            consumer.wait();
            break;
        case 3: // the next start stops this run
            ASSERT_TRUE(consumer.waitFor(4));
            continue;
        }
        clock.start();
        consumer.onStopConsuming();
        slowestStop = std::max(slowestStop, clock.elapsed());
        ASSERT_FALSE(consumer.isConsuming());
        for (const auto& tupleValues : consumer.takeValues()) {
            for (double value : tupleValues.second) {
                ASSERT_EQ(value, v) << "run of protocol " << id << " read another protocol's samples";
            }
        }
    }
    // A stop never sits out the reader's 1000 ms wait.
    EXPECT_LT(slowestStop, 500);
}

} // namespace
