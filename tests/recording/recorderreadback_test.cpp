// Files the recorder wrote, read back by two independent ABF readers (python3-stfio and
// python3-neo, each in a subprocess): codes, names, units, interval, sweeps and tags.
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

#include <cmath>

#include "abfreaders.h"
#include "abftestsupport.h"
#include "recordertestsupport.h"

using abftest::FileBytes;
using namespace rectest;

namespace {

struct WantTag {
    qint64 time;
    QString text;
};

// What a file reads back as: its sweeps' frames (stored one after the other) and its tags.
struct WantFile {
    bool episodic;
    std::vector<qint64> sweepFrames;
    std::vector<WantTag> tags;
};

void expectReadBack(const QString& path, const WantFile& want, const char* reader) {
    SCOPED_TRACE(reader);
    const bool neo = QByteArray(reader) == "neo";
    const QJsonObject got = readBack(reader, neo ? copyOf(path, QStringLiteral(".neo.abf"), true) : path);
    const QJsonArray channels = got[QStringLiteral("channels")].toArray();
    ASSERT_EQ(channels.size(), 2);
    EXPECT_EQ(channels[0].toObject()[QStringLiteral("name")].toString(), neo ? QStringLiteral("I1") : QStringLiteral("I 1"));
    EXPECT_EQ(channels[1].toObject()[QStringLiteral("name")].toString(), neo ? QStringLiteral("V1") : QStringLiteral("V 1"));
    EXPECT_EQ(channels[0].toObject()[QStringLiteral("units")].toString().trimmed(), QStringLiteral("pA"));
    EXPECT_EQ(channels[1].toObject()[QStringLiteral("units")].toString().trimmed(), QStringLiteral("mV"));
    EXPECT_NEAR(got[QStringLiteral("interval_us")].toDouble(), 50.0, 1e-6);

    // stfio cuts gap-free data into pieces; joined, they are the one sweep.
    std::vector<std::vector<double>> sweeps[2];
    for (const QJsonValue& sweep : got[QStringLiteral("sweeps")].toArray()) {
        const QJsonArray values = sweep.toObject()[QStringLiteral("values")].toArray();
        for (int k = 0; k < 2; ++k) {
            if (want.episodic || sweeps[k].empty()) {
                sweeps[k].emplace_back();
            }
            for (const QJsonValue& v : values[k].toArray()) {
                sweeps[k].back().push_back(v.toDouble());
            }
        }
    }
    ASSERT_EQ(sweeps[0].size(), want.sweepFrames.size());
    const double max[2] = {currentRange().max, voltageRange().max};
    qint64 frame = 0;
    for (std::size_t s = 0; s < want.sweepFrames.size(); ++s) {
        for (int k = 0; k < 2; ++k) {
            ASSERT_EQ(qint64(sweeps[k][s].size()), want.sweepFrames[s]) << "sweep " << s;
            for (qint64 i = 0; i < want.sweepFrames[s]; ++i) {
                const double code = sweeps[k][s][std::size_t(i)] * 32768.0 / max[k];
                ASSERT_NEAR(code, codeAt(frame + i, k), 1e-3) << "sweep " << s << " channel " << k << " frame " << i;
            }
        }
        frame += want.sweepFrames[s];
    }
    if (neo && want.episodic) {
        const QJsonArray all = got[QStringLiteral("sweeps")].toArray();
        qint64 start = 0;
        for (std::size_t s = 0; s < want.sweepFrames.size(); ++s) {
            EXPECT_NEAR(all[int(s)].toObject()[QStringLiteral("start_s")].toDouble(), start * 50e-6, 1e-9) << s;
            start += want.sweepFrames[s];
        }
    }
    const QJsonArray tags = got[QStringLiteral("tags")].toArray();
    ASSERT_EQ(tags.size(), int(want.tags.size()));
    for (int t = 0; t < tags.size(); ++t) {
        EXPECT_EQ(qint64(tags[t].toObject()[QStringLiteral("time")].toDouble()), want.tags[std::size_t(t)].time) << t;
        EXPECT_EQ(tags[t].toObject()[QStringLiteral("comment")].toString(), want.tags[std::size_t(t)].text) << t;
    }
}

void expectBothReadBack(const QString& path, const WantFile& want) {
    expectReadBack(path, want, "stfio");
    expectReadBack(path, want, "neo");
}

std::vector<ScriptMessage> gapFreeScript(uint16_t id, qint64 first, qint64 frames) {
    std::vector<ScriptMessage> s = {header(id)};
    append(s, dataMessages(first, frames));
    s.push_back(tail(id));
    return s;
}

class RecorderReadBack : public RecorderFixture {};

// Three gap-free runs in one file, tagged between them, and a copy taken while it is open.
TEST_F(RecorderReadBack, GapFreeFileWithTagsAndItsOpenCopy) {
    const QString seventy = QString(70, QLatin1Char('t'));
    record(1, gapFree(true), gapFreeScript(1, 0, 5000));
    // Open, between protocols: its headers are those of the last protocol end.
    const QString open = copyOf(file(QStringLiteral("file_000")), QStringLiteral(".open.abf"), false);
    expectBothReadBack(open, {false, {5000}, {}});

    recorder->onMarkTagTime();
    recorder->onSaveTagString(QStringLiteral("seal formed"));
    recorder->onMarkTagTime();
    recorder->onSaveTagString(QStringLiteral("__INVALIDTAG__"));
    record(2, gapFree(false), gapFreeScript(2, 5000, 3000));
    recorder->onMarkTagTime(); // closes the cancelled one as Empty tag 1
    recorder->onSaveTagString(seventy);
    recorder->onMarkTagTime(6000);
    record(3, gapFree(false), gapFreeScript(3, 8000, 4000));
    startOnly(4, episodic(false, 1)); // ends the file; the pending mark becomes Empty tag 2
    ASSERT_EQ(files(), QStringList{QStringLiteral("file_000.abf")});
    EXPECT_TRUE(warnings.empty());

    // Gap-free tag times count samples (frames × 2 channels).
    expectBothReadBack(file(QStringLiteral("file_000")),
                       {false,
                        {12000},
                        {{10000, QStringLiteral("seal formed")},
                         {10000, QStringLiteral("Empty tag 1")},
                         {16000, seventy.left(56)},
                         {12000, QStringLiteral("Empty tag 2")}}});
}

TEST_F(RecorderReadBack, EpisodicFileOfThreeSweepsWithATag) {
    std::vector<ScriptMessage> s;
    for (uint16_t sweep = 0; sweep < 3; ++sweep) {
        s.push_back(header(1, 0, 0, sweep));
        append(s, dataMessages(sweep * 4000, 4000));
    }
    s.push_back(tail(1));
    protocols.push_back(std::make_unique<StartedTestProtocol>(episodic(true, 3)));
    recorder->onProtocolStarted(1, protocols.back().get());
    recorder->onMarkTagTime(5000); // episodic tag times count frames
    recorder->onSaveTagString(QStringLiteral("second sweep"));
    producer().source.push(s);
    ASSERT_TRUE(waitUntil([&] { return endsSeen() == 1; }));
    EXPECT_EQ(recordingCount(false), 1);
    expectBothReadBack(file(QStringLiteral("file_000")), {true, {4000, 4000, 4000}, {{5000, QStringLiteral("second sweep")}}});
}

// A sweep cut short, by a stop or by the device's end, cannot be one of a file's sweeps of one
// length: the whole sweeps before it are the file, which ends with them, and the labbook says
// where the sweep was cut. A first sweep cut short is the file's only sweep, and the labbook says so too.
TEST_F(RecorderReadBack, SweepCutShortIsLeftOutOfTheFile) {
    struct Case {
        const char* cut;
        int wholeSweeps;
        bool deviceEnds;
        std::vector<qint64> kept;
        QString note;
    };
    const QString note = QStringLiteral("file_000: the last sweep was cut at 1500 of 4000 samples and is left out");
    const Case cases[] = {{"stopped in the third sweep", 2, false, {4000, 4000}, note},
                          {"device ends in the third sweep", 2, true, {4000, 4000}, note},
                          {"stopped in the first sweep", 0, false, {1500},
                           QStringLiteral("file_000: the last sweep was cut at 1500 of 4000 samples and is kept")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cut);
        end();
        begin(QString::fromLatin1(c.cut).replace(QLatin1Char(' '), QLatin1Char('_')));
        QSignalSpy notes(recorder.get(), &DataWriterConsumer::recordingNote);
        std::vector<ScriptMessage> s;
        for (uint16_t sweep = 0; sweep <= c.wholeSweeps; ++sweep) {
            s.push_back(header(1, 0, 0, sweep));
            append(s, dataMessages(sweep * 4000, sweep < c.wholeSweeps ? 4000 : 1500));
        }
        if (c.deviceEnds) {
            s.push_back(tail(1));
        }
        // 200 ms at 20 kHz: 4000 frames a sweep.
        protocols.push_back(
            std::make_unique<StartedTestProtocol>(ProtocolItems{step(1, 1, true, 200.0)}, 5, ProtocolTypeEpisodic, true));
        recorder->onProtocolStarted(1, protocols.back().get());
        producer().source.push(s);
        const qint64 values = (c.wholeSweeps * 4000 + 1500) * 2;
        ASSERT_TRUE(waitUntil([&] { return recorder->valuesTaken == values; }));
        if (!c.deviceEnds) {
            recorder->onStopConsuming();
        }
        ASSERT_TRUE(waitUntil([&] { return endsSeen() == 1; }));
        EXPECT_TRUE(warnings.empty());
        const QString path = file(QStringLiteral("file_000"));
        expectBothReadBack(path, {true, c.kept, {}});
        // The synch array follows the kept data, and the file ends with it.
        const FileBytes bytes(path);
        const auto synch = bytes.section(abf::SynchArraySection);
        EXPECT_EQ(synch.entries, qint64(c.kept.size()));
        EXPECT_EQ(bytes.d.size(), (bytes.start(abf::SynchArraySection) + 8 * synch.entries + 511) / 512 * 512);
        EXPECT_EQ(notes.size(), c.note.isEmpty() ? 0 : 1);
        if (!notes.isEmpty()) {
            EXPECT_EQ(notes.at(0).at(0).toString(), c.note);
        }
    }
}

// A protocol whose sweeps step in length keeps every sweep at its own length, the last
// included: a whole shorter or longer last sweep is no cut one, and one cut short is kept
// and named in the labbook. neo reads each sweep at its length (stfio takes every sweep as
// long as the longest, so it is not asked).
TEST_F(RecorderReadBack, SteppingProtocolKeepsEverySweepAtItsLength) {
    struct Case {
        const char* name;
        double t0;
        double tStep;
        int sweeps;
        qint64 lastFrames; // of the last sweep
        bool deviceEnds;
        std::vector<qint64> kept;
        QString note;
    };
    // At 20 kHz: 100, 110, 120 ms are 2000, 2200, 2400 frames; 120, 110, 100 ms the reverse.
    const Case cases[] = {
        {"stepping up, whole", 100.0, 10.0, 3, 2400, true, {2000, 2200, 2400}, QString()},
        {"stepping down, whole", 120.0, -10.0, 3, 2000, true, {2400, 2200, 2000}, QString()},
        {"stepping down, two sweeps", 120.0, -10.0, 2, 2200, true, {2400, 2200}, QString()},
        {"stepping up, stopped in the last sweep", 100.0, 10.0, 3, 1500, false, {2000, 2200, 1500},
         QStringLiteral("file_000: the last sweep was cut at 1500 of 2400 samples and is kept")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        end();
        begin(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')).remove(QLatin1Char(',')));
        QSignalSpy notes(recorder.get(), &DataWriterConsumer::recordingNote);
        std::vector<ScriptMessage> s;
        qint64 first = 0;
        for (uint16_t sweep = 0; sweep < c.sweeps; ++sweep) {
            const qint64 frames = sweep + 1 < c.sweeps ? c.kept[sweep] : c.lastFrames;
            s.push_back(header(1, 0, 0, sweep));
            append(s, dataMessages(first, frames));
            first += frames;
        }
        if (c.deviceEnds) {
            s.push_back(tail(1));
        }
        auto item = std::make_shared<ProtocolXStepTStepItem>(0.0, 0.0, c.t0, c.tStep, ProtocolItemStep, 1, true);
        protocols.push_back(std::make_unique<StartedTestProtocol>(ProtocolItems{item}, c.sweeps, ProtocolTypeEpisodic, true));
        recorder->onProtocolStarted(1, protocols.back().get());
        producer().source.push(s);
        ASSERT_TRUE(waitUntil([&] { return recorder->valuesTaken == first * 2; }));
        if (!c.deviceEnds) {
            recorder->onStopConsuming();
        }
        ASSERT_TRUE(waitUntil([&] { return endsSeen() == 1; }));
        EXPECT_TRUE(warnings.empty());
        const QString path = file(QStringLiteral("file_000"));
        expectReadBack(path, {true, c.kept, {}}, "neo");
        const FileBytes bytes(path);
        EXPECT_EQ(bytes.section(abf::SynchArraySection).entries, c.sweeps);
        EXPECT_EQ(bytes.section(abf::DataSection).entries, first * 2);
        QStringList said;
        for (const QList<QVariant>& args : notes) {
            said << args.at(0).toString();
        }
        EXPECT_EQ(said, c.note.isEmpty() ? QStringList() : QStringList{c.note});
    }
}

} // namespace
