// Every way a recording ends, on both demo devices, for sweeps of one length, sweeps that step
// up or down, a recording cut in its first sweep and a gap-free one. Whatever ends it, the
// file's header describes exactly what is on disk, both readers read every kept sample as a
// second hook on the same run saw it, and the labbook and the box say what is kept.
// Closing the window, which ends a recording as Disconnect does, is driven in the window tests
// (closingending_xvfb_test.cpp), with the same checks.
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "commlib.h"
#include "endingcheck.h"
#include "heldending.h"
#include "heldrecordings.h"
#include "recordertestsupport.h"
#include "samplecodes.h"
#include "testconsumer.h"
#include "tmpfsmount.h"

using namespace rectest;

// Named: the unity build shares one unit with the other recorder tests.
namespace recorderendings {

enum Way_t { ProtocolEnd, Stop, Disconnect, FullDisk, RemovedFolder, NoPlaceThenRoom };
using namespace endingcheck;

struct EndingCase {
    const char* name;
    const char* device;
    double rateHz;
    Way_t way;
    Shape_t shape;
};

constexpr int SweepsNum = 3;
constexpr uint16_t ProtocolId = 7;

bool smallDisk(Way_t way) {
    return way == FullDisk || way == NoPlaceThenRoom;
}

// Sweep durations in ms: 160 ms, and 40 ms more or less a sweep; ten times as long where a
// disk page must hold less than a sweep (the full disk at the slow rate).
double timeScale(const EndingCase& c) {
    return c.way == FullDisk && c.rateHz < 5000.0 ? 10.0 : 1.0;
}
double firstSweepMs(const EndingCase& c) {
    return (c.shape == SteppingDown ? 240.0 : 160.0) * timeScale(c);
}
double sweepStepMs(const EndingCase& c) {
    return (c.shape == SteppingUp ? 40.0 : c.shape == SteppingDown ? -40.0 : 0.0) * timeScale(c);
}

class RecorderEndings : public ::testing::TestWithParam<EndingCase> {
protected:
    void TearDown() override {
        HeldRecordings::instance().giveUp(HeldRecordings::TextSink());
        if (!oldHome.isNull()) {
            qputenv("HOME", oldHome);
        }
    }

    QTemporaryDir dir;
    TmpfsMount disk;
    QByteArray oldHome;
};

TEST_P(RecorderEndings, FileHoldsWhatItDescribesAndEveryoneSaysWhatIsKept) {
    const EndingCase c = GetParam();
    ASSERT_TRUE(dir.isValid());
    QString folder = dir.filePath(QStringLiteral("rec"));
    QString mountPoint;
    if (smallDisk(c.way)) {
        mountPoint = dir.filePath(QStringLiteral("disk"));
        const QString why = disk.mount(mountPoint, "size=8m");
        if (!why.isEmpty()) {
            GTEST_SKIP() << why.toStdString();
        }
        folder = mountPoint + QStringLiteral("/rec");
        // No place at all: the home folder on the full disk too.
        oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(mountPoint + QStringLiteral("/home")));
    }
    ASSERT_TRUE(QDir().mkpath(folder));
    const RecordingSettings settings{folder, QStringLiteral("file"), false, recordsettings::AbfFormat};

    dvkCommLib::CommLib lib;
    ASSERT_EQ(lib.connect(c.device), dvkCommLib::Success);
    std::vector<dvkCommLib::Measurement> rates;
    ASSERT_EQ(lib.getRealSamplingRates(rates), dvkCommLib::Success);
    int rateIndex = -1;
    for (std::size_t i = 0; i < rates.size(); ++i) {
        if (std::abs(rates[i].getNoPrefixValue() - c.rateHz) < 1e-6) {
            rateIndex = int(i);
        }
    }
    ASSERT_GE(rateIndex, 0) << c.device << " has no rate of " << c.rateHz << " Hz";
    // A busy machine may miss an acknowledgement's deadline: the setting is sent again.
    dvkCommLib::ErrorCodes_t set = dvkCommLib::Success;
    for (int attempt = 0; attempt < 5; ++attempt) {
        set = lib.setSamplingRate(uint16_t(rateIndex));
        if (set == dvkCommLib::Success) {
            break;
        }
    }
    ASSERT_EQ(set, dvkCommLib::Success);
    dvkCommLib::RangedMeasurement_t iRange;
    dvkCommLib::RangedMeasurement_t vRange;
    ASSERT_EQ(lib.getVCCurrentRange(iRange), dvkCommLib::Success);
    ASSERT_EQ(lib.getVCVoltageRange(vRange), dvkCommLib::Success);

