// Failures of the writer: full disks, limits of the file's tables and of its 32-bit fields.
#include "abftestsupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using abftest::FileBytes;

namespace {

// Each test gets its own temporary directory, which is removed together with the fixture.
class AbfFailureTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // The ASSERTs in this helper return only from openNew, not from the calling test.
    void openNew(ABF& file, const char* name, bool episodic = false) {
        ASSERT_EQ(file.Open(path(name), QIODevice::WriteOnly | QIODevice::Truncate), ABF::Done);
        ASSERT_EQ(file.initSections(abftest::fixedSetup(1, 1, episodic)), ABF::Done);
    }
    QTemporaryDir dir;
};

TEST_F(AbfFailureTest, FullDeviceAnswersWriteFailedAndSetsTheFlag) {
    ABF file;
    EXPECT_FALSE(file.hasWriteError());
    // Writes to /dev/full fail, and Open already writes (a new file measures 2048 bytes after
    // Open), so the failure shows up at Open itself.
    EXPECT_EQ(file.Open(QStringLiteral("/dev/full"), QIODevice::WriteOnly), ABF::WriteFailed);
    EXPECT_TRUE(file.hasWriteError());
}

// A disk that fills up in the middle of a recording: the failing block answers -3, the flag is
// set, and the data count (what the headers will claim) keeps only whole blocks written.
TEST_F(AbfFailureTest, ShortDataWriteIsReportedAndNotCounted) {
    const QString name = path("short.abf");
    const bool childOk = abftest::runInChild([&name] {
        // Ignoring SIGXFSZ makes a write past the size limit fail with an error instead of
        // terminating the process.
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit is 4096 + 6000 = 10096 bytes. Data starts at block 8 (byte 4096), so the first
        // 4096-byte block of 2048 samples ends at 8192 and fits, while the second would end at
        // 12288 and does not.
        const rlimit limit{8 * 512 + 6000, 8 * 512 + 6000};
        setrlimit(RLIMIT_FSIZE, &limit);
        ABF file;
        if (file.Open(name, QIODevice::WriteOnly | QIODevice::Truncate) != ABF::Done
            || file.initSections(abftest::fixedSetup(1, 1, false)) != ABF::Done) {
            return false;
        }
        std::vector<int16_t> block(2048, 7);
        const bool firstDone = file.WriteRawData(block.data(), 2, 2048) == ABF::Done && !file.hasWriteError();
        const bool secondFailed = file.WriteRawData(block.data(), 2, 2048) == ABF::WriteFailed;
        // The count stays at 2048 because none of the refused second block is counted, even if
        // part of it reached the disk.
        return firstDone && secondFailed && file.hasWriteError() && file.dataCount() == 2048
               && file.refreshHeaders() == ABF::Done;
    });
    EXPECT_TRUE(childOk);
    // The section reads {block 8, 2 bytes per entry, 2048 entries}, the count refreshHeaders wrote
    // in the child.
    EXPECT_EQ(FileBytes(name).section(abf::DataSection), (FileBytes::Section{8, 2, 2048}));
}

TEST_F(AbfFailureTest, TagsPastTheTableAndTimesPast32BitsAreRefused) {
    ABF file;
    openNew(file, "tags.abf");
    // A time of 2^31 does not fit a signed 32-bit field, and a negative time is refused too.
    // Neither refusal adds a tag.
    EXPECT_FALSE(file.addTag(qint64(1) << 31, QStringLiteral("late")));
    EXPECT_FALSE(file.addTag(-1, QStringLiteral("early")));
    EXPECT_EQ(file.tagCount(), 0);
    // The largest signed 32-bit time is accepted and becomes entry 0, read back below as
    // 0x7FFFFFFF.
    EXPECT_TRUE(file.addTag((qint64(1) << 31) - 1, QStringLiteral("last time")));
    // Together with the tag above, this loop fills all 4096 entries of the table.
    for (int t = 1; t < abf::MaxTags; ++t) {
        ASSERT_TRUE(file.addTag(t, QString()));
    }
    EXPECT_FALSE(file.addTag(5, QStringLiteral("4097th")));
    EXPECT_EQ(file.tagCount(), 4096);
    ASSERT_TRUE(abftest::writeFrames(file, 0, 10, 2));
    ASSERT_EQ(file.finalize(0), ABF::Done);

    const FileBytes f(path("tags.abf"));
    const FileBytes::Section tags = f.section(abf::TagSection);
    // Ten frames of two channels take 40 bytes, one block at 8, so the tag table starts at block 9
    // with 64-byte entries.
    EXPECT_EQ(tags, (FileBytes::Section{9, 64, 4096}));
    EXPECT_EQ(f.i32(9 * 512), 0x7FFFFFFF);
    // Entry 4095 holds the last loop time, t = 4095.
    EXPECT_EQ(f.i32(9 * 512 + 64 * 4095), 4095);
    // 4096 tags × 64 bytes = 512 blocks, so the file ends right after the tag table.
    EXPECT_EQ(f.d.size(), (9 + 512) * 512);
}

