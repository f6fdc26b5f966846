// End to end on the demo device: a recorded episodic protocol of three equal sweeps, started
// straight through the device library (as the protocol manager will), reaches the file
// exactly as a second consumer hooked on the same protocol saw it.
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

#include "abfreaders.h"
#include "commlib.h"
#include "recordertestsupport.h"
#include "samplecodes.h"
#include "testconsumer.h"

using namespace rectest;

namespace {

// Runs a three-sweep episodic voltage protocol on the demo device through the device library,
// while a recorder and a second test consumer both hook the same producer and protocol. Once both
// have seen the protocol end, the second consumer's values for each sweep are turned into 16-bit
// codes with the recording's channel layout. The file is then read back by two readers and
// compared sweep by sweep and channel by channel, within 1e-3 of a code. The producer and both
// consumers live in an inner scope, so they are destroyed before the library disconnects.
TEST(RecorderOnDemoDevice, RecordedEpisodicProtocolReadsBackAsTheSamplesASecondHookCollected) {
    QTemporaryDir dir;
    const RecordingSettings settings{dir.path(), QStringLiteral("demo"), false, recordsettings::AbfFormat};

    dvkCommLib::CommLib lib;
    ASSERT_EQ(lib.connect("Dravik Demo"), dvkCommLib::Success);
    // Rate index 2 is set here, and rates.at(2) below is taken as its real value, both for the
    // recorder and for the expected sample interval.
    ASSERT_EQ(lib.setSamplingRate(2), dvkCommLib::Success);
    std::vector<dvkCommLib::Measurement> rates;
    ASSERT_EQ(lib.getRealSamplingRates(rates), dvkCommLib::Success);
    dvkCommLib::RangedMeasurement_t iRange;
    dvkCommLib::RangedMeasurement_t vRange;
    ASSERT_EQ(lib.getVCCurrentRange(iRange), dvkCommLib::Success);
    ASSERT_EQ(lib.getVCVoltageRange(vRange), dvkCommLib::Success);
    QString path;
    std::map<TestConsumer::Tuple, std::vector<double>> seen;
    int currents = 0;
    int voltages = 0;
    {
        DeviceDataProducer producer(&lib, nullptr);
        currents = int(producer.getCurrentChannels());
        voltages = int(producer.getVoltageChannels());
        producer.start();
        AbfDataWriterConsumer recorder(&producer, producer.getCurrentChannels(), producer.getVoltageChannels());
        recorder.setSettingsSource([&] { return settings; });
        std::vector<QString> warnings;
        recorder.setWarningSink([&](const QString& text) { warnings.push_back(text); });
        recorder.onSamplingRateChanged(rates.at(2));
        recorder.onCurrentRangeChanged(iRange);
        recorder.onVoltageRangeChanged(vRange);
        QSignalSpy ended(&recorder, &DataWriterConsumer::enableTags);
        TestConsumer second(&producer);

        const uint16_t id = 5;
        StartedTestProtocol protocol({step(0, 1, true, 20.0)}, 3, ProtocolTypeEpisodic, true);
        // Both hooks are told of the protocol before the library is given its structure and step.
        recorder.onProtocolStarted(id, &protocol);
        second.onProtocolStarted(id, &protocol);
        const dvkCommLib::Measurement mV0{0.0, 4, "V"};
        ASSERT_EQ(lib.setVoltageProtocolStructure(id, 1, 3, mV0), dvkCommLib::Success);
        ASSERT_EQ(lib.voltStepTimeStep({10.0, 4, "V"}, {5.0, 4, "V"}, {20.0, 4, "s"}, {0.0, 4, "s"}, 0, 0, 1, 0),
                  dvkCommLib::Success);
        ASSERT_TRUE(second.waitFor(-1)) << "the protocol's end never reached the second hook";
        // The file is only taken once the recorder's enableTags signal has fired at least twice.
        ASSERT_TRUE(waitUntil([&] { return ended.count() >= 2; })) << "the recording never ended";
        EXPECT_TRUE(warnings.empty());
        path = recorder.getFileName();
        // The second hook stops before its values are taken, and the producer stops last.
        second.onStopConsuming();
        seen = second.takeValues();
        producer.onStopProducing();
    }
    (void)lib.disconnect(); // teardown: nothing left to check

    // The samples the second hook saw, as the codes a recording holds: per sweep, channel.
    const int channels = currents + voltages;
    const RecordedChannels layout(currents, voltages, iRange.max, vRange.max);
    ASSERT_EQ(seen.size(), 3u);
    // Indexed as codes[sweep][channel]. Frames are interleaved, so coded value i belongs to
    // channel i % channels: with two channels, value 5 goes to channel 1.
    std::vector<std::vector<std::vector<int16_t>>> codes(3, std::vector<std::vector<int16_t>>(std::size_t(channels)));
    for (int s = 0; s < 3; ++s) {
        const std::vector<double>& v = seen.at({0, 0, s});
        ASSERT_GT(v.size(), 0u);
        std::vector<int16_t> coded(v.size());
        framesToCodes(v.data(), int(v.size()) / channels, layout, coded.data());
        for (std::size_t i = 0; i < coded.size(); ++i) {
            codes[std::size_t(s)][i % std::size_t(channels)].push_back(coded[i]);
        }
    }
    // Each sweep's first channel must have the same length, so the three sweeps are equal.
    ASSERT_EQ(codes[0][0].size(), codes[1][0].size());
    ASSERT_EQ(codes[0][0].size(), codes[2][0].size());

    for (const char* reader : {"stfio", "neo"}) {
        SCOPED_TRACE(reader);
        const bool neo = QByteArray(reader) == "neo";
        // The neo reader gets a copy of the file ending in .neo.abf; stfio reads the recorded file
        // itself.
        const QJsonObject got = readBack(reader, neo ? copyOf(path, QStringLiteral(".neo.abf"), true) : path);
        const QJsonArray sweeps = got[QStringLiteral("sweeps")].toArray();
        ASSERT_EQ(sweeps.size(), 3);
        // The interval in microseconds is 1e6 over the rate in Hz: 20000 Hz gives 50 µs.
        EXPECT_NEAR(got[QStringLiteral("interval_us")].toDouble(), 1e6 / rates.at(2).getNoPrefixValue(), 1e-3);
        for (int s = 0; s < 3; ++s) {
            const QJsonArray values = sweeps[s].toObject()[QStringLiteral("values")].toArray();
            ASSERT_EQ(values.size(), channels);
            for (int k = 0; k < channels; ++k) {
                // Current channels come first, then voltage channels, in the same order as the
                // layout.
                const double max = k < currents ? iRange.max : vRange.max;
                const QJsonArray v = values[k].toArray();
                const std::vector<int16_t>& want = codes[std::size_t(s)][std::size_t(k)];
                ASSERT_EQ(std::size_t(v.size()), want.size()) << "sweep " << s << " channel " << k;
                for (int i = 0; i < v.size(); ++i) {
                    // Multiplying by 32768/max turns a read-back value into a code: with max 200,
                    // a value of 100 gives 16384.
                    ASSERT_NEAR(v[i].toDouble() * 32768.0 / max, want[std::size_t(i)], 1e-3)
                        << "sweep " << s << " channel " << k << " sample " << i;
                }
            }
        }
    }
}

} // namespace
