// The program ended every way while it holds something: its window closed by a person, SIGTERM
// (a shutdown, `kill`), SIGINT (Ctrl+C in its terminal), SIGHUP (its terminal closed), its display
// taken away (a logout, a shutdown), and SIGTERM with the display going at once, each
// with a gap-free recording, an episodic one, a recording held for want of a folder that gets
// room back before the end or none, and protocol lists held for a folder that takes them again
// only then. The program is a child started as its main starts it. After its end the recording
// is what its header describes and both readers read the samples a second hook took from the
// demo; what was held reached the disk or is said lost, in the last box when a person closed
// the window, on standard output otherwise, and in the labbook's last lines; and no box waited
// for a person after a signal. Every line of every labbook is whole, its time first, and the
// labbook the dock showed holds the ending's line whole: whether the dock made it at first use or
// at "New labbook", or continued one; and a labbook saved beside it later takes none of its lines.
// The held cases mount small disks: root only.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <csignal>
#include <cstring>

#include "programendrun.h"
#include "protocolfilelines.h"

// Named: the unity build shares one unit with the other window tests.
namespace programendtest {

using namespace programend;

enum class Way { Close, Term, Int, Hup, Display, TermAndDisplay };

// The labbook the dock shows: made at first use (no labbook yet), made by "New labbook", or an
// existing one continued.
enum class Made { FirstUse, NewLabbook, Existing };

struct Row {
    Way way;
    Case c;
    Made labbook = Made::FirstUse;
};

const char* madeWord(Made made) {
    switch (made) {
    case Made::FirstUse:
        return "";
    case Made::NewLabbook:
        return "_NewLabbook";
    case Made::Existing:
        return "_ExistingLabbook";
    }
    return "";
}

const char* wayWord(Way way) {
    switch (way) {
    case Way::Close:
        return "Close";
    case Way::Term:
        return "Sigterm";
    case Way::Int:
        return "Sigint";
    case Way::Hup:
        return "Sighup";
    case Way::Display:
        return "DisplayGone";
    case Way::TermAndDisplay:
        return "SigtermAndDisplayGone";
    }
    return "";
}

void PrintTo(const Row& row, std::ostream* out) {
    *out << wayWord(row.way) << "_" << caseWord(row.c) << madeWord(row.labbook);
}

int signalOf(Way way) {
    return way == Way::Term || way == Way::TermAndDisplay ? SIGTERM : way == Way::Int ? SIGINT : SIGHUP;
}

// The child runs on a display of the test's own, which the test takes away.
bool takesDisplay(Way way) {
    return way == Way::Display || way == Way::TermAndDisplay;
}

// The existing labbook the dock continues, and one saved beside the dock's later (an editor, a
// copy), newer than any line of the run.
const QString ExistingLabbook = QStringLiteral("labbook_2021_03_04.txt");
const QByteArray ExistingLines = "17:00:00 yesterday\n";
const QString SavedLaterLabbook = QStringLiteral("labbook_2021_03_04_copy.txt");
const QByteArray SavedLaterLines = "17:00:00 yesterday, edited\n";

// The ending's line after its time, for each way a signal or the display's end ends the program.
QStringList endingLines(Way way) {
    const QString line = QStringLiteral("The program ends on %1, as when its window is closed; boxes that would "
                                        "wait are written here and in the labbook");
    switch (way) {
    case Way::Close:
        return {};
    case Way::Term:
        return {line.arg(QStringLiteral("SIGTERM"))};
    case Way::Int:
        return {line.arg(QStringLiteral("SIGINT"))};
    case Way::Hup:
        return {line.arg(QStringLiteral("SIGHUP"))};
    case Way::Display:
        return {line.arg(QStringLiteral("the display's end"))};
    case Way::TermAndDisplay:
        // Whichever the program hears first.
        return {line.arg(QStringLiteral("SIGTERM")), line.arg(QStringLiteral("the display's end"))};
    }
    return {};
}

class ProgramEndTest : public DriverRunTest, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override {
        prepareCase(GetParam().c);
        if (!IsSkipped() && GetParam().labbook == Made::Existing) {
            ASSERT_NO_FATAL_FAILURE(
                writeLabbook(ExistingLabbook, ExistingLines, QDateTime::currentDateTime().addDays(-1)));
        }
    }