TEST_F(AbfFailureTest, CommentsAreCutAtTheLastWholeCharacterWithin56Bytes) {
    struct Case {
        const char* what;
        QString comment;
        int kept;
    };
    const QString a55(55, QLatin1Char('a'));
    // 'é' takes two UTF-8 bytes and '€' three. With 55 'a's, a cut at 56 would split 'é', so 55
    // bytes are kept. With 54 'a's, 'é' ends at byte 56 and is kept whole, while '€' would end at
    // 57, so 54 are kept.
    const Case cases[] = {
        {"57 bytes ending in a two-byte character", a55 + QString::fromUtf8("é"), 55},
        {"56 bytes ending in a two-byte character", QString(54, QLatin1Char('a')) + QString::fromUtf8("é"), 56},
        {"three-byte character across the limit", QString(54, QLatin1Char('a')) + QString::fromUtf8("€"), 54},
        {"70 ASCII characters", QString(70, QLatin1Char('x')), 56},
    };
    ABF file;
    openNew(file, "cut.abf");
    for (const Case& c : cases) {
        ASSERT_TRUE(file.addTag(1, c.comment)) << c.what;
    }
    ASSERT_TRUE(abftest::writeFrames(file, 0, 10, 2));
    ASSERT_EQ(file.finalize(0), ABF::Done);
    const FileBytes f(path("cut.abf"));
    const qint64 tags = f.start(abf::TagSection);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The comment field starts 4 bytes into each 64-byte entry and is 56 bytes long. The i16
        // at offset 60 is checked to be 1.
        const QByteArray comment = f.d.mid(int(tags + 64 * qint64(i) + 4), 56);
        EXPECT_EQ(comment.left(cases[i].kept), cases[i].comment.toUtf8().left(cases[i].kept)) << cases[i].what;
        // Bytes after the cut are zero-filled, not left holding the dropped character's bytes.
        EXPECT_EQ(comment.mid(cases[i].kept), QByteArray(56 - cases[i].kept, '\0')) << cases[i].what;
        EXPECT_EQ(f.i16(tags + 64 * qint64(i) + 60), 1);
    }
}

TEST_F(AbfFailureTest, SweepsPastTheTableAndValuesPast32BitsAreRefused) {
    ABF file;
    openNew(file, "sweeps.abf", true);
    const qint64 big = qint64(1) << 31;
    // The index MaxSweeps is one past the table. After it come a negative index, a start of 2^31
    // and a length of 2^31, all refused.
    EXPECT_FALSE(file.setSynchEntry(abf::MaxSweeps, 0, 10));
    EXPECT_FALSE(file.setSynchEntry(-1, 0, 10));
    EXPECT_FALSE(file.setSynchEntry(0, big, 10));
    EXPECT_FALSE(file.setSynchEntry(0, 0, big));
    EXPECT_TRUE(file.setSynchEntry(abf::MaxSweeps - 1, big - 1, 20));
    EXPECT_TRUE(file.setSynchEntry(0, 0, 20));
    ASSERT_TRUE(abftest::writeFrames(file, 0, 10, 2));
    // Asking for MaxSweeps + 5 sweeps still writes only MaxSweeps synch entries, and the sweep
    // count at offset 12 of the file information is capped to match.
    ASSERT_EQ(file.finalize(abf::MaxSweeps + 5), ABF::Done);

    const FileBytes f(path("sweeps.abf"));
    const FileBytes::Section synch = f.section(abf::SynchArraySection);
    EXPECT_EQ(synch.entries, abf::MaxSweeps);
    EXPECT_EQ(f.u32(12), uint32_t(abf::MaxSweeps));
    // Entries are 8 bytes, start then length, so the last entry sits at 8 × 4095.
    EXPECT_EQ(f.i32(synch.block * 512 + 8 * 4095), int32_t(big - 1));
    EXPECT_EQ(f.i32(synch.block * 512 + 4), 20);
}

