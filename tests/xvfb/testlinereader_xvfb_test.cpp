// The end test's child program reads the test's lines from its standard input: a read that
// brings nothing yet (a signal cut it short, or nothing written yet on a descriptor that does not
// wait) is no end, so a "close" written later is still read; only the end of the file ends it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "programend/testlinereader.h"

namespace {

TEST(TestLineReader, ANothingYetReadIsNoEndAndLaterLinesStillCome) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
    programend::TestLineReader reader;
    EXPECT_TRUE(reader.readFrom(ends[0])) << "nothing written yet was taken for the test's end";
    ASSERT_EQ(::write(ends[1], "go\nclo", 6), 6);
    EXPECT_TRUE(reader.readFrom(ends[0]));
    EXPECT_EQ(reader.lines, QStringList({"go"}));
    EXPECT_TRUE(reader.readFrom(ends[0]));
    ASSERT_EQ(::write(ends[1], "se\n", 3), 3);
    EXPECT_TRUE(reader.readFrom(ends[0]));
    EXPECT_EQ(reader.lines, QStringList({"go", "close"}));
    ::close(ends[1]);
    EXPECT_FALSE(reader.readFrom(ends[0])) << "the end of the file is the test's end";
    ::close(ends[0]);
}

} // namespace