    // Every line of every labbook begins with its time and ends with a line feed; the labbook
    // the dock showed holds the ending's line whole, once, and what it held before the run.
    void checkLabbooks() const {
        const QString shown = shownLabbook();
        ASSERT_FALSE(shown.isEmpty()) << "the driver never said which labbook the dock shows";
        ASSERT_TRUE(QFileInfo(shown).isFile()) << shown.toStdString();
        static const QRegularExpression timed(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d "));
        for (const QString& name : QDir(labbooks).entryList({QStringLiteral("labbook*.txt")}, QDir::Files)) {
            const QByteArray bytes = bytesOf(labbooks + name);
            EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith('\n')) << name.toStdString() << ":\n" << bytes.toStdString();
            const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            for (const QString& line : lines) {
                EXPECT_TRUE(timed.match(line).hasMatch())
                    << "a line of " << name.toStdString() << " without its time: \"" << line.toStdString() << "\"\n"
                    << bytes.toStdString();
            }
        }
        const QStringList notes = labbook();
        const QStringList endings = notes.filter(QStringLiteral("The program ends on"));
        const QStringList expected = endingLines(GetParam().way);
        EXPECT_EQ(endings.size(), expected.isEmpty() ? 0 : 1) << notes.join('\n').toStdString();
        for (const QString& ending : endings) {
            EXPECT_TRUE(expected.contains(ending.mid(9)))
                << "not the ending's whole line: \"" << ending.toStdString() << "\"\n"
                << notes.join('\n').toStdString();
        }
        if (GetParam().labbook == Made::Existing) {
            EXPECT_EQ(shown, labbooks + ExistingLabbook);
            EXPECT_TRUE(bytesOf(shown).startsWith(ExistingLines)) << bytesOf(shown).toStdString();
        }
        if (GetParam().labbook != Made::FirstUse) {
            EXPECT_EQ(bytesOf(labbooks + SavedLaterLabbook), SavedLaterLines);
        }
    }
};

