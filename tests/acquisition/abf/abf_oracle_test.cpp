// Written files read back by two independent ABF readers (python3-neo and python3-stfio), each
// in a subprocess: stfio ends its process on a header it dislikes.
#include "abfreadback.h"
#include "abftestsupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using abftest::readBack;

namespace {

struct Tag {
    qint64 time;
    QString comment;
};

// What a file should read back as.
struct Expected {
    AbfSetup setup;
    std::vector<qint64> sweepFrames;  // frames of each sweep, stored one after the other
    std::vector<qint64> sweepStarts;  // lStart of each sweep, in frames
    std::vector<Tag> tags;

    // Current channels come first, then voltage channels. The same split is used by name(),
    // range() and units().
    int channels() const { return int(setup.currentChannels + setup.voltageChannels); }
    // Names are numbered from 1 within each kind. With 2 currents, k = 0 gives "I 1" and k = 2
    // gives "V 1".
    QString name(int k) const {
        const int currents = int(setup.currentChannels);
        return k < currents ? QStringLiteral("I %1").arg(k + 1) : QStringLiteral("V %1").arg(k - currents + 1);
    }
    const dvkCommLib::RangedMeasurement_t& range(int k) const {
        return k < int(setup.currentChannels) ? setup.currentRange : setup.voltageRange;
    }
    // The prefix picks an entry of unitPrefixes, and the unit is appended to it. trimmed() drops
    // any blanks around the joined text, and the reader's units are trimmed the same way before
    // the comparison.
    QString units(int k) const {
        return QString::fromStdString(dvkCommLib::unitPrefixes[std::size_t(range(k).prefix)] + range(k).unit).trimmed();
    }
};

// A copy that neo opens.
QString clampexCopy(const QString& file) {
    const QString copy = file + QStringLiteral(".clampex.abf");
    // QFile::copy does not overwrite an existing target, so a copy left by an earlier run is
    // removed first.
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(file, copy));
    // The creator offset is read from the original. Only the copy is patched.
    abftest::giveClampexCreator(file, copy);
    return copy;
}

// stfio shows gap-free data in pieces of lNumSamplesPerEpisode samples: joined here.
QJsonArray gapFreeAsOneSweep(const QJsonArray& sweeps, const Expected& want) {
    // Episodic files, and gap-free files read as a single piece, are returned unchanged.
    if (want.setup.episodic || sweeps.size() <= 1) {
        return sweeps;
    }
    // There is one array per expected channel. Any channel beyond want.channels() is dropped by
    // the bound on k.
    std::vector<QJsonArray> joined(std::size_t(want.channels()));
    for (const QJsonValue& sweep : sweeps) {
        const QJsonArray values = sweep.toObject()[QStringLiteral("values")].toArray();
        for (int k = 0; k < values.size() && k < want.channels(); ++k) {
            for (const QJsonValue& v : values[k].toArray()) {
                joined[std::size_t(k)].append(v);
            }
        }
    }
    QJsonArray values;
    for (const QJsonArray& channel : joined) {
        values.append(channel);
    }
    // The joined sweep holds only "values". Its missing "start_s" reads as 0.0, which is what
    // gap-free files expect.
    return QJsonArray{QJsonObject{{QStringLiteral("values"), values}}};
}

