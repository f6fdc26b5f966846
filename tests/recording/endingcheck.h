#ifndef TESTS_RECORDING_ENDINGCHECK_H
#define TESTS_RECORDING_ENDINGCHECK_H

// What a recording's file must be however the recording ended: its header describes exactly
// what is on disk, each kept sweep is whole but perhaps the last, every kept sample is one a
// second hook on the same run took from the demo, stfio (where sweeps are equal) and neo (on
// a copy whose creator reads "Clampex") read just those samples, and the labbook's line of a
// cut sweep says where it was cut and whether it is kept.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "abfreadback.h"
#include "abftestsupport.h"
#include "samplecodes.h"

namespace endingcheck {

enum Shape_t { Equal, SteppingUp, SteppingDown, FirstSweepCut, GapFree };

// What a second hook took, by (item, repetition, sweep), as the file's codes of each sweep.
inline std::vector<std::vector<int16_t>> codesOf(const std::map<std::tuple<int, int, int>, std::vector<double>>& seen,
                                                 const RecordedChannels& layout, int channels) {
    std::vector<std::vector<int16_t>> out;
    for (const auto& tuple : seen) {
        const std::vector<double>& v = tuple.second;
        std::vector<int16_t> coded(v.size());
        framesToCodes(v.data(), int(v.size()) / channels, layout, coded.data());
        out.push_back(std::move(coded));
    }
    return out;
}

struct Ending {
    QString path;
    // The recording's name in the labbook's lines.
    QString stem;
    int channels = 0;
    int currents = 0;
    double currentMax = 0.0;
    double voltageMax = 0.0;
    Shape_t shape = Equal;
    // The frames of each whole sweep, worked from the protocol's durations.
    std::vector<qint64> wholeFrames;
    // The codes of each sweep as the second hook took them (perhaps fewer than the protocol's).
    std::vector<std::vector<int16_t>> sent;
    // The ending may come inside a sweep; it surely does (a disk that fills there).
    bool mayCut = false;
    bool surelyCut = false;
    // Where the ending was held to land, in frames from the run's start; -1 where it came
    // wherever the machine let it, and is judged by where it landed.
    qint64 landing = -1;
    QStringList notes;
    // A folder of the test's own for the readers' copies.
    QString readFolder;
};

// The sweeps the file holds, from its synch array (or its one gap-free trace).
inline std::vector<qint64> keptSweeps(const abftest::FileBytes& bytes, const Ending& e) {
    EXPECT_EQ(bytes.d.size(), (bytes.describedEnd() + 511) / 512 * 512) << "bytes beyond what the header describes";
    const qint64 dataSamples = bytes.section(abf::DataSection).entries;
    std::vector<qint64> kept;
    if (e.shape == GapFree) {
        kept.push_back(dataSamples / e.channels);
        return kept;
    }
    const auto synch = bytes.section(abf::SynchArraySection);
    qint64 frames = 0;
    for (int s = 0; s < synch.entries; ++s) {
        const qint64 at = bytes.start(abf::SynchArraySection) + 8 * s;
        EXPECT_EQ(qint64(bytes.u32(at)), frames) << "start of sweep " << s;
        kept.push_back(qint64(bytes.u32(at + 4)) / e.channels);
        frames += kept.back();
    }
    EXPECT_EQ(frames * e.channels, dataSamples) << "sweeps and data disagree";
    return kept;
}

// Both readers read the kept sweeps, each sample the one sent.
inline void expectReadersRead(const Ending& e, const std::vector<qint64>& kept, bool equalSweeps) {
    const bool gapFree = e.shape == GapFree;
    for (const char* reader : {"stfio", "neo"}) {
        const bool neo = QByteArray(reader) == "neo";
        if (!neo && !equalSweeps) {
            continue;
        }
        SCOPED_TRACE(reader);
        // Off the recording's disk, in a folder of its own: the neo copy goes beside it.
        ASSERT_TRUE(QDir().mkpath(e.readFolder));
        const QString copy = QDir(e.readFolder).filePath(QStringLiteral("read.abf"));
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(e.path, copy));
        QString file = copy;
        if (neo) {
            file = e.readFolder + QStringLiteral("/../read.abf.neo.abf");
            QFile::remove(file);
            ASSERT_TRUE(QFile::copy(copy, file));
            abftest::giveClampexCreator(copy, file);
        }
        const QJsonArray sweeps = abftest::readBack(reader, file)[QStringLiteral("sweeps")].toArray();
        // stfio cuts a gap-free run into pieces: joined, they are the one sweep.
        std::vector<std::vector<double>> readValues(static_cast<std::size_t>(e.channels));
        std::vector<qint64> lengths;
        for (const QJsonValue& sweep : sweeps) {
            const QJsonArray values = sweep.toObject()[QStringLiteral("values")].toArray();
            ASSERT_EQ(values.size(), e.channels);
            if (!gapFree || lengths.empty()) {
                lengths.push_back(0);
            }
            lengths.back() += values[0].toArray().size();
            for (int k = 0; k < e.channels; ++k) {
                for (const QJsonValue& v : values[k].toArray()) {
                    readValues[std::size_t(k)].push_back(v.toDouble());
                }
            }
        }
        EXPECT_EQ(lengths, kept);
        qint64 frame = 0;
        for (std::size_t s = 0; s < kept.size() && s < lengths.size(); ++s) {
            for (qint64 f = 0; f < kept[s]; ++f, ++frame) {
                for (int k = 0; k < e.channels; ++k) {
                    const double max = k < e.currents ? e.currentMax : e.voltageMax;
                    ASSERT_NEAR(readValues[std::size_t(k)][std::size_t(frame)] * 32768.0 / max,
                                e.sent[s][std::size_t(f * e.channels + k)], 1e-3)
                        << "sweep " << s << " frame " << f << " channel " << k;
                }
            }
        }
    }
}

