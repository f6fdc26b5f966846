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
#include <QTemporaryDir>

#include <cmath>
#include <csignal>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "abftestsupport.h"
#include "bindmount.h"
#include "enddriver.h"
#include "endingcheck.h"
#include "ownxserver.h"
#include "protocolfilelines.h"
#include "recordingreadback.h"
#include "samplecodes.h"
#include "tmpfsmount.h"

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

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

class ProgramEndTest : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override {
        const Case c = GetParam().c;
        if ((isHeldRecording(c) || c == Case::HeldLists) && ::geteuid() != 0) {
            GTEST_SKIP() << caseWord(c) << ": a small tmpfs or a read-only bind mount needs root";
        }
        ASSERT_TRUE(scratch.isValid());
        home = scratch.filePath(QStringLiteral("home"));
        homeRecordings = home + QStringLiteral("/Morvane/Recordings");
        ASSERT_TRUE(QDir().mkpath(home));
        if (isHeldRecording(c)) {
            // The recording's folder on a small disk of its own; the home folder's recordings,
            // where a held recording may go too, on a full one.
            const QString diskPath = scratch.filePath(QStringLiteral("disk"));
            QString why = disk.mount(diskPath, "size=8m");
            if (why.isEmpty()) {
                why = homeDisk.mount(homeRecordings, "size=1m");
            }
            ASSERT_TRUE(why.isEmpty()) << why.toStdString();
            ASSERT_NO_FATAL_FAILURE(homeDisk.fill(0));
            folder = diskPath + QStringLiteral("/rec");
            ASSERT_TRUE(QDir().mkpath(folder));
        }
    }

    void TearDown() override { readOnly.reset(); }

    void startDriver() {
        QString display;
        if (takesDisplay(GetParam().way)) {
            QString why;
            display = xserver.start(why, StepMs);
            ASSERT_FALSE(display.isEmpty()) << why.toStdString();
        }
        driver.start(GetParam().c, wayWord(GetParam().way), home, folder, display);
    }

    void await(const char* line) { driver.await(line); }
    void tell(const char* line) { driver.tell(line); }
    QStringList labbook() const { return labbookIn(home); }

    // The labbook's lines after the last that says `containing`; all of them when none does.
    QStringList labbookAfter(const QString& containing) const {
        const QStringList all = labbook();
        int last = -1;
        for (int i = 0; i < all.size(); i++) {
            last = all[i].contains(containing) ? i : last;
        }
        return all.mid(last + 1);
    }

    // The .abf files left where a held recording may go.
    QStringList heldPlaces() const {
        return windowdriver::recordings(folder) + windowdriver::recordings(folder + QStringLiteral("_recovered")) +
               windowdriver::recordings(homeRecordings);
    }

    QTemporaryDir scratch;
    TmpfsMount disk;
    TmpfsMount homeDisk;
    std::unique_ptr<BindMount> readOnly;
    QString home;
    QString homeRecordings;
    QString folder;
    OwnXServer xserver;
    // Ended before the display goes.
    EndDriver driver;
};

