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
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <csignal>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "abftestsupport.h"
#include "bindmount.h"
#include "endingcheck.h"
#include "ownxserver.h"
#include "processuntil.h"
#include "programendcase.h"
#include "protocolfilelines.h"
#include "recordingreadback.h"
#include "samplecodes.h"
#include "tmpfsmount.h"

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

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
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

// A bound on each step of the child, and on its end: a busy machine under the sanitizers.
constexpr int StepMs = 120000;
constexpr int EndMs = 90000;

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
        labbooks = home + QStringLiteral("/Morvane/Labbooks/");
        ASSERT_TRUE(QDir().mkpath(home));
        if (GetParam().labbook == Made::Existing) {
            ASSERT_NO_FATAL_FAILURE(
                writeLabbook(ExistingLabbook, ExistingLines, QDateTime::currentDateTime().addDays(-1)));
        }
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

    void TearDown() override {
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished();
        }
        readOnly.reset();
    }

    void startDriver() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QString::fromLatin1(RecordFolderVariable), folder);
        if (GetParam().labbook == Made::NewLabbook) {
            env.insert(QString::fromLatin1(LabbookVariable), QStringLiteral("New"));
        }
        if (takesDisplay(GetParam().way)) {
            QString why;
            const QString display = xserver.start(why, StepMs);
            ASSERT_FALSE(display.isEmpty()) << why.toStdString();
            env.insert(QStringLiteral("DISPLAY"), display);
        }
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&child, &QProcess::readyReadStandardOutput, [this] { out += child.readAllStandardOutput(); });
        child.start(QStringLiteral(PROGRAMEND_DRIVER),
                    {QString::fromLatin1(caseWord(GetParam().c)), QString::fromLatin1(wayWord(GetParam().way))});
        ASSERT_TRUE(child.waitForStarted()) << child.errorString().toStdString();
    }

    // The driver's lines from `from` bytes of its output on.
    QList<QByteArray> lines(int from = 0) const { return out.mid(from).split('\n'); }
    bool said(const char* line) const { return lines().contains(QByteArray(line)); }
    bool saidStarting(const char* start) const {
        for (const QByteArray& line : lines()) {
            if (line.startsWith(start)) {
                return true;
            }
        }
        return false;
    }

    // Waits for the driver's `line`; fails with its output when the driver ended or failed first.
    void await(const char* line) {
        const bool seen = processUntil(
            [&] { return said(line) || saidStarting(Failed) || child.state() == QProcess::NotRunning; }, StepMs);
        ASSERT_TRUE(seen && said(line)) << "the driver never said \"" << line << "\":\n" << out.toStdString();
    }

    void tell(const char* line) {
        child.write(QByteArray(line) + '\n');
        child.waitForBytesWritten();
    }

    // The texts of the boxes shown from `from` bytes of output on.
    QStringList boxesFrom(int from) const {
        QStringList texts;
        for (const QByteArray& line : lines(from)) {
            if (line.startsWith(Box)) {
                texts << QString::fromUtf8(line.mid(int(std::strlen(Box))))
                             .replace(QStringLiteral("\\n"), QStringLiteral("\n"));
            }
        }
        return texts;
    }

    void writeLabbook(const QString& name, const QByteArray& lines, const QDateTime& modified) const {
        ASSERT_TRUE(QDir().mkpath(labbooks));
        QFile file(labbooks + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(lines), lines.size());
        // Flushed first: bytes written at close would stamp the file with the present time.
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }

    // The labbook the dock showed last.
    QString shownLabbook() const {
        QString shown;
        for (const QByteArray& line : lines()) {
            shown = line.startsWith(LabbookShown) ? QString::fromUtf8(line.mid(int(std::strlen(LabbookShown)))) : shown;
        }
        return shown;
    }

    static QByteArray bytesOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList labbook() const {
        return QString::fromUtf8(bytesOf(shownLabbook())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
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
    QString labbooks;
    QString folder;
    OwnXServer xserver;
    QProcess child;
    QByteArray out;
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
    if (row.labbook != Made::FirstUse) {
        // Newer than any line the program writes until its end.
        ASSERT_NO_FATAL_FAILURE(
            writeLabbook(SavedLaterLabbook, SavedLaterLines, QDateTime::currentDateTime().addSecs(3600)));
    }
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
    if (!processUntil([&] { return child.state() == QProcess::NotRunning; }, EndMs)) {
        child.kill();
        child.waitForFinished();
        FAIL() << "the program did not end within " << EndMs / 1000 << " s of " << wayWord(row.way)
               << "; a box may wait for a person. Its output since:\n"
               << out.mid(endAt).toStdString();
    }
    out += child.readAllStandardOutput();
    ASSERT_TRUE(saidStarting(Ended)) << "the program's event loop did not come back after " << wayWord(row.way)
                                     << " (exit status " << int(child.exitStatus()) << ", code " << child.exitCode()
                                     << "):\n"
                                     << out.mid(endAt).toStdString();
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

    // A recording: what the driver's channels were, and what a second hook took.
    QList<QByteArray> layout;
    for (const QByteArray& line : lines()) {
        layout = line.startsWith(programend::Channels) ? line.mid(int(std::strlen(programend::Channels))).split(' ')
                                                       : layout;
    }
    ASSERT_EQ(layout.size(), 5) << out.toStdString();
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
        if (!closed) {
            // In the order written: the ending first, then what it did with the recording.
            const QStringList notes = labbook();
            const int endingAt = notes.indexOf(QRegularExpression(QStringLiteral(".*The program ends on.*")));
            const int placedAt =
                notes.lastIndexOf(QRegularExpression(".*" + QRegularExpression::escape(native(ending.path)) + ".*"));
            EXPECT_TRUE(endingAt >= 0 && endingAt < placedAt) << notes.join('\n').toStdString();
        }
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
