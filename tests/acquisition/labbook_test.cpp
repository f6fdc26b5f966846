/*
 * Tests of the labbook dock against the fixture's folder and clock, which the expected lines show
 * at 10:11:12 on 2021-03-05. Each note becomes one line of "hh:mm:ss text" with line breaks turned
 * into blanks, appended to the file and shown in the log newest first. Files written before
 * makeLabbook decide which labbook the dock continues, since it picks the one modified last whose
 * name fits the labbook pattern. Failing opens and writes, removed files or folders and a full
 * disk are checked through the boxes that BoxAnswerer records. The last group has the dock's
 * notes, LabbookAppend::note and Labbook::noteAnywhere all append, in call order, to the one
 * labbook of the run.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMainWindow>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>

#include "labbookappend.h"
#include "labbookfixture.h"
#include "tmpfsmount.h"

namespace {

// The name a fresh labbook takes on the fixture's day; most tests compare this file's bytes.
const QString Today = "labbook_2021_03_05.txt";

TEST_F(LabbookTest, FirstStartCreatesTheDatedLabbookAndShowsItsPath) {
    QMainWindow window;
    auto labbook = makeLabbook();
    window.addDockWidget(Qt::LeftDockWidgetArea, labbook.get());
    window.show();

    EXPECT_EQ(labbookNames(), QStringList{Today});
    EXPECT_EQ(contents(Today), QByteArray());
    // buttonOf with false gives the file button, whose text and tooltip carry the whole path; with
    // true it gives the button that starts a new labbook.
    QPushButton* fileButton = buttonOf(*labbook, false);
    EXPECT_EQ(fileButton->text(), folder + Today);
    EXPECT_EQ(fileButton->toolTip(), folder + Today);
    EXPECT_EQ(labbook->windowTitle(), "Labbook");
    EXPECT_EQ(noteLineOf(*labbook)->placeholderText(), "Add notes to labbook");
    EXPECT_TRUE(logOf(*labbook)->isReadOnly());
    EXPECT_TRUE(labbook->isVisible());
}

// A note as typed and the text expected after "10:11:12 ", so that a single expected string covers
// both the file and the log.
struct NoteCase {
    const char* name;
    QString note;
    QByteArray line; // as written after the time
};

void PrintTo(const NoteCase& c, std::ostream* os) {
    *os << c.name;
}

class LabbookNotes : public LabbookTest, public ::testing::WithParamInterface<NoteCase> {};

// The same line must be in the file as UTF-8 bytes and in the log as text; for one note the log is
// exactly that line.
TEST_P(LabbookNotes, EachNoteIsOneTimedUtf8Line) {
    auto labbook = makeLabbook();
    labbook->onNewNote(GetParam().note);
    const QByteArray expected = "10:11:12 " + GetParam().line + "\n";
    EXPECT_EQ(contents(Today), expected);
    EXPECT_EQ(logOf(*labbook)->toPlainText(), QString::fromUtf8(expected));
}

// Each break becomes one blank, and "\r\n" counts as one break: "20 pF\r\nTau" gives "20 pF Tau".
// Breaks are never merged or trimmed, so "a\n\nb\n" gives "a  b ". An empty note still writes the
// time and a blank.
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

// The file must hold every note as soon as onNewNote returns. A restart on a later day continues
// the file modified last and makes no new dated file.
TEST_F(LabbookTest, FileIsCompleteAfterEveryNoteAndARestartContinuesIt) {
    auto labbook = makeLabbook();
    labbook->onNewNote("one");
    EXPECT_EQ(contents(Today), "10:11:12 one\n");
    // Moving the clock 60 s gives the second note the time 10:12:12.
    now = now.addSecs(60);
    labbook->onNewNote("two\nlines");
    EXPECT_EQ(contents(Today), "10:11:12 one\n10:12:12 two lines\n");
    labbook.reset();

    // The next day would name a file labbook_2021_03_06; labbookNames staying at Today shows that
    // none is made.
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
        // arg(i, 2, 10, '0') pads the seconds, so note 7 reads "10:00:07 note 7".
        const QString line = QString("10:00:%1 note %2\n").arg(i, 2, 10, QChar('0')).arg(i);
        text += line.toUtf8();
        // Prepending gives the newest-first order the log must show after loading.
        newestFirst.prepend(line);
    }
    write(Today, text, now);
    auto labbook = makeLabbook();
    QTextEdit* log = logOf(*labbook);
    EXPECT_EQ(log->toPlainText(), newestFirst);
    // Line by line would take one revision of the document per line.
    EXPECT_LT(log->document()->revision(), 5);
}

// A second labbook on the same day takes a three-digit counter from 000. The button shows the name
// without ".txt", while the file on disk has it.
TEST_F(LabbookTest, NewLabbookOnTheSameDayCountsUp) {
    auto labbook = makeLabbook();
    labbook->onNewNote("in the first");
    QPushButton* newLabbook = buttonOf(*labbook, true);

    newLabbook->click();
    EXPECT_EQ(labbookNames(), (QStringList{Today, "labbook_2021_03_05_000.txt"}));
    // Once the new labbook exists, notes go only to it and the earlier file keeps its one line.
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

// Return and Enter both add the typed text and clear the line; any other key leaves the text in
// place.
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
    // An empty line still writes a line, the time followed by a blank.
    press(Qt::Key_Enter); // an empty line still notes the time
    noteLine->setText("not yet");
    press(Qt::Key_A);
    EXPECT_EQ(contents(Today), QByteArray(u8"10:11:12 seal 2 GΩ\n") + "10:11:12 \n");
    EXPECT_EQ(noteLine->text(), "not yet");
}

// latest picks by modification time, not by the date in the name. Only regular files named
// labbook_….txt count, so notes.txt, the .csv and the folder are passed over although they are
// newer. An empty folder gives an empty path.
TEST_F(LabbookTest, ContinuesTheLabbookModifiedLast) {
    EXPECT_TRUE(LabbookFiles::latest(folder).isEmpty());
    const QDateTime base(QDate(2021, 1, 1), QTime(12, 0));
    // The modification times are 150, 120 and 0 days after base, so labbook_2021_01_01.txt wins
    // although labbook_2021_05_05_000 carries the later date.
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

// firstFree returns a name without ".txt". It skips any name already taken by a file or a folder:
// Today is a file and _000.txt a folder, so the first free name is _001.
TEST_F(LabbookTest, FirstFreeNameSkipsTakenNames) {
    const QDate day(2021, 3, 5);
    EXPECT_EQ(LabbookFiles::firstFree(folder, day), folder + "labbook_2021_03_05");
    write(Today, "", now);
    ASSERT_TRUE(QDir(folder).mkdir("labbook_2021_03_05_000.txt"));
    EXPECT_EQ(LabbookFiles::firstFree(folder, day), folder + "labbook_2021_03_05_001");
}

// The name of the first labbook is taken by something that is no labbook: nothing is written
// into it.
struct TakenNameCase {
    const char* name;
    std::function<bool(const QString& path)> take;
};

void PrintTo(const TakenNameCase& c, std::ostream* os) {
    *os << c.name;
}

class TakenFirstName : public LabbookTest, public ::testing::WithParamInterface<TakenNameCase> {};

// A folder cannot be opened as a file, and a link to /dev/full fails on every write. latest
// ignores both, so the dock tries Today's name, shows one box and hides itself. Notes added later
// are dropped without another box.
TEST_P(TakenFirstName, OpenErrorWarnsHidesTheDockAndDropsLaterNotes) {
    ASSERT_TRUE(GetParam().take(folder + Today));
    EXPECT_TRUE(LabbookFiles::latest(folder).isEmpty()); // not a labbook to read
    QMainWindow window;
    BoxAnswerer answerer;
    auto labbook = makeLabbook();
    const QStringList openError{"Warning: Couldn't open the labbook file: " + folder + Today};
    EXPECT_EQ(answerer.boxes, openError);
    window.addDockWidget(Qt::LeftDockWidgetArea, labbook.get());
    window.show();
    EXPECT_FALSE(labbook->isVisible());
    labbook->onNewNote("dropped");
    EXPECT_TRUE(logOf(*labbook)->toPlainText().isEmpty());
    EXPECT_EQ(answerer.boxes, openError);
    EXPECT_EQ(labbookNames(), QStringList{Today});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TakenFirstName,
    ::testing::Values(TakenNameCase{"Folder", [](const QString& path) { return QDir().mkdir(path); }},
                      // Every write would fail: no space left.
                      TakenNameCase{"LinkToADevice",
                                    [](const QString& path) { return QFile::link("/dev/full", path); }}),
    [](const ::testing::TestParamInfo<TakenNameCase>& info) { return std::string(info.param.name); });

// Once the folder has been removed, a click on the new-labbook button shows one box naming Today's
// path. It hides the dock, and the note added after it makes no folder.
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

// Files of this process may grow to the size given, no further, while it lives: a write beyond
// fails (EFBIG) instead of ending the process.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored first, so a write past the soft limit returns EFBIG instead of ending the
    // process. The old limit and signal action are kept for lift.
    explicit FileSizeLimit(rlim_t bytes) {
        previousAction = std::signal(SIGXFSZ, SIG_IGN);
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0) << std::strerror(errno);
    }
    ~FileSizeLimit() { lift(); }
    // The limited flag makes lift run only once, so calling it by hand and then through the
    // destructor restores the limit a single time.
    void lift() {
        if (limited) {
            limited = false;
            EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &previous), 0);
            std::signal(SIGXFSZ, previousAction);
        }
    }

private:
    rlimit previous{};
    void (*previousAction)(int) = SIG_DFL;
    bool limited = true;
};

// The limit equals the 17 bytes of "09:00:00 earlier\n", so any append fails. Both notes reach the
// log but give only one box. The next note that can be written also writes the two held ones
// before itself, in order.
TEST_F(LabbookTest, WriteFailureIsReportedAndTheNotesWrittenOnceTheFileTakesThem) {
    const QByteArray earlier = "09:00:00 earlier\n";
    write(Today, earlier, now);
    auto labbook = makeLabbook();
    {
        FileSizeLimit full(rlim_t(earlier.size()));
        BoxAnswerer answerer;
        labbook->onNewNote("first");
        labbook->onNewNote("second");
        EXPECT_EQ(answerer.boxes, QStringList{"Warning: Couldn't write to the labbook file: " + folder + Today});
        EXPECT_EQ(logOf(*labbook)->toPlainText(), "10:11:12 second\n10:11:12 first\n09:00:00 earlier\n");
        full.lift();
        // After the limit is lifted the file still holds only the earlier line, so the held notes
        // are written at the next note and not when the limit goes.
        EXPECT_EQ(contents(Today), earlier);
    }
    labbook->onNewNote("third");
    EXPECT_EQ(contents(Today), earlier + "10:11:12 first\n10:11:12 second\n10:11:12 third\n");
}

// The labbooks folder removed while the program runs: the next note makes it again, with a
// labbook of the day that holds the note, and says so once.
TEST_F(LabbookTest, RemovedFolderIsMadeAgainAtTheNextNote) {
    // After the folder is removed, the next note makes the folder and Today's file again and
    // writes itself there. Two notes give one box. The log keeps "first", which the new file does
    // not hold.
    auto labbook = makeLabbook();
    labbook->onNewNote("first");
    ASSERT_TRUE(QDir(folder).removeRecursively());
    BoxAnswerer answerer;
    // One second later the notes written into the new file are timed 10:11:13.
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
    // When only the file is removed, the box gives the old and new paths; here both are Today's
    // name, since the new labbook takes the day's first name again.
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
    // A 64 KiB tmpfs on the parent of the labbooks folder makes the disk full for real. When it
    // cannot be mounted, the test is skipped with the reason given.
    const QString disk = home.filePath("Morvane");
    TmpfsMount mounted;
    const QString why = mounted.mount(disk, "size=64k");
    if (!why.isEmpty()) {
        GTEST_SKIP() << why.toStdString();
    }
    ASSERT_TRUE(QDir().mkpath(folder));
    // The labbook is made before the disk is filled, and it is still empty, so closing it frees no
    // room.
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
    // When there is no room, no empty labbook file may be left. The notes stay only in the log,
    // newest first.
    EXPECT_TRUE(labbookNames().isEmpty()) << labbookNames().join(' ').toStdString();
    EXPECT_EQ(logOf(*labbook)->toPlainText(), "10:11:12 third\n10:11:12 second\n");

    // Deleting the filler makes room again; the next note then writes both held notes and itself
    // into a new Today file.
    ASSERT_TRUE(QFile::remove(disk + "/filler"));
    BoxAnswerer answerer;
    labbook->onNewNote("fourth");
    // That note still gives a box; its text is not checked here.
    EXPECT_EQ(answerer.boxes.size(), 1);
    EXPECT_EQ(contents(Today), QByteArray("10:11:12 second\n10:11:12 third\n10:11:12 fourth\n"));
    // The labbook is closed here, while the mount is still in place.
    labbook.reset();
}

// --- one writer: every line of the run's labbook whole and in order, whoever writes it ---

// The ending's line, as the program writes it when a signal ends it.
const QString EndingNote = "The program ends on SIGTERM, as when its window is closed; boxes that would wait are "
                           "written here and in the labbook";

// How the dock's labbook came about: made at first use, made by the new-labbook button, or
// continued from a file already there.
enum class Made_t { FirstUse, NewLabbook, Existing };

// A labbook saved beside the run's later: not the run's.
const QString SavedLater = "labbook_2021_03_04_copy.txt";
// SavedLater is given a modification time an hour ahead, so latest would choose it; it must still
// get none of the run's lines.
const QByteArray SavedLaterHolds = "17:00:00 yesterday, edited\n";

// before holds what c.file has ahead of the ending's lines. earlier names another labbook of the
// run, with the content it must keep.
struct OneWriterCase {
    const char* name;
    Made_t made;
    QString file;      // the labbook the dock shows
    QByteArray before; // what it holds before the lines of the program's end
    QString earlier;   // another labbook of the run, empty for none
    QByteArray earlierHolds;
};

void PrintTo(const OneWriterCase& c, std::ostream* os) {
    *os << c.name;
}

class OneWriter : public LabbookTest, public ::testing::WithParamInterface<OneWriterCase> {};

// The dock's notes, the ending's line, a held recording's line and a box's text, one after the
// other as while the program ends.
TEST_P(OneWriter, EveryLineStaysWholeInOrderInTheDocksLabbook) {
    const OneWriterCase c = GetParam();
    if (c.made == Made_t::Existing) {
        write(c.file, "17:00:00 yesterday\n", now.addDays(-1));
    }
    auto labbook = makeLabbook();
    labbook->onNewNote("cell 1");
    if (c.made == Made_t::NewLabbook) {
        buttonOf(*labbook, true)->click();
    }
    const QString shown = buttonOf(*labbook, false)->toolTip();
    // A new labbook's tooltip has no ".txt", so it is added before comparing with the file name of
    // the case.
    ASSERT_EQ(shown.endsWith(".txt") ? shown : shown + ".txt", folder + c.file);
    if (c.made == Made_t::Existing) {
        // Saved beside it later, by an editor.
        write(SavedLater, SavedLaterHolds, QDateTime::currentDateTime().addSecs(3600));
    }

    labbook->onNewNote("/home/ana/Morvane/Recordings/cell_2021_03_05_000.abf");
    // LabbookAppend::note returns an empty string when the line was written. Given now+1 s, it
    // writes 10:11:13 between the dock's notes.
    EXPECT_EQ(LabbookAppend::note(EndingNote, now.addSecs(1)), QString());
    // From here on the clock reads 10:11:14. The noteAnywhere line also shows 10:11:14, so it
    // takes its time from the same clock.
    now = now.addSecs(2);
    labbook->onNewNote("/home/ana/Morvane/Recordings/cell_2021_03_05_000.abf cut short");
    Labbook::noteAnywhere("The recording /home/ana/x.abf that no folder could hold is now written into /tmp/x.abf");
    EXPECT_EQ(LabbookAppend::note("Not shown, the program ending on SIGTERM: \"Warning\": no room", now), QString());
    labbook->onNewNote("last");

    // All six lines must land whole, in call order, after what c.file held before, whichever of
    // the three writers wrote them.
    EXPECT_EQ(contents(c.file).toStdString(),
              (c.before + "10:11:12 /home/ana/Morvane/Recordings/cell_2021_03_05_000.abf\n10:11:13 " +
               EndingNote.toUtf8() +
               "\n10:11:14 /home/ana/Morvane/Recordings/cell_2021_03_05_000.abf cut short\n"
               "10:11:14 The recording /home/ana/x.abf that no folder could hold is now written into /tmp/x.abf\n"
               "10:11:14 Not shown, the program ending on SIGTERM: \"Warning\": no room\n"
               "10:11:14 last\n")
                  .toStdString());
    // The folder must hold only the expected files, with the earlier labbook and SavedLater
    // unchanged, so no writer started a labbook of its own.
    QStringList names{c.file};
    if (!c.earlier.isEmpty()) {
        names << c.earlier;
        EXPECT_EQ(contents(c.earlier), c.earlierHolds);
    }
    if (c.made == Made_t::Existing) {
        names << SavedLater;
        EXPECT_EQ(contents(SavedLater), SavedLaterHolds);
    }
    names.sort();
    EXPECT_EQ(labbookNames(), names);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OneWriter,
    ::testing::Values(OneWriterCase{"FirstUse", Made_t::FirstUse, Today, "10:11:12 cell 1\n", "", ""},
                      OneWriterCase{"NewLabbook", Made_t::NewLabbook, "labbook_2021_03_05_000.txt", "", Today,
                                    "10:11:12 cell 1\n"},
                      OneWriterCase{"Existing", Made_t::Existing, "labbook_2021_03_04.txt",
                                    "17:00:00 yesterday\n10:11:12 cell 1\n", "", ""}),
    [](const ::testing::TestParamInfo<OneWriterCase>& info) { return std::string(info.param.name); });

// The run keeps its labbook across docks (Disconnect, Connect): a labbook saved later into the
// folder, by an editor or a copy, does not take the next dock's notes.
TEST_F(LabbookTest, TheRunsLabbookStaysAcrossDocks) {
    // yesterday's file is the newest labbook when the first dock starts, so the run takes it as
    // its labbook.
    write("labbook_2021_03_04.txt", "17:00:00 yesterday\n", now.addDays(-1));
    auto labbook = makeLabbook();
    labbook->onNewNote("cell 1");
    write(SavedLater, SavedLaterHolds, QDateTime::currentDateTime().addSecs(3600));
    // After an editor saves a file, latest points to that file; the next dock must still go on in
    // the run's labbook, and its log shows both lines.
    ASSERT_EQ(LabbookFiles::latest(folder), folder + SavedLater);

    labbook.reset();
    labbook = makeLabbook();
    EXPECT_EQ(buttonOf(*labbook, false)->toolTip(), folder + "labbook_2021_03_04.txt");
    EXPECT_EQ(logOf(*labbook)->toPlainText(), "10:11:12 cell 1\n17:00:00 yesterday\n");
    labbook->onNewNote("cell 2");
    EXPECT_EQ(contents("labbook_2021_03_04.txt"), "17:00:00 yesterday\n10:11:12 cell 1\n10:11:12 cell 2\n");
    EXPECT_EQ(contents(SavedLater), SavedLaterHolds);
}

// The labbooks folder removed during the run, and the program's line the first to come: it
// makes the labbook again, and the dock goes on in it.
TEST_F(LabbookTest, RemovedFolderTheProgramsLineAndTheDocksNotesShareTheLabbookMadeAgain) {
    // The ending's line comes first after the removal, so it makes the folder and Today's file
    // again. The dock's next note then goes into that same file, and no second labbook appears.
    auto labbook = makeLabbook();
    labbook->onNewNote("first");
    ASSERT_TRUE(QDir(folder).removeRecursively());
    BoxAnswerer answerer;
    EXPECT_EQ(LabbookAppend::note(EndingNote, now), QString());
    labbook->onNewNote("after");
    EXPECT_EQ(labbookNames(), QStringList{Today});
    EXPECT_EQ(contents(Today).toStdString(), ("10:11:12 " + EndingNote + "\n10:11:12 after\n").toStdString());
    EXPECT_EQ(buttonOf(*labbook, false)->toolTip(), folder + Today);
}

} // namespace
