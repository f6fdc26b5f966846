// A file a test did not find, or a read beyond a file's end, fails that test only: the reads
// give zeros instead of touching memory past the bytes read.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "abftestsupport.h"

namespace {

using abftest::FileBytes;

// The failures `reads` reports, kept from the test's own result.
std::vector<std::string> failuresOf(const std::function<void()>& reads) {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        reads();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i) {
        messages.push_back(results.GetTestPartResult(i).message());
    }
    return messages;
}

TEST(FileBytes, AMissingFileFailsAndReadsAsZeros) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("never.abf"));
    const std::vector<std::string> failures = failuresOf([&missing] {
        const FileBytes bytes(missing);
        EXPECT_FALSE(bytes.found());
        EXPECT_EQ(bytes.i16(qint64(1) << 30), 0);
        EXPECT_EQ(bytes.text(qint64(1) << 30), QByteArray());
    });
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_THAT(failures[0], ::testing::HasSubstr("cannot read"));
    EXPECT_THAT(failures[1], ::testing::HasSubstr("beyond the file's 0 bytes"));
}

TEST(FileBytes, ReadsEndAtTheFilesEnd) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("short.abf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("ABF2\x01\x02", 6);
    file.close();
    const FileBytes bytes(file.fileName());
    ASSERT_TRUE(bytes.found());
    EXPECT_EQ(bytes.u16(4), 0x0201u);
    EXPECT_EQ(bytes.text(0), QByteArray("ABF2\x01\x02"));
    const std::vector<std::string> failures = failuresOf([&bytes] {
        EXPECT_EQ(bytes.u16(5), 0u);
        EXPECT_EQ(bytes.u32(-2), 0u);
    });
    EXPECT_EQ(failures.size(), 2u);
}

} // namespace
