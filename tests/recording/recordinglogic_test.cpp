// The recorder's decisions, names, tags and synch entries, without a thread: a recorder built
// with a null producer, and the bookkeeping classes on their own.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "abfdatawriterconsumer.h"
#include "recordingdecisions.h"
#include "recordsettings.h"
#include "sweepbook.h"
#include "tagbook.h"

namespace {

// --- decisions ---

RecordingStartFacts_t facts(bool episodic, bool record, bool null = false, bool kept = true) {
    RecordingStartFacts_t f;
    f.episodic = episodic;
    f.recordRequested = record;
    f.nullProtocol = null;
    f.formatSelected = true;
    f.fileSettingsKept = kept;
    return f;
}

// Drives one start as the recorder does; answers whether it was recorded and into a new file.
struct Outcome {
    bool accepted;
    bool newFile;
    RecordingFileEnd_t end;
};
Outcome start(RecordingDecisions& d, const RecordingStartFacts_t& f, bool running, bool hasFrames) {
    d.beginStart(f);
    if (running) {
        d.runStopping();
    }
    const RecordingFileEnd_t end = d.endOfConsumption(hasFrames, false);
    const bool accepted = d.accepts(f);
    if (accepted) {
        if (d.needsNewFile()) {
            d.fileOpened();
        }
        d.accepted(f.episodic);
    }
    return {accepted, accepted && d.needsNewFile(), end};
}

TEST(RecordingDecisions, StartsDecideFileAndAcceptance) {
    struct Step {
        const char* what;
        RecordingStartFacts_t facts;
        bool running;
        bool hasFrames;
        Outcome want;
    };
    const Step steps[] = {
        {"gap-free recorded", facts(false, true), false, false, {true, true, FileEndNothing}},
        {"gap-free continues (run going)", facts(false, false), true, true, {true, false, FileEndKeepOpen}},
        {"gap-free continues (run ended)", facts(false, false), false, true, {true, false, FileEndKeepOpen}},
        {"other range: new file", facts(false, false, false, false), false, true, {true, true, FileEndFinalise}},
        {"episodic not recorded ends it", facts(true, false), false, true, {false, false, FileEndFinalise}},
        {"gap-free after that: nothing", facts(false, false), false, false, {false, false, FileEndNothing}},
        {"episodic recorded", facts(true, true), false, false, {true, true, FileEndNothing}},
        {"gap-free after episodic: ended", facts(false, false), true, true, {false, false, FileEndFinalise}},
        {"gap-free recorded again", facts(false, true), false, false, {true, true, FileEndNothing}},
        {"null ends it", facts(false, false, true), true, true, {false, false, FileEndFinalise}},
        {"gap-free recorded, no sample", facts(false, true), false, false, {true, true, FileEndNothing}},
        {"continuation of an empty file: deleted, not recorded", facts(false, false), true, false,
         {false, false, FileEndDelete}},
    };
    RecordingDecisions d;
    for (const Step& s : steps) {
        const Outcome got = start(d, s.facts, s.running, s.hasFrames);
        EXPECT_EQ(got.accepted, s.want.accepted) << s.what;
        EXPECT_EQ(got.newFile, s.want.newFile) << s.what;
        EXPECT_EQ(got.end, s.want.end) << s.what;
    }
}

TEST(RecordingDecisions, FailedRunEndsAGapFreeFileThatWouldStayOpen) {
    RecordingDecisions d;
    start(d, facts(false, true), false, false);
    d.beginStart(facts(false, false));
    d.runStopping();
    EXPECT_EQ(d.endOfConsumption(true, true), FileEndFinalise);
    EXPECT_FALSE(d.accepts(facts(false, false)));
    EXPECT_FALSE(d.isFileOpen());
}

// --- tags and sweeps ---

TEST(TagBook, MarksWithoutTextBecomeNumberedEmptyTags) {
    TagBook book;
    book.startFile();
    RecordingTag_t t;
    EXPECT_FALSE(book.mark(100, t));
    EXPECT_FALSE(book.save(TagBook::InvalidTag, 150, t)); // cancelled: still pending
    EXPECT_TRUE(book.isPending());
    ASSERT_TRUE(book.mark(200, t));
    EXPECT_EQ(t.time, 100);
    EXPECT_EQ(t.text, QStringLiteral("Empty tag 1"));
    ASSERT_TRUE(book.close(t));
    EXPECT_EQ(t.time, 200);
    EXPECT_EQ(t.text, QStringLiteral("Empty tag 2"));
    EXPECT_FALSE(book.close(t));

    EXPECT_FALSE(book.mark(300, t));
    ASSERT_TRUE(book.save(QStringLiteral("seal"), 350, t));
    EXPECT_EQ(t.time, 300);
    // A text with no mark pending is tagged when it comes.
    ASSERT_TRUE(book.save(QStringLiteral("late"), 400, t));
    EXPECT_EQ(t.time, 400);
    book.startFile();
    book.mark(10, t);
    ASSERT_TRUE(book.close(t));
    EXPECT_EQ(t.text, QStringLiteral("Empty tag 1"));
}

TEST(SweepBook, OneEntryPerSweepThatGotSamples) {
    SweepBook book;
    book.startFile();
    SynchEntry_t e;
    book.samplesArrive(0);
    book.written(80);
    book.samplesArrive(40); // same sweep: start kept
    book.written(20);
    ASSERT_TRUE(book.closeSweep(e));
    EXPECT_EQ(e.index, 0);
    EXPECT_EQ(e.start, 0);
    EXPECT_EQ(e.length, 100);
    EXPECT_FALSE(book.closeSweep(e)); // entered, stopped before its samples
    book.samplesArrive(50);
    book.written(qint64(3) << 31); // counted in 64 bits
    ASSERT_TRUE(book.closeSweep(e));
    EXPECT_EQ(e.index, 1);
    EXPECT_EQ(e.start, 50);
    EXPECT_EQ(e.length, qint64(3) << 31);
    EXPECT_EQ(book.entries(), 2);
}

// The sweep open at a file's end. With sweeps of one length and whole ones before it, it is
// cut when shorter than they are (one frame of two channels short included) and then left
// out. A first sweep, or a sweep of a protocol whose lengths step, is cut when the walk had
// not read it to its end, and kept; so is a sweep whose write failed. A whole shorter last
// sweep of a stepping protocol is kept and not cut.
TEST(SweepBook, LastSweepIsCutOnlyWhenShortOfWhole) {
    struct Case {
        const char* name;
        std::vector<qint64> before;
        qint64 last;
        bool lengthsFixed;
        bool shownRead;
        bool writeFailed;
        bool cut;
        bool kept;
        qint64 whole;
    };
    const Case cases[] = {
        {"short after equal ones", {400, 400}, 300, true, false, false, true, false, 400},
        {"one frame short after equal ones", {400, 400}, 398, true, true, false, true, false, 400},
        {"whole after equal ones, end not yet seen", {400, 400}, 400, true, false, false, false, true, 400},
        {"first sweep stopped", {}, 327, true, false, false, true, true, 800},
        {"first sweep whole", {}, 800, true, true, false, false, true, 800},
        {"stepping, last whole and shorter", {500, 450}, 400, false, true, false, false, true, 400},
        {"stepping, second and last whole and shorter", {500}, 450, false, true, false, false, true, 450},
        {"stepping, last cut", {400, 425}, 350, false, false, false, true, true, 475},
        {"stepping, last whole, end not yet seen", {400, 425}, 450, false, false, false, false, true, 450},
        {"stepping up, last one frame short", {400, 425}, 448, false, true, true, true, true, 450},
        {"write failed in a whole-length sweep", {400}, 400, true, true, true, true, false, 400},
        {"nothing in the last sweep", {400}, 0, true, false, false, false, true, 0},
        {"stepping, first write of the last sweep failed", {400, 425}, 0, false, false, true, true, false, 450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SweepBook book;
        book.startFile();
        SynchEntry_t e;
        qint64 frames = 0;
        for (qint64 length : c.before) {
            book.samplesArrive(frames);
            book.written(length);
            frames += length / 2;
            ASSERT_TRUE(book.closeSweep(e));
        }
        if (c.last > 0 || c.writeFailed) {
            book.samplesArrive(frames);
            book.written(c.last);
        }
        if (c.shownRead) {
            book.shownPartRead();
        }
        if (c.writeFailed) {
            book.writeFailed();
        }
        // The protocol's own count, for a sweep without whole ones of one length before it.
        const qint64 expected = c.lengthsFixed && !c.before.empty() ? 999 : c.whole;
        const LastSweep_t last = book.lastSweep(c.lengthsFixed, expected);
        ASSERT_EQ(last.present, c.last > 0 || c.writeFailed);
        if (!last.present) {
            continue;
        }
        EXPECT_EQ(last.cut, c.cut);
        EXPECT_EQ(last.kept, c.kept);
        EXPECT_EQ(last.whole, c.whole);
        EXPECT_EQ(last.entry.index, int(c.before.size()));
        EXPECT_EQ(last.entry.start, frames);
        EXPECT_EQ(last.entry.length, c.last);
    }
}

// A write that failed in a sweep keeps it open when the walk moves on: it is the file's cut
// end, not a whole sweep.
TEST(SweepBook, SweepWhoseWriteFailedIsNotClosed) {
    SweepBook book;
    book.startFile();
    SynchEntry_t e;
    book.samplesArrive(0);
    book.written(400);
    ASSERT_TRUE(book.closeSweep(e));
    book.samplesArrive(200);
    book.written(250);
    book.writeFailed();
    EXPECT_FALSE(book.closeSweep(e));
    EXPECT_EQ(book.entries(), 1);
    const LastSweep_t last = book.lastSweep(true, 0);
    EXPECT_TRUE(last.cut);
    EXPECT_FALSE(last.kept);
    EXPECT_EQ(last.entry.length, 250);
}

// --- names, on a recorder without a producer ---

class RecordNames : public ::testing::Test {
protected:
    void SetUp() override {
        folder = dir.filePath(QStringLiteral("rec"));
        ASSERT_TRUE(QDir().mkdir(folder));
        store(folder, QStringLiteral("file"), false);
    }
    void store(const QString& path, const QString& name, bool date) {
        settings = RecordingSettings{path, name, date, recordsettings::AbfFormat};
    }
    void readSettings(AbfDataWriterConsumer& rec) {
        rec.setSettingsSource([this] { return settings; });
    }
    QString answer(AbfDataWriterConsumer& rec, QString* announcement) {
        QSignalSpy spy(&rec, &DataWriterConsumer::newRecordFile);
        const QString path = rec.getValidRecordName();
        EXPECT_EQ(spy.count(), 1);
        *announcement = spy.count() ? spy.at(0).at(0).toString() : QString();
        return path;
    }
    void touch(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QTemporaryDir dir;
    QString folder;
    RecordingSettings settings;
};

TEST_F(RecordNames, CounterDateAndStoredValuesGiveTheFirstFreeName) {
    AbfDataWriterConsumer rec(nullptr, 1, 1);
    readSettings(rec);
    rec.setClock([] { return QDateTime(QDate(2021, 3, 5), QTime(23, 59, 59)); });
    QString announced;

    EXPECT_EQ(answer(rec, &announced), folder + QStringLiteral("/file_000.abf")); // folder without "/"
    EXPECT_EQ(announced, QStringLiteral("file_000"));
    touch(folder + QStringLiteral("/file_000.abf"));
    EXPECT_EQ(answer(rec, &announced), folder + QStringLiteral("/file_001.abf"));
    EXPECT_EQ(announced, QStringLiteral("file_001"));

    store(folder + QStringLiteral("/"), QStringLiteral("file"), true);
    EXPECT_EQ(answer(rec, &announced), folder + QStringLiteral("/file_2021_03_05_000.abf"));
    EXPECT_EQ(announced, QStringLiteral("file_2021_03_05_000"));

    // Names the dialog would never store: the plain name instead.
    const QString stored[] = {QString(), QStringLiteral("../up"), QStringLiteral("a/b"), QStringLiteral("x.y")};
    for (const QString& name : stored) {
        store(folder, name, false);
        EXPECT_EQ(answer(rec, &announced), folder + QStringLiteral("/file_001.abf")) << name.toStdString();
        EXPECT_EQ(announced, QStringLiteral("file_001"));
    }
    store(folder, QStringLiteral("cell 2_b"), false);
    EXPECT_EQ(answer(rec, &announced), folder + QStringLiteral("/cell 2_b_000.abf"));
}

TEST_F(RecordNames, ThousandTakenNamesGiveFourDigits) {
    AbfDataWriterConsumer rec(nullptr, 1, 1);
    readSettings(rec);
    for (int i = 0; i < 1000; ++i) {
        touch(folder + QStringLiteral("/file_%1.abf").arg(i, 3, 10, QLatin1Char('0')));
    }
    QString announced;
    EXPECT_EQ(answer(rec, &announced), folder + QStringLiteral("/file_1000.abf"));
}

} // namespace
