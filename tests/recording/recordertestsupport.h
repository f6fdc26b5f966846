#ifndef RECORDERTESTSUPPORT_H
#define RECORDERTESTSUPPORT_H

// A recorder on a scripted producer, with its settings in a temporary folder, its warnings and
// signals collected, and protocols that ask for recording or not.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "abfdatawriterconsumer.h"
#include "fakeprotocol.h"
#include "processuntil.h"
#include "recordsettings.h"
#include "scriptedsource.h"

// Failed comparisons of texts print the text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace rectest {

// A protocol as a start hands it over: its kind, whether it asks for recording, whether it
// is the null protocol.
class StartedTestProtocol : public FakeProtocol {
public:
    StartedTestProtocol(ProtocolItems items, int sweeps, ProtocolType_t type, bool record, bool null = false)
        : FakeProtocol(std::move(items), sweeps, type), record(record), null(null) {}
    bool consumerRequested(ProtocolConsumerType_t type) const override {
        return record && type == ProtocolConsumerRecording;
    }
    bool isNullProtocol() const override { return null; }

private:
    bool record;
    bool null;
};

// One visible item without end, as a gap-free protocol runs.
inline StartedTestProtocol gapFree(bool record) {
    return StartedTestProtocol({step(0, 0)}, 1, ProtocolTypeGapFree, record);
}
// `sweeps` sweeps of one item (or of an invisible item followed by a visible one).
inline StartedTestProtocol episodic(bool record, int sweeps, bool invisibleFirst = false) {
    if (invisibleFirst) {
        return StartedTestProtocol({step(1, 1, false), step(2, 1, true)}, sweeps, ProtocolTypeEpisodic, record);
    }
    return StartedTestProtocol({step(1, 1, true)}, sweeps, ProtocolTypeEpisodic, record);
}

inline dvkCommLib::RangedMeasurement_t currentRange() {
    return {-200.0, 200.0, 200.0 / 32768.0, 1, "A"}; // pA
}
inline dvkCommLib::RangedMeasurement_t voltageRange() {
    return {-500.0, 500.0, 500.0 / 32768.0, 4, "V"}; // mV
}

// The value that records as `code` in a range of maximum `max` (half an LSB away from zero,
// so the truncation lands on it whatever the rounding).
inline double valueOfCode(int code, double max) {
    return (code + (code >= 0 ? 0.5 : -0.5)) * max / 32768.0;
}

// A distinct code for each frame and channel of a recording (file order: currents first).
inline int16_t codeAt(qint64 frame, int channel) {
    return int16_t(((frame * 37 + channel * 1013) % 60000) - 30000);
}

// Producer frames [first, first + frames): voltage channels first, then currents.
inline std::vector<double> producerFrames(qint64 first, qint64 frames, int currents, int voltages) {
    std::vector<double> v;
    v.reserve(std::size_t(frames * (currents + voltages)));
    for (qint64 f = first; f < first + frames; ++f) {
        for (int j = 0; j < voltages; ++j) {
            v.push_back(valueOfCode(codeAt(f, currents + j), voltageRange().max));
        }
        for (int i = 0; i < currents; ++i) {
            v.push_back(valueOfCode(codeAt(f, i), currentRange().max));
        }
    }
    return v;
}

// Data messages of frames [first, first + frames), at most 4096 values each.
inline std::vector<ScriptMessage> dataMessages(qint64 first, qint64 frames, int currents = 1, int voltages = 1) {
    std::vector<ScriptMessage> out;
    const int channels = currents + voltages;
    const qint64 perMessage = 4096 / channels;
    for (qint64 f = first; f < first + frames; f += perMessage) {
        out.push_back(data(producerFrames(f, std::min(perMessage, first + frames - f), currents, voltages)));
    }
    return out;
}

