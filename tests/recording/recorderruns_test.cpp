// The recorder on a scripted producer: which starts are recorded, into which files, what the
// files hold, what is announced; and the faults it must survive.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "abftestsupport.h"
#include "recordertestsupport.h"
#include "tmpfsmount.h"

using abftest::FileBytes;
using namespace rectest;

namespace {

enum Kind { GapFree, Episodic, Null, Saved };
enum Variant { Normal, StopBeforeSamples, StopInSecondSweep, OtherRate };

struct Start {
    Kind kind;
    bool record;
    std::vector<int> sweepFrames;
    bool taken;
    Variant variant = Normal;
};

struct WantRecording {
    const char* stem;
    bool episodic;
    std::vector<int> sweepFrames; // gap-free: the frames of the whole file in one entry
};

struct Row {
    const char* what;
    std::vector<Start> starts;
    std::vector<WantRecording> files;
    QStringList announced;
    // Announcements of recording on and off; -1: either both or neither, as the run's end
    // may come before its start is announced on the GUI thread.
    int recordingTrue;
    int recordingFalse;
};

constexpr int EitherBothOrNeither = -1;

std::vector<ScriptMessage> script(uint16_t id, const Start& run, qint64 firstFrame) {
    std::vector<ScriptMessage> s;
    qint64 frame = firstFrame;
    for (std::size_t sweep = 0; sweep < run.sweepFrames.size(); ++sweep) {
        s.push_back(header(id, 0, 0, uint16_t(run.kind == Episodic || run.kind == Saved ? sweep : 0)));
        append(s, dataMessages(frame, run.sweepFrames[sweep]));
        frame += run.sweepFrames[sweep];
    }
    s.push_back(tail(id));
    return s;
}

class RecorderRuns : public RecorderFixture {
protected:
    void play(const Row& row) {
        qint64 fileFrame = 0;
        uint16_t id = 0;
        for (const Start& run : row.starts) {
            if (run.record || run.variant == OtherRate) {
                fileFrame = 0; // a new file
            }
            if (run.variant == OtherRate) {
                recorder->onSamplingRateChanged(dvkCommLib::Measurement{10.0, 6, "Hz"});
            }
            if (run.kind != Saved) {
                ++id;
            }
            const bool episodicKind = run.kind == Episodic || run.kind == Saved;
            StartedTestProtocol protocol =
                run.kind == Null ? StartedTestProtocol({step(0, 0)}, 1, ProtocolTypeGapFree, false, true)
                : episodicKind  ? episodic(run.record, int(std::max<std::size_t>(2, run.sweepFrames.size())),
                                           run.variant == StopInSecondSweep)
                                : gapFree(run.record);
            if (run.kind == Saved) {
                protocol = episodic(true, int(run.sweepFrames.size()));
            }
            if (run.variant == StopBeforeSamples) {
                startOnly(id, protocol);
                producer().source.push({header(id)});
                ASSERT_TRUE(producer().source.waitDrained());
                ASSERT_TRUE(waitUntil([&] { return recordingCount(true) == 1; }));
                recorder->onStopConsuming();
                QCoreApplication::processEvents();
            } else if (run.variant == StopInSecondSweep) {
                // An invisible item opens each sweep; the stop comes while sweep 1 has had only its data.
                startOnly(id, protocol);
                std::vector<ScriptMessage> s = {header(id, 0, 0, 0)};
                append(s, dataMessages(500, 10));
                s.push_back(header(id, 1, 0, 0));
                append(s, dataMessages(fileFrame, run.sweepFrames[0]));
                s.push_back(header(id, 0, 0, 1));
                append(s, dataMessages(600, 10));
                producer().source.push(s);
                ASSERT_TRUE(waitUntil([&] { return recorder->sweepsEntered.load() >= 1; }));
                recorder->onStopConsuming();
                ASSERT_TRUE(waitUntil([&] { return endsSeen() >= 1; }));
            } else if (run.kind == Saved) {
                record(id, protocol, {}); // the last run's samples are in the rings already
            } else if (run.taken) {
                record(id, protocol, script(id, run, fileFrame));
            } else {
                startOnly(id, protocol);
                if (run.kind != Null) {
                    producer().source.push(script(id, run, 0));
                    ASSERT_TRUE(producer().source.waitDrained());
                }
            }
            if (run.taken) {
                for (int f : run.sweepFrames) {
                    fileFrame += f;
                }
            }
        }
        EXPECT_EQ(announcements(), row.announced);
        if (row.recordingTrue == EitherBothOrNeither) {
            EXPECT_EQ(recordingCount(true), recordingCount(false));
            EXPECT_LE(recordingCount(true), 1);
        } else {
            EXPECT_EQ(recordingCount(true), row.recordingTrue);
            EXPECT_EQ(recordingCount(false), row.recordingFalse);
        }
        recorder.reset(); // ends a gap-free file still open
        EXPECT_TRUE(warnings.empty()) << warnings.front().toStdString();
        checkFiles(row.files);
    }

