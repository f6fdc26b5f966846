// The program ended every way while it holds something: its window closed by a person, SIGTERM
// (a shutdown, `kill`), SIGINT (Ctrl+C in its terminal), SIGHUP (its terminal closed), its display
// taken away (a logout, a shutdown), and SIGTERM with the display going at once, each
// with a gap-free recording, an episodic one, a recording held for want of a folder that gets
// room back before the end or none, and protocol lists held for a folder that takes them again
// only then. The program is a child started as its main starts it. After its end the recording
// is what its header describes and both readers read the samples a second hook took from the
// demo; what was held reached the disk or is said lost, in the last box when a person closed
// the window, on standard output otherwise, and in the labbook's last lines; and no box waited
// for a person after a signal. The held cases mount small disks: root only.
#include <QDir>

#include <csignal>
#include <cstring>

#include "programendrun.h"
#include "protocolfilelines.h"

// Named: the unity build shares one unit with the other window tests.
namespace programendtest {

using namespace programend;

enum class Way { Close, Term, Int, Hup, Display, TermAndDisplay };

struct Row {
    Way way;
    Case c;
};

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
    *out << wayWord(row.way) << "_" << caseWord(row.c);
}

int signalOf(Way way) {
    return way == Way::Term || way == Way::TermAndDisplay ? SIGTERM : way == Way::Int ? SIGINT : SIGHUP;
}

// The child runs on a display of the test's own, which the test takes away.
bool takesDisplay(Way way) {
    return way == Way::Display || way == Way::TermAndDisplay;
}

class ProgramEndTest : public DriverRunTest, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override { prepareCase(GetParam().c); }
};

TEST_P(ProgramEndTest, NothingHeldIsLostUnseen) {
    const Row row = GetParam();
    const Case c = row.c;
    const bool closed = row.way == Way::Close;
    ASSERT_NO_FATAL_FAILURE(startDriver(c, wayWord(row.way), takesDisplay(row.way)));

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
}

std::vector<Row> rows() {
    std::vector<Row> all;
    for (Way way : {Way::Close, Way::Term, Way::Int, Way::Hup, Way::Display, Way::TermAndDisplay}) {
        for (Case c : {Case::GapFree, Case::Episodic, Case::HeldRoomBack, Case::HeldNoRoom, Case::HeldLists}) {
            all.push_back({way, c});
        }
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Ways, ProgramEndTest, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(wayWord(info.param.way)) + "_" + caseWord(info.param.c);
                         });

} // namespace programendtest