inline void append(std::vector<ScriptMessage>& to, const std::vector<ScriptMessage>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// The recorder, with the sweeps its run entered counted for the tests to wait on.
class ObservedRecorder : public AbfDataWriterConsumer {
public:
    using AbfDataWriterConsumer::AbfDataWriterConsumer;
    // The run is joined before this class's part goes, as the recorder's own destructor
    // joins it before its own: the run may still be calling the overrides below.
    ~ObservedRecorder() override { onStopConsuming(); }
    std::atomic<int> sweepsEntered{0};
    // Values of the shown chunks the run has taken.
    std::atomic<qint64> valuesTaken{0};

protected:
    void consumeChunk(const QVector<double>& chunk, const WalkPosition& at) override {
        AbfDataWriterConsumer::consumeChunk(chunk, at);
        valuesTaken += chunk.size();
    }
    void sweepChanged(int sweep) override {
        AbfDataWriterConsumer::sweepChanged(sweep);
        ++sweepsEntered;
    }
};

inline bool waitUntil(const std::function<bool()>& done, int ms = 10000) {
    return processUntil(done, ms);
}

class RecorderFixture : public ::testing::Test {
protected:
    explicit RecorderFixture(unsigned currents = 1, unsigned voltages = 1, uint32_t chunkSlots = 1 << 12,
                             uint32_t sampleSlots = 1 << 20)
        : currents(currents), voltages(voltages), chunkSlots(chunkSlots), sampleSlots(sampleSlots) {}

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        begin(QStringLiteral("rec"));
    }
    void TearDown() override {
        end();
    }

    // A fresh producer and recorder writing into the folder `sub` (no final "/", not yet made).
    void begin(const QString& sub) {
        folder = dir.filePath(sub);
        producerHolder = std::make_unique<ScriptedProducer>(chunkSlots, sampleSlots, currents, voltages);
        makeRecorder();
        producer().producer.start();
        warnings.clear();
        protocols.clear();
    }
    void end() {
        recorder.reset();
        if (producerHolder) {
            producer().producer.onStopProducing();
            producer().producer.wait();
        }
    }
    ScriptedProducer& producer() { return *producerHolder; }

    void makeRecorder() {
        recorder = std::make_unique<ObservedRecorder>(&producer().producer, producer().producer.getCurrentChannels(),
                                                     producer().producer.getVoltageChannels());
        recorder->setSettingsSource([this] {
            return RecordingSettings{folder, QStringLiteral("file"), false, recordsettings::AbfFormat};
        });
        recorder->setWarningSink([this](const QString& text) { warnings.push_back(text); });
        recorder->onSamplingRateChanged(dvkCommLib::Measurement{20.0, 6, "Hz"}); // 20 kHz
        recorder->onCurrentRangeChanged(currentRange());
        recorder->onVoltageRangeChanged(voltageRange());
        announced = std::make_unique<QSignalSpy>(recorder.get(), &DataWriterConsumer::newRecordFile);
        recordingSpy = std::make_unique<QSignalSpy>(recorder.get(), &DataWriterConsumer::recording);
        tagsSpy = std::make_unique<QSignalSpy>(recorder.get(), &DataWriterConsumer::enableTags);
    }

    // Starts `protocol` under `id`, feeds `script` and waits until the run has ended by itself
    // and its end was handled.
    void record(uint16_t id, StartedTestProtocol protocol, const std::vector<ScriptMessage>& script) {
        protocols.push_back(std::make_unique<StartedTestProtocol>(std::move(protocol)));
        const int ends = endsSeen();
        recorder->onProtocolStarted(id, protocols.back().get());
        producer().source.push(script);
        ASSERT_TRUE(producer().source.waitDrained());
        ASSERT_TRUE(waitUntil([&] { return endsSeen() > ends; })) << "the run never ended";
    }
    // Starts a protocol that the recorder does not take (nothing to wait for).
    void startOnly(uint16_t id, StartedTestProtocol protocol) {
        protocols.push_back(std::make_unique<StartedTestProtocol>(std::move(protocol)));
        recorder->onProtocolStarted(id, protocols.back().get());
        QCoreApplication::processEvents();
    }
    int endsSeen() const {
        int n = 0;
        for (const QList<QVariant>& args : *tagsSpy) {
            n += args.at(0).toBool() ? 0 : 1;
        }
        return n;
    }
    int recordingCount(bool flag) const {
        int n = 0;
        for (const QList<QVariant>& args : *recordingSpy) {
            n += args.at(0).toBool() == flag ? 1 : 0;
        }
        return n;
    }
    QStringList announcements() const {
        QStringList names;
        for (const QList<QVariant>& args : *announced) {
            names << args.at(0).toString();
        }
        return names;
    }
    QString file(const QString& stem) const { return QDir(folder).filePath(stem + QStringLiteral(".abf")); }
    QStringList files() const { return QDir(folder).entryList({QStringLiteral("*.abf")}, QDir::Files, QDir::Name); }

    unsigned currents;
    unsigned voltages;
    uint32_t chunkSlots;
    uint32_t sampleSlots;
    QTemporaryDir dir;
    QString folder;
    std::unique_ptr<ScriptedProducer> producerHolder;
    std::unique_ptr<ObservedRecorder> recorder;
    std::vector<std::unique_ptr<StartedTestProtocol>> protocols;
    std::vector<QString> warnings;
    std::unique_ptr<QSignalSpy> announced;
    std::unique_ptr<QSignalSpy> recordingSpy;
    std::unique_ptr<QSignalSpy> tagsSpy;
};

// A recorder fed a batch of one current and one voltage at a time, each once the run has taken
// the one before, so the rings never overflow.
class PacedRecorderFixture : public RecorderFixture {
protected:
    // Feeds until `done`, or a generous deadline passes.
    bool feedUntil(const std::function<bool()>& done) {
        return waitUntil([&] {
            if (done()) {
                return true;
            }
            if (recorder->valuesTaken.load() == fed * 2) {
                producer().source.push(dataMessages(fed, batch));
                fed += batch;
            }
            return false;
        }, 30000);
    }
    // Every frame fed is taken by the run, which now waits for more.
    void awaitTaken() {
        ASSERT_TRUE(producer().source.waitDrained());
        ASSERT_TRUE(waitUntil([this] { return recorder->valuesTaken.load() == fed * 2; }));
    }

    qint64 fed = 0;
    qint64 batch = 500;
};

} // namespace rectest

#endif