    void checkFiles(const std::vector<WantRecording>& want) {
        QStringList stems;
        for (const WantRecording& w : want) {
            stems << QString::fromLatin1(w.stem) + QStringLiteral(".abf");
        }
        ASSERT_EQ(files(), stems);
        for (const WantRecording& w : want) {
            SCOPED_TRACE(w.stem);
            const FileBytes bytes(file(QString::fromLatin1(w.stem)));
            ASSERT_TRUE(bytes.found());
            ASSERT_EQ(bytes.text(0).left(4), QByteArray("ABF2"));
            EXPECT_EQ(bytes.i16(512), w.episodic ? 5 : 3);
            qint64 frames = 0;
            for (int f : w.sweepFrames) {
                frames += f;
            }
            const FileBytes::Section data = bytes.section(abf::DataSection);
            ASSERT_EQ(data.entries, frames * 2);
            for (qint64 i = 0; i < frames; ++i) {
                ASSERT_EQ(bytes.i16(bytes.start(abf::DataSection) + 4 * i), codeAt(i, 0)) << "frame " << i;
                ASSERT_EQ(bytes.i16(bytes.start(abf::DataSection) + 4 * i + 2), codeAt(i, 1)) << "frame " << i;
            }
            const FileBytes::Section synch = bytes.section(abf::SynchArraySection);
            if (!w.episodic) {
                EXPECT_EQ(synch.entries, 0);
                continue;
            }
            ASSERT_EQ(synch.entries, int64_t(w.sweepFrames.size()));
            qint64 start = 0;
            for (std::size_t s = 0; s < w.sweepFrames.size(); ++s) {
                const qint64 off = bytes.start(abf::SynchArraySection) + 8 * qint64(s);
                EXPECT_EQ(bytes.i32(off), start) << "sweep " << s;
                EXPECT_EQ(bytes.i32(off + 4), w.sweepFrames[s] * 2) << "sweep " << s;
                start += w.sweepFrames[s];
            }
        }
    }
};

TEST_F(RecorderRuns, StartsDecideFilesAnnouncementsAndContents) {
    const Row rows[] = {
        {"three gap-free runs, the first recorded: one file",
         {{GapFree, true, {100}, true}, {GapFree, false, {50}, true}, {GapFree, false, {70}, true}},
         {{"file_000", false, {220}}}, {"file_000"}, 1, 0},
        {"an episodic run, not recorded, ends the gap-free file",
         {{GapFree, true, {100}, true}, {GapFree, false, {50}, true}, {Episodic, false, {30}, false}},
         {{"file_000", false, {150}}}, {"file_000"}, 1, 1},
        {"the null protocol ends it",
         {{GapFree, true, {100}, true}, {Null, false, {}, false}}, {{"file_000", false, {100}}}, {"file_000"}, 1, 1},
        {"a recorded start ends it and opens the next file",
         {{GapFree, true, {100}, true}, {GapFree, true, {60}, true}},
         {{"file_000", false, {100}}, {"file_001", false, {60}}}, {"file_000", "file_001"}, 2, 1},
        {"a stop before any sample deletes the file",
         {{GapFree, true, {}, true, StopBeforeSamples}}, {}, {"file_000"}, 1, 1},
        {"3 sweeps give 3 synch entries", {{Episodic, true, {40, 50, 60}, true}},
         {{"file_000", true, {40, 50, 60}}}, {"file_000"}, 1, 1},
        {"an episodic recording ends with its protocol",
         {{Episodic, true, {40, 40}, true}, {GapFree, false, {50}, false}},
         {{"file_000", true, {40, 40}}}, {"file_000"}, 1, 1},
        {"a saved run gets a file of its own, ended with it",
         {{GapFree, false, {90}, false}, {Saved, true, {90}, true}, {GapFree, false, {30}, false}},
         {{"file_000", true, {90}}}, {"file_000"}, 1, 1},
        // Samples at another rate or range than the file's start a file of their own: a file
        // holds one rate and one range for all its samples.
        {"a continuation at another rate starts a new file",
         {{GapFree, true, {100}, true}, {GapFree, false, {50}, true, OtherRate}},
         {{"file_000", false, {100}}, {"file_001", false, {50}}}, {"file_000", "file_001"}, 2, 1},
        // A sweep that got no samples gets no entry: each entry is one sweep's samples.
        {"a stop in a sweep before its samples keeps one entry per sweep with samples",
         {{Episodic, true, {40}, true, StopInSecondSweep}}, {{"file_000", true, {40}}}, {"file_000"},
         EitherBothOrNeither, EitherBothOrNeither},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        end();
        begin(QString::fromLatin1(row.what).replace(QLatin1Char(' '), QLatin1Char('_')).left(40));
        play(row);
        if (HasFatalFailure()) {
            return;
        }
    }
}

// After a write error the run stops, what was written is finalised and readable, the display
// stops showing a recording and the user is warned. The disk "fills up" through a file-size
// limit of this process, lifted again as soon as the run has ended.
TEST_F(RecorderRuns, WriteErrorStopsFinalisesAndWarns) {
    const QString name = file(QStringLiteral("file_000"));
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, saved.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
    const int ends = endsSeen();
    QSignalSpy notes(recorder.get(), &DataWriterConsumer::recordingNote);
    StartedTestProtocol protocol = gapFree(true);
    recorder->onProtocolStarted(1, &protocol);
    producer().source.push(script(1, {GapFree, true, {100000}, true}, 0));
    const bool ended = waitUntil([&] { return endsSeen() > ends && warnings.size() == 1; });
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_TRUE(ended);

    EXPECT_TRUE(warnings[0].contains(QStringLiteral("could not be written"))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("File too large"))) << warnings[0].toStdString();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0][0].toString(), QStringLiteral("file_000 cut short: File too large"));
    EXPECT_EQ(recordingCount(true), 1);
    EXPECT_EQ(recordingCount(false), 1);
    EXPECT_FALSE(recorder->isConsuming());
    const FileBytes bytes(name);
    ASSERT_TRUE(bytes.found());
    const qint64 samples = bytes.section(abf::DataSection).entries;
    EXPECT_GT(samples, 0);
    EXPECT_LT(samples, 200000);
    EXPECT_EQ(bytes.text(0).left(4), QByteArray("ABF2"));
    EXPECT_LE(bytes.start(abf::DataSection) + 2 * samples, QFileInfo(name).size());
    for (qint64 i = 0; i < samples / 2; ++i) {
        ASSERT_EQ(bytes.i16(bytes.start(abf::DataSection) + 4 * i), codeAt(i, 0)) << "frame " << i;
    }
    // Nothing more goes into that file.
    ASSERT_TRUE(producer().source.waitDrained());
    recorder.reset();
    EXPECT_EQ(FileBytes(name).section(abf::DataSection).entries, samples);
}