// Checks the file and the labbook; `keptSentence` gets what a box must say is kept, and
// `sweepsLeftOut` whether the disk had no room left for the sweeps' table.
inline void checkEnding(const Ending& e, QString& keptSentence, bool* sweepsLeftOut = nullptr) {
    const bool gapFree = e.shape == GapFree;
    const abftest::FileBytes bytes(e.path);
    ASSERT_EQ(bytes.d.left(4), QByteArray("ABF2")) << e.path.toStdString();
    const bool leftOut = !gapFree && bytes.section(abf::SynchArraySection).entries == 0;
    if (sweepsLeftOut != nullptr) {
        *sweepsLeftOut = leftOut;
    }
    if (leftOut) {
        // Its samples then read as one gap-free run: the sweeps sent, one after the other.
        EXPECT_EQ(bytes.i16(bytes.start(abf::ProtocolSection) + qint64(abf::protocol::OperationMode)),
                  abf::protocol::GapFreeMode);
        Ending run = e;
        run.shape = GapFree;
        run.mayCut = true;
        run.landing = -1;
        run.notes.clear();
        run.wholeFrames = {0};
        run.sent = {{}};
        for (std::size_t s = 0; s < e.sent.size(); ++s) {
            run.wholeFrames[0] += e.wholeFrames[s];
            run.sent[0].insert(run.sent[0].end(), e.sent[s].begin(), e.sent[s].end());
        }
        QString unused;
        ASSERT_NO_FATAL_FAILURE(checkEnding(run, unused));
    }
    std::vector<qint64> kept;
    if (leftOut) {
        // The sweeps the run holds, worked from its length.
        qint64 frames = bytes.section(abf::DataSection).entries / e.channels;
        for (std::size_t s = 0; s < e.wholeFrames.size() && frames > 0; ++s) {
            kept.push_back(std::min(frames, e.wholeFrames[s]));
            frames -= kept.back();
        }
    } else {
        kept = keptSweeps(bytes, e);
    }
    ASSERT_FALSE(kept.empty());
    ASSERT_LE(kept.size(), e.sent.size());
    ASSERT_LE(kept.size(), e.wholeFrames.size());
    const qint64 dataStart = bytes.start(abf::DataSection);
    qint64 at = 0;
    for (std::size_t s = 0; s < kept.size() && !leftOut; ++s) {
        const bool last = s + 1 == kept.size();
        if (!last || !e.mayCut) {
            EXPECT_EQ(kept[s], e.wholeFrames[s]) << "sweep " << s << " is not whole";
        }
        ASSERT_LE(kept[s] * e.channels, qint64(e.sent[s].size())) << "sweep " << s << " holds samples never sent";
        for (qint64 i = 0; i < kept[s] * e.channels; ++i) {
            ASSERT_EQ(bytes.i16(dataStart + 2 * (at + i)), e.sent[s][std::size_t(i)])
                << "sweep " << s << " sample " << i;
        }
        at += kept[s] * e.channels;
    }

    // Where the recording was cut, and what became of the cut sweep. An ending near the run's
    // end may come once every sweep is whole.
    const std::size_t n = kept.size();
    const bool lastShort = !gapFree && kept.back() < e.wholeFrames[n - 1];
    // A held ending's sweep and the frames of it before the ending, worked from the durations.
    std::size_t landingSweep = 0;
    qint64 landingAt = e.landing;
    while (!gapFree && landingSweep < e.wholeFrames.size() && landingAt >= e.wholeFrames[landingSweep]) {
        landingAt -= e.wholeFrames[landingSweep++];
    }
    const bool landsInASweep = e.landing >= 0 && !gapFree && landingSweep < e.wholeFrames.size() && landingAt > 0;
    const QRegularExpression cutLine(
        QStringLiteral("%1: the last sweep was cut at (\\d+) of (\\d+) samples and is (kept|left out)$").arg(e.stem));
    QStringList cutNotes;
    for (const QString& note : e.notes) {
        if (cutLine.match(note).hasMatch()) {
            cutNotes << note;
        }
    }
    EXPECT_EQ(cutNotes.size(), e.notes.filter(QStringLiteral("the last sweep was cut")).size())
        << e.notes.join('\n').toStdString();
    keptSentence = QStringLiteral("Every sample written before is kept.");
    // With no table of sweeps, how the box ends its words on the one trace.
    QString cutEnd = QStringLiteral(".");
    // Without a table of sweeps, a sweep that got none of its samples is no cut: the trace
    // ends at the sweep before it, and no line tells of it.
    const bool traceEndsWhole = leftOut && !lastShort;
    if (!e.mayCut || gapFree || (cutNotes.isEmpty() && ((!e.surelyCut && !landsInASweep) || traceEndsWhole))) {
        EXPECT_TRUE(cutNotes.isEmpty()) << e.notes.join('\n').toStdString();
        if (!gapFree) {
            // An ending that may come early can land on a sweep's end, on a busy machine most
            // of all: every sweep kept is then whole, and no line tells of a cut.
            if (!e.mayCut) {
                EXPECT_EQ(n, e.wholeFrames.size());
            }
            EXPECT_FALSE(lastShort);
        }
    } else {
        ASSERT_EQ(cutNotes.size(), 1) << e.notes.join('\n').toStdString();
        const QRegularExpressionMatch m = cutLine.match(cutNotes[0]);
        const qint64 whole = m.captured(2).toLongLong();
        const bool keptCut = m.captured(3) == QStringLiteral("kept");
        const qint64 cutAt = m.captured(1).toLongLong();
        if (leftOut) {
            EXPECT_GT(cutAt, 0) << "a sweep that got none of its samples, in a file without its table of sweeps, "
                                   "told as cut";
        }
        // Judged by where it landed: a cut sweep kept is the file's last, and short; one left
        // out follows the file's sweeps.
        EXPECT_EQ(lastShort, keptCut) << "the file's last sweep against " << cutNotes[0].toStdString();
        const std::size_t cutIndex = keptCut ? n - 1 : n;
        // A cut sweep after whole sweeps of one length is left out, as is one whose samples
        // all failed to reach the file; any other is kept.
        const bool oneLength = e.shape == Equal || e.shape == FirstSweepCut;
        const bool leftOut = (oneLength && cutIndex > 0) || cutAt == 0;
        EXPECT_EQ(keptCut, !leftOut) << "cut in sweep " << cutIndex;
        ASSERT_LT(cutIndex, e.wholeFrames.size());
        EXPECT_EQ(whole, e.wholeFrames[cutIndex]);
        EXPECT_LT(cutAt, whole);
        if (keptCut) {
            EXPECT_EQ(cutAt, kept.back());
        }
        if (landsInASweep) {
            EXPECT_EQ(cutIndex, landingSweep) << "the sweep the ending was held in";
            EXPECT_EQ(cutAt, landingAt) << "the frame the ending was held at";
        }
        keptSentence = leftOut ? QStringLiteral("The file keeps the %1 whole sweeps written before; the last sweep, "
                                                "cut at %2 of %3 samples, is left out.")
                                     .arg(n)
                                     .arg(cutAt)
                                     .arg(whole)
                               : QStringLiteral("Every sample written before is kept; the last sweep was cut at %1 of "
                                                "%2 samples.")
                                     .arg(cutAt)
                                     .arg(whole);
        cutEnd = leftOut ? QStringLiteral("; the last sweep, cut at %1 of %2 samples, is left out.").arg(cutAt).arg(whole)
                         : QStringLiteral("; its last sweep was cut at %1 of %2 samples.").arg(cutAt).arg(whole);
    }
    if (leftOut) {
        // The box and the labbook tell the one trace, and where its sweeps lie in it.
        QString trace = QStringLiteral("one gap-free trace of %1 frames").arg(bytes.section(abf::DataSection).entries / e.channels);
        const bool oneLength = std::all_of(kept.begin(), kept.end(), [&](qint64 k) { return k == kept[0]; });
        if (n > 1 && oneLength && !lastShort) {
            trace += QStringLiteral(", the %1 whole sweeps of %2 frames one after another").arg(n).arg(kept[0]);
        } else {
            QStringList where;
            qint64 first = 0;
            for (std::size_t s = 0; s < n; first += kept[s], ++s) {
                where << QStringLiteral("sweep %1 at frames %2 to %3").arg(s + 1).arg(first).arg(first + kept[s] - 1);
            }
            trace += QStringLiteral(": ") + where.join(QStringLiteral(", "));
        }
        keptSentence = QStringLiteral("There was no room left on the disk for the file's table of sweeps: it holds ") + trace + cutEnd;
        EXPECT_TRUE(e.notes.contains(
            QStringLiteral("%1: no room was left on the disk for its table of sweeps; it holds %2").arg(e.stem, trace)))
            << e.notes.join('\n').toStdString();
    }

    if (e.landing >= 0) {
        // Every frame up to the held ending, but those of a cut sweep left out.
        qint64 frames = 0;
        for (qint64 k : kept) {
            frames += k;
        }
        qint64 expected = e.landing;
        if (landsInASweep && !lastShort) {
            expected -= landingAt;
        }
        EXPECT_EQ(frames, expected) << "frames in the file, the ending held at " << e.landing;
    }

    // stfio reads fixed-length sweeps only.
    const bool equalSweeps = e.shape != SteppingUp && e.shape != SteppingDown
                             && !(lastShort && e.shape != FirstSweepCut && n > 1);
    if (!leftOut) {
        expectReadersRead(e, kept, equalSweeps);
    }
}

} // namespace endingcheck

#endif
