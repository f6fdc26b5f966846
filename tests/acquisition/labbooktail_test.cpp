// A long labbook: the dock reads and shows only its end, and says that older notes are left out.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QMainWindow>

#include "labbookfixture.h"
#include "labbooktail.h"

namespace {

const QString LongLabbook = "labbook_2021_03_05.txt";

struct TailCase {
    const char* name;
    QByteArray file;
    int maxLines;
    qint64 maxBytes;
    QString newestFirst;
    bool olderNotShown;
};

void PrintTo(const TailCase& c, std::ostream* os) {
    *os << c.name;
}

class LabbookTailRead : public ::testing::TestWithParam<TailCase> {};

TEST_P(LabbookTailRead, LastLinesNewestFirst) {
    const TailCase& c = GetParam();
    QByteArray file = c.file;
    QBuffer buffer(&file);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    const LabbookTail::Tail tail = LabbookTail::read(buffer, c.maxLines, c.maxBytes);
    EXPECT_EQ(tail.newestFirst, c.newestFirst);
    EXPECT_EQ(tail.olderNotShown, c.olderNotShown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabbookTailRead,
    ::testing::Values(TailCase{"Empty", "", 10, 100, "", false}, TailCase{"OneLine", "a\n", 10, 100, "a\n", false},
                      TailCase{"OneEmptyLine", "\n", 10, 100, "\n", false},
                      TailCase{"AllInReach", "a\nbb\nccc\n", 10, 100, "ccc\nbb\na\n", false},
                      TailCase{"LastLineWithoutLineFeed", "a\nb", 10, 100, "b\na\n", false},
                      TailCase{"EmptyLinesKept", "a\n\nb\n", 10, 100, "b\n\na\n", false},
                      TailCase{"CrLfLines", "a\r\nb\r\n", 10, 100, "b\na\n", false},
                      TailCase{"ExactlyTheLineLimit", "a\nb\nc\n", 3, 100, "c\nb\na\n", false},
                      TailCase{"LineLimit", "a\nb\nc\nd\n", 2, 100, "d\nc\n", true},
                      // "line2\nline3\n" are the last 12 bytes; 13 reach into "line1", which is left out.
                      TailCase{"ByteLimitAtALineStart", "line1\nline2\nline3\n", 10, 12, "line3\nline2\n", true},
                      TailCase{"ByteLimitCutsALine", "line1\nline2\nline3\n", 10, 13, "line3\nline2\n", true},
                      TailCase{"ByteLimitInsideTheLastLine", "line1\nline2\n", 10, 3, "", true},
                      // A cut through a two-byte letter leaves out that line with its broken letter.
                      TailCase{"Utf8KeptWhole", QByteArray("\xC3\xA4\xC3\xA4\n\xCE\xA9\n"), 10, 6,
                               QString::fromUtf8("\xCE\xA9\n"), true}),
    [](const ::testing::TestParamInfo<TailCase>& info) { return std::string(info.param.name); });

// A labbook of many times what the dock shows, as the newest one of the folder.
TEST_F(LabbookTest, AHugeLabbookShowsItsEndAndSaysOlderNotesAreLeftOut) {
    const int lines = 80000; // about 5 MB
    QByteArray text;
    text.reserve(lines * 70);
    for (int i = 0; i < lines; ++i) {
        text += QByteArray("10:00:00 Recording /home/ana/Morvane/Recordings/cell_") + QByteArray::number(i) + ".abf\n";
    }
    ASSERT_GT(text.size(), 2 * LabbookTail::ShownBytes);
    write(LongLabbook, text, now);
    QMainWindow window;
    auto labbook = makeLabbook();
    window.addDockWidget(Qt::LeftDockWidgetArea, labbook.get());
    window.show();

    const QStringList shown = logOf(*labbook)->toPlainText().split('\n');
    ASSERT_GT(shown.size(), 2);
    EXPECT_EQ(shown.first(), "10:00:00 Recording /home/ana/Morvane/Recordings/cell_79999.abf");
    EXPECT_EQ(shown.at(1), "10:00:00 Recording /home/ana/Morvane/Recordings/cell_79998.abf");
    EXPECT_EQ(shown.last(), "Older notes are not shown here; the labbook file keeps them all.");
    // Whole lines only, each one of the file's, in order down to the notice.
    const int oldest = lines - (shown.size() - 1);
    EXPECT_GT(oldest, 0);
    EXPECT_EQ(shown.at(shown.size() - 2),
              QString("10:00:00 Recording /home/ana/Morvane/Recordings/cell_%1.abf").arg(oldest));
    EXPECT_LE(shown.size() - 1, LabbookTail::ShownLines);

    // The file is continued, not rewritten.
    labbook->onNewNote("next");
    EXPECT_EQ(contents(LongLabbook), text + "10:11:12 next\n");
    EXPECT_EQ(logOf(*labbook)->toPlainText().section('\n', 0, 0), "10:11:12 next");
}

TEST_F(LabbookTest, ALabbookInReachShowsNoNotice) {
    write(LongLabbook, "10:00:00 one\n10:00:01 two\n", now);
    auto labbook = makeLabbook();
    EXPECT_EQ(logOf(*labbook)->toPlainText(), "10:00:01 two\n10:00:00 one\n");
}

} // namespace