void expectReadBack(const QJsonObject& got, const Expected& want, const char* reader) {
    const bool neo = QByteArray(reader) == "neo";
    SCOPED_TRACE(reader);
    const QJsonArray channels = got[QStringLiteral("channels")].toArray();
    ASSERT_EQ(channels.size(), want.channels());
    for (int k = 0; k < want.channels(); ++k) {
        // neo drops the blanks of channel names.
        const QString name = neo ? want.name(k).remove(QLatin1Char(' ')) : want.name(k);
        EXPECT_EQ(channels[k].toObject()[QStringLiteral("name")].toString(), name);
        EXPECT_EQ(channels[k].toObject()[QStringLiteral("units")].toString().trimmed(), want.units(k));
    }
    EXPECT_NEAR(got[QStringLiteral("interval_us")].toDouble(), want.setup.samplingIntervalUs, 1e-3);

    const QJsonArray sweeps = gapFreeAsOneSweep(got[QStringLiteral("sweeps")].toArray(), want);
    ASSERT_EQ(sweeps.size(), int(want.sweepFrames.size()));
    qint64 frame = 0;
    for (int s = 0; s < sweeps.size(); ++s) {
        const QJsonObject sweep = sweeps[s].toObject();
        if (neo) {
            // The expected start is in seconds: lStart frames × interval in µs × 1e-6. For
            // example, 1500 frames at 50 µs gives 0.075 s.
            const double start = want.setup.episodic ? want.sweepStarts[std::size_t(s)] * want.setup.samplingIntervalUs * 1e-6 : 0.0;
            EXPECT_NEAR(sweep[QStringLiteral("start_s")].toDouble(), start, 1e-9) << "sweep " << s;
        }
        const QJsonArray values = sweep[QStringLiteral("values")].toArray();
        ASSERT_EQ(values.size(), want.channels());
        for (int k = 0; k < want.channels(); ++k) {
            const QJsonArray v = values[k].toArray();
            ASSERT_EQ(v.size(), want.sweepFrames[std::size_t(s)]) << "sweep " << s << " channel " << k;
            for (int i = 0; i < v.size(); ++i) {
                // The value is turned back into its 16-bit code by scaling range max to 32768. For
                // example, 100 on a range of max 200 gives 16384.
                const double code = v[i].toDouble() * 32768.0 / want.range(k).max;
                ASSERT_NEAR(code, abftest::sampleCode(frame + i, k), 1e-3)
                    << "sweep " << s << " channel " << k << " sample " << i;
            }
        }
        // Frames count on across sweeps, as write() numbers them. Sweep s therefore starts at the
        // sum of the lengths before it.
        frame += want.sweepFrames[std::size_t(s)];
    }

    const QJsonArray tags = got[QStringLiteral("tags")].toArray();
    ASSERT_EQ(tags.size(), int(want.tags.size()));
    for (int t = 0; t < tags.size(); ++t) {
        const QJsonObject tag = tags[t].toObject();
        EXPECT_EQ(qint64(tag[QStringLiteral("time")].toDouble()), want.tags[std::size_t(t)].time);
        EXPECT_EQ(tag[QStringLiteral("comment")].toString(), want.tags[std::size_t(t)].comment);
        // Every written tag must come back with type 1.
        EXPECT_EQ(tag[QStringLiteral("type")].toInt(), 1);
    }
}