    const bool gapFree = c.shape == GapFree;
    const bool cutWay = c.way == Stop || c.way == Disconnect || c.way == FullDisk || c.way == NoPlaceThenRoom;
    // Frames of each whole sweep, worked from the durations: ms × kHz.
    std::vector<qint64> wholeFrames;
    for (int s = 0; s < (gapFree ? 1 : SweepsNum); ++s) {
        wholeFrames.push_back(std::llround((firstSweepMs(c) + s * sweepStepMs(c)) * c.rateHz / 1000.0)
                              * (gapFree ? 4 : 1));
    }

    std::map<TestConsumer::Tuple, std::vector<double>> seen;
    int channels = 0;
    int currents = 0;
    std::vector<QString> warnings;
    QStringList notes;
    QString path;
    qint64 landing = -1;
    {
        DeviceDataProducer producer(&lib, nullptr);
        currents = int(producer.getCurrentChannels());
        channels = currents + int(producer.getVoltageChannels());
        producer.start();
        auto recorder = std::make_unique<ObservedRecorder>(&producer, producer.getCurrentChannels(),
                                                            producer.getVoltageChannels());
        recorder->setSettingsSource([&] { return settings; });
        recorder->setWarningSink([&](const QString& text) { warnings.push_back(text); });
        recorder->onSamplingRateChanged(rates.at(std::size_t(rateIndex)));
        recorder->onCurrentRangeChanged(iRange);
        recorder->onVoltageRangeChanged(vRange);
        QObject::connect(recorder.get(), &DataWriterConsumer::recordingNote,
                         [&](const QString& note) { notes << note; });
        QSignalSpy ends(recorder.get(), &DataWriterConsumer::enableTags);
        TestConsumer second(&producer);

        // A gap-free run is one item of four times the sweep, passed once.
        const double t0 = firstSweepMs(c) * (gapFree ? 4 : 1);
        const double tStep = sweepStepMs(c);
        auto item = std::make_shared<ProtocolXStepTStepItem>(0.0, 0.0, t0, tStep, ProtocolItemStep, 1, true);
        StartedTestProtocol protocol({item}, gapFree ? 1 : SweepsNum,
                                     gapFree ? ProtocolTypeGapFree : ProtocolTypeEpisodic, true);
        // Where a cut lands: half into the first sweep, or half into the second.
        const qint64 cutFrames = c.shape == FirstSweepCut ? wholeFrames[0] / 2
                                 : gapFree                ? wholeFrames[0] * 3 / 8
                                                          : wholeFrames[0] + wholeFrames[1] / 2;
        // The disk fills there, after the header (at most nine blocks): where the ending
        // lands is the bytes', whatever the machine's speed.
        if (c.way == FullDisk) {
            ASSERT_NO_FATAL_FAILURE(disk.fill(9 * 512 + cutFrames * channels * 2));
        }
        // The other ways come there once the samples are held there: the recorder's thread may
        // be anywhere when this one acts.
        const heldending::Hold hold{&producer, cutFrames * channels, [&] { return recorder->valuesTaken.load(); },
                                    &second};
        const bool held = c.way != ProtocolEnd && c.way != FullDisk;
        if (held) {
            hold.arm();
        }
        recorder->onProtocolStarted(ProtocolId, &protocol);
        second.onProtocolStarted(ProtocolId, &protocol);
        ASSERT_EQ(lib.setVoltageProtocolStructure(ProtocolId, 1, uint16_t(protocol.getSweepsNum()), {0.0, 4, "V"}),
                  dvkCommLib::Success);
        ASSERT_EQ(lib.voltStepTimeStep({10.0, 4, "V"}, {0.0, 4, "V"}, {t0, 4, "s"}, {tStep, 4, "s"}, 0, 1, 1, 0),
                  dvkCommLib::Success);

        if (held) {
            ASSERT_TRUE(waitUntil([&] { return hold.reached(); }, 30000))
                << "the run never got held at its cut: " << hold.state().toStdString();
        }
        switch (c.way) {
        case ProtocolEnd:
        case FullDisk:
            break;
        case Stop:
            recorder->onStopConsuming();
            landing = cutFrames;
            break;
        case Disconnect:
            path = recorder->getFileName();
            recorder.reset();
            landing = cutFrames;
            break;
        case RemovedFolder:
            ASSERT_TRUE(QDir(folder).removeRecursively());
            break;
        case NoPlaceThenRoom:
            ASSERT_TRUE(QDir(folder).removeRecursively());
            ASSERT_NO_FATAL_FAILURE(disk.fill(0));
            break;
        }
        // The run goes on to the protocol's end, for the second hook.
        producer.releaseData();
        ASSERT_TRUE(second.waitFor(-1, std::chrono::seconds(60))) << "the protocol never ended";
        if (recorder != nullptr) {
            path = recorder->getFileName();
            // The run takes the protocol to its end (or failed before); an episodic file ends
            // with it, a gap-free one with its recorder.
            ASSERT_TRUE(waitUntil([&] { return !recorder->isConsuming() && ends.count() >= 2; }, 60000))
                << "the run never ended";
            if (c.way == NoPlaceThenRoom) {
                // Held; room comes back, and the disconnection finds it a place.
                ASSERT_EQ(warnings.size(), 1u);
                EXPECT_TRUE(warnings[0].endsWith(QStringLiteral("or when you press \"Try again\".")))
                    << warnings[0].toStdString();
                ASSERT_TRUE(QFile::remove(mountPoint + QStringLiteral("/filler")));
            }
            recorder.reset();
        }
        second.onStopConsuming();
        seen = second.takeValues();
        producer.onStopProducing();
    }
    (void)lib.disconnect(); // teardown: nothing left to check

