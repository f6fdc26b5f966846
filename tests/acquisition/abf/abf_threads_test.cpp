// Tags come from the interface thread while the recorder thread writes, refreshes and ends
// the file: whatever count the end sees, the tags it writes are whole.
#include "abftestsupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

using abftest::FileBytes;

TEST(AbfThreadsTest, TagsAddedWhileTheFileIsWrittenAndEndedAreWrittenWhole) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("threads.abf"));
    ABF file;
    ASSERT_EQ(file.Open(name, QIODevice::WriteOnly | QIODevice::Truncate), ABF::Done);
    ASSERT_EQ(file.initSections(abftest::fixedSetup(1, 1, false)), ABF::Done);

    constexpr int Tags = 3000;
    std::thread tagger([&file] {
        for (int t = 0; t < Tags; ++t) {
            file.addTag(t, QStringLiteral("tag %1").arg(t));
        }
    });
    for (int block = 0; block < 50; ++block) {
        ASSERT_TRUE(abftest::writeFrames(file, block * 2048, 2048, 2));
        if (block % 10 == 9) {
            ASSERT_EQ(file.refreshHeaders(), ABF::Done);
        }
    }
    ASSERT_EQ(file.finalize(0), ABF::Done);
    tagger.join();
    EXPECT_EQ(file.tagCount(), Tags);

    const FileBytes f(name);
    const FileBytes::Section tags = f.section(abf::TagSection);
    ASSERT_LE(tags.entries, Tags);
    for (int t = 0; t < tags.entries; ++t) {
        const qint64 entry = f.start(abf::TagSection) + 64 * t;
        ASSERT_EQ(f.i32(entry), t);
        ASSERT_EQ(f.text(entry + 4), QStringLiteral("tag %1").arg(t).toUtf8());
    }
}