// A recorder that fell a ring behind stops and warns: the samples it would write next are
// overwritten ones, and "recording" must not stay on.
class SmallRingRecorder : public RecorderFixture {
protected:
    SmallRingRecorder() : RecorderFixture(1, 1, 64, 1 << 12) {}
};

TEST_F(SmallRingRecorder, FallingARingBehindStopsAndWarns) {
    std::vector<ScriptMessage> s = {header(1)};
    for (int i = 0; i < 200; ++i) {
        s.push_back(data(producerFrames(i, 4, 1, 1)));
    }
    s.push_back(tail(1));
    producer().source.push(s);
    ASSERT_TRUE(producer().source.waitDrained());
    record(1, episodic(true, 1), {}); // a save of the overwritten run
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("fell behind")));
    EXPECT_EQ(recordingCount(true), recordingCount(false));
    EXPECT_TRUE(files().isEmpty()); // nothing was written before the loss
    // The recorder takes the next recording as usual.
    record(2, gapFree(true), script(2, {GapFree, true, {100}, true}, 0));
    recorder.reset();
    EXPECT_EQ(files(), QStringList{QStringLiteral("file_000.abf")});
}

// A name taken between the existence test and the opening is skipped: the file there is not
// the recorder's to overwrite.
TEST_F(RecorderRuns, NameTakenMeanwhileIsSkippedNotTruncated) {
    QDir().mkpath(folder);
    const QString victim = dir.filePath(QStringLiteral("victim.abf"));
    // A link the existence test cannot follow: the name looks free until the opening.
    ASSERT_TRUE(QFile::link(victim, file(QStringLiteral("file_000"))));
    EXPECT_EQ(recorder->getValidRecordName(), file(QStringLiteral("file_000")));
    announced->clear();
    record(1, gapFree(true), script(1, {GapFree, true, {100}, true}, 0));
    EXPECT_EQ(announcements(), QStringList{QStringLiteral("file_001")});
    EXPECT_EQ(recorder->getFileName(), file(QStringLiteral("file_001")));
    EXPECT_FALSE(QFileInfo::exists(victim));
}

TEST_F(RecorderRuns, FileThatCannotBeOpenedIsReportedAndNothingRecorded) {
    // A folder that takes no file: a read-only disk, or for a user other than root, whom no
    // folder's mode stops, a read-only folder.
    TmpfsMount disk;
    const QString why = disk.mount(folder, "size=64k", MS_RDONLY);
    if (!why.isEmpty()) {
        ASSERT_NE(geteuid(), 0u) << why.toStdString();
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    QSignalSpy failed(recorder.get(), &DataWriterConsumer::recordFileFailed);
    startOnly(1, gapFree(true));
    // The path tried and the system's reason.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("Couldn't open the recording file\n")
                                       + QDir::toNativeSeparators(file(QStringLiteral("file_000")))))
        << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(why.isEmpty() ? QStringLiteral("Read-only file system")
                                                   : QStringLiteral("Permission denied")))
        << warnings[0].toStdString();
    EXPECT_EQ(failed.size(), 1);
    EXPECT_TRUE(announcements().isEmpty());
    EXPECT_FALSE(recorder->isConsuming());
    EXPECT_EQ(recordingCount(true), 0);
}

} // namespace
