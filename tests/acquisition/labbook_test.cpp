#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMainWindow>

#include "labbookfixture.h"
#include "tmpfsmount.h"

namespace {

const QString Today = "labbook_2021_03_05.txt";

TEST_F(LabbookTest, FirstStartCreatesTheDatedLabbookAndShowsItsPath) {
    QMainWindow window;
    auto labbook = makeLabbook();
    window.addDockWidget(Qt::LeftDockWidgetArea, labbook.get());
    window.show();

    EXPECT_EQ(labbookNames(), QStringList{Today});
    EXPECT_EQ(contents(Today), QByteArray());
    QPushButton* fileButton = buttonOf(*labbook, false);
    EXPECT_EQ(fileButton->text(), folder + Today);
    EXPECT_EQ(fileButton->toolTip(), folder + Today);
    EXPECT_EQ(labbook->windowTitle(), "Labbook");
    EXPECT_EQ(noteLineOf(*labbook)->placeholderText(), "Add notes to labbook");
    EXPECT_TRUE(logOf(*labbook)->isReadOnly());
    EXPECT_TRUE(labbook->isVisible());
}

struct NoteCase {
    const char* name;
    QString note;
    QByteArray line; // as written after the time
};

void PrintTo(const NoteCase& c, std::ostream* os) {
    *os << c.name;
}

class LabbookNotes : public LabbookTest, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(LabbookNotes, EachNoteIsOneTimedUtf8Line) {
    auto labbook = makeLabbook();
    labbook->onNewNote(GetParam().note);
    const QByteArray expected = "10:11:12 " + GetParam().line + "\n";
    EXPECT_EQ(contents(Today), expected);
    EXPECT_EQ(logOf(*labbook)->toPlainText(), QString::fromUtf8(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabbookNotes,
    ::testing::Values(
        NoteCase{"RecorderFileName", "/home/ana/Morvane/Recordings/cell_2021_03_05_004.abf",
                 "/home/ana/Morvane/Recordings/cell_2021_03_05_004.abf"},
        NoteCase{"NonAscii", QString::fromUtf8(u8"Δ −70 mV, Zelle ä, 細胞"), u8"Δ −70 mV, Zelle ä, 細胞"},
        NoteCase{"LineBreaksBecomeBlanks", "Rs: 5 MOhm\nCm: 20 pF\r\nTau: 100 us\rend", "Rs: 5 MOhm Cm: 20 pF Tau: 100 us end"},
        NoteCase{"TwoBreaksTwoBlanks", "a\n\nb\n", "a  b "},
        NoteCase{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<NoteCase>& info) { return std::string(info.param.name); });

TEST_F(LabbookTest, FileIsCompleteAfterEveryNoteAndARestartContinuesIt) {
    auto labbook = makeLabbook();
    labbook->onNewNote("one");
    EXPECT_EQ(contents(Today), "10:11:12 one\n");
    now = now.addSecs(60);
    labbook->onNewNote("two\nlines");
    EXPECT_EQ(contents(Today), "10:11:12 one\n10:12:12 two lines\n");
    labbook.reset();

    now = QDateTime(QDate(2021, 3, 6), QTime(9, 0, 0)); // the next day continues it too
    labbook = makeLabbook();
    EXPECT_EQ(logOf(*labbook)->toPlainText(), "10:12:12 two lines\n10:11:12 one\n");
    EXPECT_EQ(buttonOf(*labbook, false)->text(), folder + Today);
    labbook->onNewNote(QString::fromUtf8(u8"three ü"));
    EXPECT_EQ(contents(Today), QByteArray("10:11:12 one\n10:12:12 two lines\n") + u8"09:00:00 three ü\n");
    EXPECT_EQ(logOf(*labbook)->toPlainText(),
              QString::fromUtf8(u8"09:00:00 three ü\n10:12:12 two lines\n10:11:12 one\n"));
    EXPECT_EQ(labbookNames(), QStringList{Today});
}

TEST_F(LabbookTest, LoadingFillsTheLogInOneEdit) {
    QByteArray text;
    QString newestFirst;
    for (int i = 0; i < 50; ++i) {
        const QString line = QString("10:00:%1 note %2\n").arg(i, 2, 10, QChar('0')).arg(i);
        text += line.toUtf8();
        newestFirst.prepend(line);
    }
    write(Today, text, now);
    auto labbook = makeLabbook();
    QTextEdit* log = logOf(*labbook);
    EXPECT_EQ(log->toPlainText(), newestFirst);
    // Line by line would take one revision of the document per line.
    EXPECT_LT(log->document()->revision(), 5);
}

TEST_F(LabbookTest, NewLabbookOnTheSameDayCountsUp) {
    auto labbook = makeLabbook();
    labbook->onNewNote("in the first");
    QPushButton* newLabbook = buttonOf(*labbook, true);

    newLabbook->click();
    EXPECT_EQ(labbookNames(), (QStringList{Today, "labbook_2021_03_05_000.txt"}));
    EXPECT_EQ(buttonOf(*labbook, false)->text(), folder + "labbook_2021_03_05_000");
    EXPECT_EQ(buttonOf(*labbook, false)->toolTip(), folder + "labbook_2021_03_05_000");
    EXPECT_TRUE(logOf(*labbook)->toPlainText().isEmpty());
    labbook->onNewNote("in the second");
    EXPECT_EQ(contents("labbook_2021_03_05_000.txt"), "10:11:12 in the second\n");
    EXPECT_EQ(contents(Today), "10:11:12 in the first\n");

    newLabbook->click();
    EXPECT_EQ(labbookNames(), (QStringList{Today, "labbook_2021_03_05_000.txt", "labbook_2021_03_05_001.txt"}));
    EXPECT_EQ(buttonOf(*labbook, false)->text(), folder + "labbook_2021_03_05_001");
    EXPECT_EQ(contents("labbook_2021_03_05_000.txt"), "10:11:12 in the second\n");
}

TEST_F(LabbookTest, ReturnOrEnterInTheNoteLineAddsTheTypedNote) {
    auto labbook = makeLabbook();
    QLineEdit* noteLine = noteLineOf(*labbook);
    const auto press = [noteLine](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(noteLine, &event);
    };
    noteLine->setText(QString::fromUtf8(u8"seal 2 GΩ"));
    press(Qt::Key_Return);
    EXPECT_TRUE(noteLine->text().isEmpty());
    press(Qt::Key_Enter); // an empty line still notes the time
    noteLine->setText("not yet");
    press(Qt::Key_A);
    EXPECT_EQ(contents(Today), QByteArray(u8"10:11:12 seal 2 GΩ\n") + "10:11:12 \n");
    EXPECT_EQ(noteLine->text(), "not yet");
}

TEST_F(LabbookTest, ContinuesTheLabbookModifiedLast) {
    EXPECT_TRUE(LabbookFiles::latest(folder).isEmpty());
    const QDateTime base(QDate(2021, 1, 1), QTime(12, 0));
    write("labbook_2021_01_01.txt", "10:00:00 newest\n", base.addDays(150));
    write("labbook_2021_05_05_000.txt", "10:00:00 older\n", base.addDays(120));
    write("labbook_zz.txt", "10:00:00 oldest\n", base);
    write("notes.txt", "not a labbook\n", base.addDays(400));
    write("labbook_2021_07_07.csv", "not a labbook\n", base.addDays(400));
    ASSERT_TRUE(QDir(folder).mkdir("labbook_folder.txt")); // modified now, but not a file

    EXPECT_EQ(LabbookFiles::latest(folder), folder + "labbook_2021_01_01.txt");
    auto labbook = makeLabbook();
    EXPECT_EQ(logOf(*labbook)->toPlainText(), "10:00:00 newest\n");
    EXPECT_EQ(buttonOf(*labbook, false)->text(), folder + "labbook_2021_01_01.txt");
    labbook->onNewNote("more");
    EXPECT_EQ(contents("labbook_2021_01_01.txt"), "10:00:00 newest\n10:11:12 more\n");
}

TEST_F(LabbookTest, FirstFreeNameSkipsTakenNames) {
    const QDate day(2021, 3, 5);
    EXPECT_EQ(LabbookFiles::firstFree(folder, day), folder + "labbook_2021_03_05");
    write(Today, "", now);
    ASSERT_TRUE(QDir(folder).mkdir("labbook_2021_03_05_000.txt"));
    EXPECT_EQ(LabbookFiles::firstFree(folder, day), folder + "labbook_2021_03_05_001");
}

TEST_F(LabbookTest, OpenErrorWarnsHidesTheDockAndDropsLaterNotes) {
    ASSERT_TRUE(QDir(folder).mkdir(Today)); // a folder where the first file should go
    QMainWindow window;
    std::unique_ptr<Labbook> labbook;
    {
        BoxAnswerer answerer;
        labbook = makeLabbook();
        EXPECT_EQ(answerer.boxes, QStringList{"Warning: Couldn't open the labbook file: " + folder + Today});
    }
    window.addDockWidget(Qt::LeftDockWidgetArea, labbook.get());
    window.show();
    EXPECT_FALSE(labbook->isVisible());
    labbook->onNewNote("dropped");
    EXPECT_TRUE(logOf(*labbook)->toPlainText().isEmpty());
    EXPECT_EQ(labbookNames(), QStringList{Today});
}

TEST_F(LabbookTest, NewLabbookThatCannotBeCreatedWarnsAndDropsLaterNotes) {
    QMainWindow window;
    auto labbook = makeLabbook();
    window.addDockWidget(Qt::LeftDockWidgetArea, labbook.get());
    window.show();
    ASSERT_TRUE(labbook->isVisible());
    ASSERT_TRUE(QDir(folder).removeRecursively());
    {
        BoxAnswerer answerer;
        buttonOf(*labbook, true)->click();
        EXPECT_EQ(answerer.boxes, QStringList{"Warning: Couldn't open the labbook file: " + folder + Today});
    }
    EXPECT_FALSE(labbook->isVisible());
    labbook->onNewNote("dropped");
    EXPECT_TRUE(logOf(*labbook)->toPlainText().isEmpty());
    EXPECT_FALSE(QDir(folder).exists());
}

TEST_F(LabbookTest, WriteFailureIsReportedAndTheNoteKeptInTheLog) {
    ASSERT_TRUE(QFile::link("/dev/full", folder + Today)); // every write: no space left
    EXPECT_TRUE(LabbookFiles::latest(folder).isEmpty());   // not a labbook to read
    auto labbook = makeLabbook();
    BoxAnswerer answerer;
    labbook->onNewNote("first");
    labbook->onNewNote("second");
    EXPECT_EQ(answerer.boxes, QStringList{"Warning: Couldn't write to the labbook file: " + folder + Today});
    EXPECT_EQ(logOf(*labbook)->toPlainText(), "10:11:12 second\n10:11:12 first\n");
}

// The labbooks folder removed while the program runs: the next note makes it again, with a
// labbook of the day that holds the note, and says so once.
TEST_F(LabbookTest, RemovedFolderIsMadeAgainAtTheNextNote) {
    auto labbook = makeLabbook();
    labbook->onNewNote("first");
    ASSERT_TRUE(QDir(folder).removeRecursively());
    BoxAnswerer answerer;
    now = now.addSecs(1);
    labbook->onNewNote("second");
    labbook->onNewNote("third");
    EXPECT_EQ(answerer.boxes, QStringList{"Warning: The labbooks folder\n" + folder + "\nwas removed while the program "
                                          "ran. It was made again, and the notes go on in a new labbook:\n"
                                          + folder + Today});
    EXPECT_EQ(labbookNames(), QStringList{Today});
    EXPECT_EQ(contents(Today), QByteArray("10:11:13 second\n10:11:13 third\n"));
    EXPECT_EQ(buttonOf(*labbook, false)->toolTip(), folder + Today);
    EXPECT_EQ(logOf(*labbook)->toPlainText(), "10:11:13 third\n10:11:13 second\n10:11:12 first\n");
}

// Only the labbook removed, its folder kept: the box names the file, and the notes go on in a
// labbook of the day.
TEST_F(LabbookTest, RemovedFileIsNamedAndTheNotesGoOnInANewLabbook) {
    auto labbook = makeLabbook();
    labbook->onNewNote("first");
    ASSERT_TRUE(QFile::remove(folder + Today));
    BoxAnswerer answerer;
    labbook->onNewNote("second");
    const QString text = "The labbook file\n" + folder + Today +
                         "\nwas removed while the program ran. The notes go on in a new labbook:\n" + folder + Today;
    EXPECT_EQ(answerer.boxes, QStringList{"Warning: " + text});
    EXPECT_EQ(contents(Today), QByteArray("10:11:12 second\n"));
}

// The folder removed on a full disk: one box with the reason, no empty labbook left behind,
// the notes kept in the log; once there is room, the next note writes them all.
TEST_F(LabbookTest, RemovedFolderOnAFullDiskLeavesNoEmptyLabbook) {
    const QString disk = home.filePath("Morvane");
    TmpfsMount mounted;
    const QString why = mounted.mount(disk, "size=64k");
    if (!why.isEmpty()) {
        GTEST_SKIP() << why.toStdString();
    }
    ASSERT_TRUE(QDir().mkpath(folder));
    auto labbook = makeLabbook(); // empty: closing it frees no room
    ASSERT_NO_FATAL_FAILURE(mounted.fill(0));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    {
        BoxAnswerer answerer;
        labbook->onNewNote("second");
        labbook->onNewNote("third");
        EXPECT_EQ(answerer.boxes, QStringList{"Warning: The labbooks folder\n" + folder + "\nwas removed while the "
                                              "program ran, and no labbook could be made there again:\nNo space left "
                                              "on device.\n\nThe notes stay in this dock; each new note tries again."});
    }
    EXPECT_TRUE(labbookNames().isEmpty()) << labbookNames().join(' ').toStdString();
    EXPECT_EQ(logOf(*labbook)->toPlainText(), "10:11:12 third\n10:11:12 second\n");

    ASSERT_TRUE(QFile::remove(disk + "/filler"));
    BoxAnswerer answerer;
    labbook->onNewNote("fourth");
    EXPECT_EQ(answerer.boxes.size(), 1);
    EXPECT_EQ(contents(Today), QByteArray("10:11:12 second\n10:11:12 third\n10:11:12 fourth\n"));
    labbook.reset();
}

} // namespace