// Each test gets its own temporary directory, which is removed with the fixture.
class AbfOracleTest : public ::testing::Test {
protected:
    // Writes the expected recording: sweeps back to back, their synch entries and the tags.
    static bool write(const QString& name, const Expected& want) {
        // The steps run in this order: open, set up the sections, then data and synch entries per
        // sweep, then tags, and last finalize.
        ABF file;
        if (file.Open(name, QIODevice::WriteOnly | QIODevice::Truncate) != ABF::Done
            || file.initSections(want.setup) != ABF::Done) {
            return false;
        }
        qint64 frame = 0;
        for (std::size_t s = 0; s < want.sweepFrames.size(); ++s) {
            if (!abftest::writeFrames(file, frame, want.sweepFrames[s], want.channels())) {
                return false;
            }
            frame += want.sweepFrames[s];
            // Synch entries are written for episodic files only. The length is given in samples,
            // frames × channels. For example, 1000 frames × 2 channels is 2000.
            if (want.setup.episodic && !file.setSynchEntry(int(s), want.sweepStarts[s], want.sweepFrames[s] * want.channels())) {
                return false;
            }
        }
        for (const Tag& t : want.tags) {
            file.addTag(t.time, t.comment);
        }
        // finalize receives the number of sweeps written.
        return file.finalize(int(want.sweepFrames.size())) == ABF::Done;
    }

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_F(AbfOracleTest, GapFreeFileOfTwoCurrentAndTwoVoltageChannelsWithTags) {
    Expected want;
    // This setup has four channels. Its 50 µs interval is replaced by 20 µs.
    want.setup = abftest::fixedSetup(2, 2, false);
    want.setup.samplingIntervalUs = 20.0f;
    want.sweepFrames = {5000};
    want.sweepStarts = {0};
    // The µ comment checks that non-ASCII tag text comes back whole through both readers.
    want.tags = {{0, QStringLiteral("start")}, {4936, QString::fromUtf8("µ-electrode in")}, {19996, QStringLiteral("end")}};
    ASSERT_TRUE(write(path("gapfree.abf"), want));

    // stfio reads the file as written. neo only opens the copy with the patched creator.
    expectReadBack(readBack("stfio", path("gapfree.abf")), want, "stfio");
    expectReadBack(readBack("neo", clampexCopy(path("gapfree.abf"))), want, "neo");
}

TEST_F(AbfOracleTest, EpisodicFileOfEqualSweeps) {
    Expected want;
    want.setup = abftest::fixedSetup(1, 1, true);
    want.sweepFrames = {1000, 1000, 1000};
    want.sweepStarts = {0, 1500, 3000};
    want.tags = {{1700, QStringLiteral("second sweep")}};
    ASSERT_TRUE(write(path("episodic.abf"), want));

    expectReadBack(readBack("stfio", path("episodic.abf")), want, "stfio");
    expectReadBack(readBack("neo", clampexCopy(path("episodic.abf"))), want, "neo");
}

// stfio assumes equal sweeps; neo reads each sweep by its own length.
TEST_F(AbfOracleTest, EpisodicFileOfUnequalSweepsReadByNeo) {
    Expected want;
    want.setup = abftest::fixedSetup(1, 1, true);
    // The voltage range gets a different prefix and a max of 1.0. This changes both the expected
    // units and the scaling back to codes.
    want.setup.voltageRange.prefix = 5;
    want.setup.voltageRange.max = 1.0;
    want.sweepFrames = {500, 600, 550};
    want.sweepStarts = {0, 1000, 2000};
    ASSERT_TRUE(write(path("unequal.abf"), want));

    // Only neo reads this file, because the sweeps differ in length.
    expectReadBack(readBack("neo", clampexCopy(path("unequal.abf"))), want, "neo");
}

// A recorder killed after a refresh leaves a file that opens with every sample up to it; an
// episodic file whose sweeps were never written reads as one gap-free run.
TEST_F(AbfOracleTest, FileOfAKilledWriterOpensUpToTheLastRefresh) {
    for (const bool episodic : {false, true}) {
        SCOPED_TRACE(episodic ? "episodic" : "gap-free");
        Expected want;
        // Both cases expect one gap-free run of 3000 frames and no tags. The setup written to the
        // file differs only in episodic.
        want.setup = abftest::fixedSetup(2, 2, false);
        want.sweepFrames = {3000};
        want.sweepStarts = {0};
        AbfSetup written = want.setup;
        written.episodic = episodic;
        const QString name = path(episodic ? "killed_episodic.abf" : "killed.abf");
        // The child writes 3000 frames on four channels, a synch entry of 12000 samples (3000 × 4)
        // and one tag. It then refreshes the headers and writes 2000 more frames. It ends through
        // _exit without calling finalize.
        ASSERT_TRUE(abftest::runInChild([&] {
            ABF file;
            return file.Open(name, QIODevice::WriteOnly | QIODevice::Truncate) == ABF::Done
                   && file.initSections(written) == ABF::Done && abftest::writeFrames(file, 0, 3000, 4)
                   && file.setSynchEntry(0, 0, 12000) && file.addTag(10, QStringLiteral("lost with the process"))
                   && file.refreshHeaders() == ABF::Done && abftest::writeFrames(file, 3000, 2000, 4);
        }));

        // Neither the frames written after the refresh nor the tag may show up in what the readers
        // return.
        expectReadBack(readBack("stfio", name), want, "stfio");
        expectReadBack(readBack("neo", clampexCopy(name)), want, "neo");
    }
}

} // namespace