    const RecordedChannels layout(currents, channels - currents, iRange.max, vRange.max);
    const std::vector<std::vector<int16_t>> sent = endingcheck::codesOf(seen, layout, channels);
    ASSERT_EQ(sent.size(), wholeFrames.size());
    for (std::size_t s = 0; s < sent.size(); ++s) {
        ASSERT_EQ(qint64(sent[s].size()), wholeFrames[s] * channels) << "the demo sent sweep " << s;
    }

    if (c.way == NoPlaceThenRoom) {
        // Placed in its folder, made again.
        ASSERT_EQ(warnings.size(), 2u);
        EXPECT_EQ(warnings[1], QStringLiteral("The recording\n%1\nthat no folder could hold is now written into\n%1")
                                   .arg(QDir::toNativeSeparators(path)));
        EXPECT_TRUE(notes.contains(QStringLiteral("file_000, held since its folder was removed, is now written into "
                                                  "%1").arg(QDir::toNativeSeparators(path))))
            << notes.join('\n').toStdString();
    }

    endingcheck::Ending ending;
    ending.path = path;
    ending.stem = QStringLiteral("file_000");
    ending.channels = channels;
    ending.currents = currents;
    ending.currentMax = iRange.max;
    ending.voltageMax = vRange.max;
    ending.shape = c.shape;
    ending.wholeFrames = wholeFrames;
    ending.sent = sent;
    ending.mayCut = cutWay;
    ending.surelyCut = c.way == FullDisk;
    ending.landing = landing;
    ending.notes = notes;
    ending.readFolder = dir.filePath(QStringLiteral("read"));
    QString keptSentence;
    bool sweepsLeftOut = false;
    ASSERT_NO_FATAL_FAILURE(endingcheck::checkEnding(ending, keptSentence, &sweepsLeftOut));
    // Only a disk that filled leaves no room for the sweeps' table.
    EXPECT_TRUE(!sweepsLeftOut || c.way == FullDisk);

