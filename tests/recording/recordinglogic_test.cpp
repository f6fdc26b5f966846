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

// The last sweep counts as cut short when it is shorter than the sweeps before it, all of one
// length; with sweeps of several lengths, or none before it, it is whole as it stands.
TEST(SweepBook, ShortLastSweepAfterEqualOnesIsCut) {
    struct Case {
        std::vector<qint64> before;
        qint64 last;
        bool cut;
    };
    const Case cases[] = {{{400, 400}, 300, true},
                          {{400, 400}, 400, false},
                          {{}, 300, false},
                          {{400, 500}, 300, false},
                          {{400}, 0, false}};
    for (const Case& c : cases) {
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
        book.samplesArrive(frames);
        book.written(c.last);
        qint64 whole = 0;
        ASSERT_EQ(book.cutSweep(e, whole), c.cut) << c.before.size() << " sweeps before one of " << c.last;
        if (c.cut) {
            EXPECT_EQ(e.index, int(c.before.size()));
            EXPECT_EQ(e.start, frames);
            EXPECT_EQ(e.length, c.last);
            EXPECT_EQ(whole, c.before.front());
        }
    }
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