TEST_P(ProgramEndTest, NothingHeldIsLostUnseen) {
    const Row row = GetParam();
    const Case c = row.c;
    const bool closed = row.way == Way::Close;
    QProcessEnvironment labbookChoice;
    if (row.labbook == Made::NewLabbook) {
        labbookChoice.insert(QString::fromLatin1(LabbookVariable), QStringLiteral("New"));
    }
    ASSERT_NO_FATAL_FAILURE(startDriver(c, wayWord(row.way), takesDisplay(row.way), QString(), labbookChoice));

    // The case, made as a person or the machine would make it.
    const QString held = folder + QStringLiteral("/") + programend::RecordName + QStringLiteral("_000.abf");
    if (isHeldRecording(c)) {
        ASSERT_NO_FATAL_FAILURE(await(Written));
        ASSERT_NO_FATAL_FAILURE(takeTheFolderAway());
    } else if (c == Case::HeldLists) {
        ASSERT_NO_FATAL_FAILURE(await(Connected));
        readOnly = std::make_unique<BindMount>();
        const QString why = readOnly->mount(home + QStringLiteral("/Morvane/Protocols"), true);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        tell(Go);
    }
    ASSERT_NO_FATAL_FAILURE(await(Ready));
    if (c == Case::HeldRoomBack) {
        ASSERT_NO_FATAL_FAILURE(giveRoomBack());
    } else if (c == Case::HeldLists) {
        // The folder takes files again; only the end writes the lists now.
        readOnly.reset();
    }
    const qint64 sizeAtEnd = recordedAtEnd();
    if (row.labbook != Made::FirstUse) {
        // Newer than any line the program writes until its end.
        ASSERT_NO_FATAL_FAILURE(
            writeLabbook(SavedLaterLabbook, SavedLaterLines, QDateTime::currentDateTime().addSecs(3600)));
    }

    // The end.
    const int endAt = out.size();
    if (closed) {
        tell(Close);
    } else if (row.way == Way::Display) {
        xserver.stop();
    } else {
        ASSERT_EQ(::kill(pid_t(child.processId()), signalOf(row.way)), 0) << std::strerror(errno);
        if (row.way == Way::TermAndDisplay) {
            // A shutdown: the program and its display are told to end at once.
            ASSERT_EQ(::kill(pid_t(xserver.processId()), SIGTERM), 0) << std::strerror(errno);
        }
    }
    ASSERT_NO_FATAL_FAILURE(awaitEnd(EndMs, wayWord(row.way), endAt));
    const QStringList endBoxes = boxesFrom(endAt);
    if (!closed) {
        EXPECT_TRUE(endBoxes.isEmpty()) << "a box after " << wayWord(row.way) << ":\n"
                                        << endBoxes.join(QStringLiteral("\n---\n")).toStdString();
    }
    // What the program said at its end: its last box when a person closed the window (it
    // replaces any before), its standard output otherwise.
    const QString endWords =
        closed ? (endBoxes.isEmpty() ? QString() : endBoxes.back()) : QString::fromUtf8(out.mid(endAt));
    ASSERT_NO_FATAL_FAILURE(checkLabbooks());

    if (c == Case::HeldLists) {
        QFile last(home + QStringLiteral("/Morvane/Protocols/last.kryl"));
        ASSERT_TRUE(last.open(QIODevice::ReadOnly));
        QFile shipped(QStringLiteral(":/protocols/default.kryl"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        const QString voltage = QStringLiteral("voltageprotocols");
        const QStringList names = protocolfilelines::namesIn(last.readAll(), voltage);
        EXPECT_TRUE(names.contains(QStringLiteral("Copy of Holding"))) << names.join(',').toStdString();
        for (const QString& name : protocolfilelines::namesIn(shipped.readAll(), voltage)) {
            EXPECT_TRUE(names.contains(name)) << name.toStdString() << " is gone from the lists on disk";
        }
        const QString notKept = QStringLiteral("not kept");
        EXPECT_FALSE(endWords.contains(notKept)) << endWords.toStdString();
        EXPECT_TRUE(labbook().filter(notKept).isEmpty()) << labbook().join('\n').toStdString();
        return;
    }

    if (c == Case::HeldNoRoom) {
        EXPECT_TRUE(heldPlaces().isEmpty()) << heldPlaces().join(", ").toStdString();
        const QString full = QStringLiteral(": No space left on device");
        const QString lost =
            QStringLiteral("The program ends, and no folder could hold these recordings, whose folders were removed "
                           "while they were recorded:\n\n%1\n%2%4\n%3%4\n%2_recovered%4\n\nTheir samples are lost; "
                           "none could be copied.")
                .arg(native(held), native(folder), native(homeRecordings), full);
        EXPECT_TRUE(endWords.contains(lost)) << "the end did not say the samples are lost:\n" << endWords.toStdString();
        const QStringList after = labbookAfter(QStringLiteral("holds the recording"));
        const bool namesIt =
            !after.filter(QFileInfo(held).completeBaseName()).isEmpty() || !after.filter(native(held)).isEmpty();
        EXPECT_TRUE(namesIt && !after.filter(QStringLiteral("lost")).isEmpty())
            << "the labbook's last word on " << held.toStdString() << " is not that it is lost:\n"
            << labbook().join('\n').toStdString();
        return;
    }

    // A recording.
    ASSERT_NO_FATAL_FAILURE(checkRecording(c, &endWords, sizeAtEnd));
    if (c == Case::HeldRoomBack && !closed) {
        // In the order written: the ending first, then what it did with the recording.
        const QStringList notes = labbook();
        const int endingAt = notes.indexOf(QRegularExpression(QStringLiteral(".*The program ends on.*")));
        const int placedAt = notes.lastIndexOf(
            QRegularExpression(".*" + QRegularExpression::escape(native(heldPlaces().value(0))) + ".*"));
        EXPECT_TRUE(endingAt >= 0 && endingAt < placedAt) << notes.join('\n').toStdString();
    }
}

std::vector<Row> rows() {
    std::vector<Row> all;
    for (Way way : {Way::Close, Way::Term, Way::Int, Way::Hup, Way::Display, Way::TermAndDisplay}) {
        for (Case c : {Case::GapFree, Case::Episodic, Case::HeldRoomBack, Case::HeldNoRoom, Case::HeldLists}) {
            all.push_back({way, c});
        }
    }
    // The labbook made by "New labbook", and one continued, each with a labbook saved beside it
    // later and a held recording's lines; the rows above make it at first use.
    for (Made made : {Made::NewLabbook, Made::Existing}) {
        for (Way way : {Way::Close, Way::Term}) {
            all.push_back({way, Case::HeldRoomBack, made});
        }
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Ways, ProgramEndTest, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(wayWord(info.param.way)) + "_" + caseWord(info.param.c) +
                                    madeWord(info.param.labbook);
                         });

} // namespace programendtest