    // The boxes: none for an ending the person chose or the protocol's; the others say what is kept.
    switch (c.way) {
    case ProtocolEnd:
    case Stop:
    case Disconnect:
        EXPECT_TRUE(warnings.empty()) << warnings.front().toStdString();
        break;
    case FullDisk:
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], QStringLiteral("Recording stopped: %1 could not be written:\nNo space left on device."
                                              "\n\n%2")
                                   .arg(QDir::toNativeSeparators(path), keptSentence));
        EXPECT_TRUE(notes.contains(QStringLiteral("file_000 cut short: No space left on device")));
        break;
    case RemovedFolder:
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(warnings[0].endsWith(QStringLiteral("where the recording goes on."))) << warnings[0].toStdString();
        break;
    case NoPlaceThenRoom:
        break;
    }
}

std::vector<EndingCase> cases() {
    struct Device {
        const char* tag;
        const char* name;
        double rateHz;
    };
    struct WayShape {
        const char* tag;
        Way_t way;
        Shape_t shape;
    };
    const Device devices[] = {{"Dravik_1k25", "Dravik Demo", 1250.0}, {"Dravik4_20k", "Dravik4 Demo", 20000.0}};
    // Left out as they cannot happen: the protocol's own end and a removed folder (where the
    // recording goes on to the protocol's end) cut no sweep, so have no first-sweep cut.
    const WayShape ways[] = {
        {"ProtocolEnd_Equal", ProtocolEnd, Equal},
        {"ProtocolEnd_SteppingUp", ProtocolEnd, SteppingUp},
        {"ProtocolEnd_SteppingDown", ProtocolEnd, SteppingDown},
        {"ProtocolEnd_GapFree", ProtocolEnd, GapFree},
        {"Stop_Equal", Stop, Equal},
        {"Stop_SteppingUp", Stop, SteppingUp},
        {"Stop_SteppingDown", Stop, SteppingDown},
        {"Stop_FirstSweepCut", Stop, FirstSweepCut},
        {"Stop_GapFree", Stop, GapFree},
        {"Disconnect_Equal", Disconnect, Equal},
        {"Disconnect_SteppingUp", Disconnect, SteppingUp},
        {"Disconnect_SteppingDown", Disconnect, SteppingDown},
        {"Disconnect_FirstSweepCut", Disconnect, FirstSweepCut},
        {"Disconnect_GapFree", Disconnect, GapFree},
        {"FullDisk_Equal", FullDisk, Equal},
        {"FullDisk_SteppingUp", FullDisk, SteppingUp},
        {"FullDisk_SteppingDown", FullDisk, SteppingDown},
        {"FullDisk_FirstSweepCut", FullDisk, FirstSweepCut},
        {"FullDisk_GapFree", FullDisk, GapFree},
        {"RemovedFolder_Equal", RemovedFolder, Equal},
        {"RemovedFolder_SteppingDown", RemovedFolder, SteppingDown},
        {"RemovedFolder_GapFree", RemovedFolder, GapFree},
        {"NoPlaceThenRoom_Equal", NoPlaceThenRoom, Equal},
        {"NoPlaceThenRoom_SteppingUp", NoPlaceThenRoom, SteppingUp},
    };
    static std::vector<std::string> names;
    std::vector<EndingCase> out;
    names.reserve(std::size(devices) * std::size(ways));
    for (const Device& d : devices) {
        for (const WayShape& w : ways) {
            names.push_back(std::string(d.tag) + "_" + w.tag);
            out.push_back({names.back().c_str(), d.name, d.rateHz, w.way, w.shape});
        }
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Ways, RecorderEndings, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

} // namespace recorderendings