TEST_P(ProgramEndTest, NothingHeldIsLostUnseen) {
    const Row row = GetParam();
    const Case c = row.c;
    const bool closed = row.way == Way::Close;
    ASSERT_NO_FATAL_FAILURE(startDriver());

    // The case, made as a person or the machine would make it.
    const QString held = folder + QStringLiteral("/") + programend::RecordName + QStringLiteral("_000.abf");
    if (isHeldRecording(c)) {
        ASSERT_NO_FATAL_FAILURE(await(Written));
        ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_NO_FATAL_FAILURE(disk.fill(0));
        tell(Go);
    } else if (c == Case::HeldLists) {
        ASSERT_NO_FATAL_FAILURE(await(Connected));
        readOnly = std::make_unique<BindMount>();
        const QString why = readOnly->mount(home + QStringLiteral("/Morvane/Protocols"), true);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        tell(Go);
    }
    ASSERT_NO_FATAL_FAILURE(await(Ready));
    if (c == Case::HeldRoomBack) {
        ASSERT_TRUE(heldPlaces().isEmpty())
            << "placed before the room came back: " << heldPlaces().join(", ").toStdString();
        ASSERT_TRUE(QFile::remove(scratch.filePath(QStringLiteral("disk/filler"))));
    } else if (c == Case::HeldLists) {
        // The folder takes files again; only the end writes the lists now.
        readOnly.reset();
    }
    const QStringList onDisk = windowdriver::recordings(homeRecordings);
    const qint64 sizeAtEnd = onDisk.isEmpty() ? 0 : QFileInfo(onDisk.back()).size();

    // The end.
    const int endAt = driver.out.size();
    if (closed) {
        tell(Close);
    } else if (row.way == Way::Display) {
        xserver.stop();
    } else {
        ASSERT_EQ(::kill(pid_t(driver.child.processId()), signalOf(row.way)), 0) << std::strerror(errno);
        if (row.way == Way::TermAndDisplay) {
            // A shutdown: the program and its display are told to end at once.
            ASSERT_EQ(::kill(pid_t(xserver.processId()), SIGTERM), 0) << std::strerror(errno);
        }
    }
    if (!driver.awaitEnd()) {
        FAIL() << "the program did not end within " << EndMs / 1000 << " s of " << wayWord(row.way)
               << "; a box may wait for a person. Its output since:\n"
               << driver.out.mid(endAt).toStdString();
    }
    ASSERT_TRUE(driver.saidStarting(Ended)) << "the program's event loop did not come back after " << wayWord(row.way)
                                     << " (exit status " << int(driver.child.exitStatus()) << ", code " << driver.child.exitCode()
                                     << "):\n"
                                     << driver.out.mid(endAt).toStdString();
    const QStringList endBoxes = driver.boxesFrom(endAt);
    if (!closed) {
        EXPECT_TRUE(endBoxes.isEmpty()) << "a box after " << wayWord(row.way) << ":\n"
                                        << endBoxes.join(QStringLiteral("\n---\n")).toStdString();
    }
    // What the program said at its end: its last box when a person closed the window (it
    // replaces any before), its standard output otherwise.
    const QString endWords =
        closed ? (endBoxes.isEmpty() ? QString() : endBoxes.back()) : QString::fromUtf8(driver.out.mid(endAt));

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

    // A recording: what the driver's channels were, and what a second hook took.
    const QList<QByteArray> layout = driver.lineStarting(programend::Channels).split(' ');
    ASSERT_EQ(layout.size(), 5) << driver.out.toStdString();
    const int currents = layout[0].toInt();
    const int channels = currents + layout[1].toInt();
    const double rate = layout[4].toDouble();
    std::vector<std::vector<double>> pieces;
    ASSERT_TRUE(readSamples(home + QStringLiteral("/") + QString::fromLatin1(SentFile), pieces));
    ASSERT_FALSE(pieces.empty()) << "the second hook took nothing";
    const bool episodic = c == Case::Episodic;
    // Each sweep of the episodic run; the pieces of a gap-free run, one after the other.
    std::map<programend::Tuple, std::vector<double>> sent;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::vector<double>& sweep = sent[{0, 0, episodic ? int(i) : 0}];
        sweep.insert(sweep.end(), pieces[i].begin(), pieces[i].end());
    }

    endingcheck::Ending ending;
    if (c == Case::HeldRoomBack) {
        const QStringList placed = heldPlaces();
        ASSERT_EQ(placed.size(), 1) << placed.join(", ").toStdString();
        ending.path = placed.first();
        EXPECT_TRUE(
            endWords.contains(QStringLiteral("The recording\n%1\nthat no folder could hold is now written into\n%2")
                                  .arg(native(held), native(ending.path))))
            << "the end did not say where the held recording went:\n"
            << endWords.toStdString();
        EXPECT_FALSE(labbookAfter(QStringLiteral("holds the recording")).filter(native(ending.path)).isEmpty())
            << "the labbook's last word on " << held.toStdString() << " is not where it was written:\n"
            << labbook().join('\n').toStdString();
    } else {
        const QStringList made = windowdriver::recordings(homeRecordings);
        ASSERT_EQ(made.size(), 1) << made.join(", ").toStdString();
        ending.path = made.first();
        EXPECT_GE(QFileInfo(ending.path).size(), sizeAtEnd) << "samples on disk when the end came are gone";
    }
    ending.stem = QFileInfo(ending.path).completeBaseName();
    ending.channels = channels;
    ending.currents = currents;
    ending.currentMax = layout[2].toDouble();
    ending.voltageMax = layout[3].toDouble();
    ending.shape = episodic ? endingcheck::Equal : endingcheck::GapFree;
    ending.sent = endingcheck::codesOf(
        sent, RecordedChannels(currents, channels - currents, ending.currentMax, ending.voltageMax), channels);
    if (episodic) {
        ending.wholeFrames.assign(std::size_t(episodicProtocol().sweeps),
                                  std::llround(episodicProtocol().firstMs * rate / 1000.0));
    } else {
        ending.wholeFrames = {qint64(ending.sent.front().size()) / channels};
    }
    ending.mayCut = true;
    ending.notes = labbook();
    ending.readFolder = scratch.filePath(QStringLiteral("read"));
    QString keptSentence;
    bool sweepsLeftOut = false;
    ASSERT_NO_FATAL_FAILURE(endingcheck::checkEnding(ending, keptSentence, &sweepsLeftOut));
    const abftest::FileBytes bytes(ending.path);
    if (episodic) {
        EXPECT_FALSE(sweepsLeftOut) << "the table of sweeps is missing";
        // The hook saw more than two sweeps before the end.
        EXPECT_GE(bytes.section(abf::SynchArraySection).entries, 2);
    }
    if (c == Case::HeldRoomBack) {
        EXPECT_GE(bytes.section(abf::DataSection).entries * 2, 16384 - 4096)
            << "fewer samples than were written before the folder went";
    }
    EXPECT_FALSE(labbook().filter(ending.stem).isEmpty()) << "the labbook never named " << ending.stem.toStdString();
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