TEST_F(AbfFailureTest, StringThatDoesNotFitIsNotPut) {
    ABF file;
    const int before = file.GetStringNumber();
    EXPECT_EQ(file.PutString(std::string(400, 'x').c_str()), before + 1);
    // The first string uses 44 header bytes plus 401 (400 characters and a terminator), 445 in
    // all. Another 101 bytes would reach 546, past 512, so 0 is returned and nothing is added.
    EXPECT_EQ(file.PutString(std::string(100, 'y').c_str()), 0);
    EXPECT_EQ(file.GetStringNumber(), before + 1);
    EXPECT_EQ(file.GetStringsTotLen(), 44 + 401);
    // 445 + 67 (66 characters and a terminator) fills the block to exactly 512.
    EXPECT_EQ(file.PutString(std::string(66, 'z').c_str()), before + 2);
    EXPECT_EQ(file.GetStringsTotLen(), 512);
}

// The disk fills up during the data: the end of the file gets only the sections that still fit
// where the file already reaches, and the header points nowhere past its end.
TEST_F(AbfFailureTest, FullDiskAtTheEndKeepsOnlySectionsThatFit) {
    struct Case {
        const char* what;
        bool episodic;
        int tags;
        bool tagsKept;
    };
    // The refused block leaves the file 1904 bytes past the data's end: room for the synch
    // array and a few tags, not for 70.
    const Case cases[] = {{"gap-free, 3 tags", false, 3, true}, {"episodic, 70 tags", true, 70, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = path(c.episodic ? "fullepisodic.abf" : "fullgapfree.abf");
        const bool childOk = abftest::runInChild([&name, &c] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{8 * 512 + 6000, 8 * 512 + 6000};
            setrlimit(RLIMIT_FSIZE, &limit);
            ABF file;
            if (file.Open(name, QIODevice::WriteOnly | QIODevice::Truncate) != ABF::Done
                || file.initSections(abftest::fixedSetup(1, 1, c.episodic)) != ABF::Done) {
                return false;
            }
            std::vector<int16_t> block(2048, 7);
            // The first block's result is not checked here; only the second write has to be
            // refused.
            file.WriteRawData(block.data(), 2, 2048);
            const bool refused = file.WriteRawData(block.data(), 2, 2048) == ABF::WriteFailed;
            for (int t = 0; t < c.tags; ++t) {
                file.addTag(t, QStringLiteral("tag"));
            }
            file.setSynchEntry(0, 0, 2048);
            // leftSectionsOut must be true exactly when the tags could not be kept.
            return refused && file.finalize(1) == ABF::Done && file.leftSectionsOut() != c.tagsKept;
        });
        EXPECT_TRUE(childOk);
        const FileBytes f(name);
        for (int section = 0; section < abf::SectionCount; ++section) {
            const FileBytes::Section s = f.section(section);
            // Every section's extent, start + bytes × entries, must lie inside the file that was
            // written.
            EXPECT_LE(f.start(section) + qint64(s.bytes) * s.entries, f.d.size()) << "section " << section;
        }
        EXPECT_EQ(f.section(abf::DataSection).entries, 2048);
        EXPECT_EQ(f.section(abf::TagSection).entries, c.tagsKept ? c.tags : 0);
        // The gap-free file reports no synch entries even though setSynchEntry was called for it.
        EXPECT_EQ(f.section(abf::SynchArraySection).entries, c.episodic ? 1 : 0);
    }
}

} // namespace
