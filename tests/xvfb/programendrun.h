#ifndef TESTS_XVFB_PROGRAMENDRUN_H
#define TESTS_XVFB_PROGRAMENDRUN_H

// The program as its main starts it, run by the driver of programend/ as a child of the test and
// brought to a case of its end: the child's start, its lines, its labbook, where a held recording
// may go, and what its recording must be after the end. The held cases mount small disks: root
// only.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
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
#include "recordingreadback.h"
#include "samplecodes.h"
#include "tmpfsmount.h"

namespace programend {

inline QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// A bound on each step of the child, and on its end: a busy machine under the sanitizers.
constexpr int StepMs = 120000;
constexpr int EndMs = 90000;

class DriverRunTest : public ::testing::Test {
protected:
    // The home folder, and for a held case the disks it needs.
    void prepareCase(Case c) {
        if ((isHeldRecording(c) || c == Case::HeldLists) && ::geteuid() != 0) {
            GTEST_SKIP() << caseWord(c) << ": a small tmpfs or a read-only bind mount needs root";
        }
        ASSERT_TRUE(scratch.isValid());
        home = scratch.filePath(QStringLiteral("home"));
        homeRecordings = home + QStringLiteral("/Morvane/Recordings");
        labbooks = home + QStringLiteral("/Morvane/Labbooks/");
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

    void TearDown() override {
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished();
        }
        readOnly.reset();
    }

    // A display of the test's own for the driver, before it starts; empty with a failure when
    // none came up.
    QString startDisplay() {
        QString why;
        display = xserver.start(why, StepMs);
        EXPECT_FALSE(display.isEmpty()) << why.toStdString();
        return display;
    }

    // Starts the driver for `c`, to be ended `way` (its word), on a display of the test's own if
    // `ownDisplay` (the one startDisplay made, if it did). With `redirects` (the shell's, as "1>&-"), the driver is started through the
    // shell with them, and its lines come on descriptor 3; without, on its standard output.
    void startDriver(Case c, const char* way, bool ownDisplay, const QString& redirects = QString(),
                     const QProcessEnvironment& extra = QProcessEnvironment()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QString::fromLatin1(RecordFolderVariable), folder);
        env.insert(extra);
        if (ownDisplay) {
            ASSERT_FALSE(display.isEmpty() && startDisplay().isEmpty());
            env.insert(QStringLiteral("DISPLAY"), display);
        }
        const QStringList arguments{QString::fromLatin1(caseWord(c)), QString::fromLatin1(way)};
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&child, &QProcess::readyReadStandardOutput, [this] { out += child.readAllStandardOutput(); });
        if (redirects.isEmpty()) {
            child.setProcessEnvironment(env);
            child.start(QStringLiteral(PROGRAMEND_DRIVER), arguments);
        } else {
            env.insert(QString::fromLatin1(SayFdVariable), QStringLiteral("3"));
            child.setProcessEnvironment(env);
            child.start(QStringLiteral("/bin/sh"),
                        QStringList{QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\" 3>&1 ") + redirects,
                                    QStringLiteral(PROGRAMEND_DRIVER)} +
                            arguments);
        }
        ASSERT_TRUE(child.waitForStarted()) << child.errorString().toStdString();
    }

    // The driver's lines from `from` bytes of its output on.
    QList<QByteArray> lines(int from = 0) const { return out.mid(from).split('\n'); }
    bool said(const char* line) const { return lines().contains(QByteArray(line)); }
    bool saidStarting(const char* start) const { return !lineStarting(start).isNull(); }
    // The last line that starts with `start`, without it; null when none does.
    QByteArray lineStarting(const char* start) const {
        QByteArray found;
        for (const QByteArray& line : lines()) {
            found = line.startsWith(start) ? line.mid(int(std::strlen(start))) : found;
        }
        return found;
    }

    // Waits for the driver's `line`; fails with its output when the driver ended or failed first.
    void await(const char* line) {
        const bool seen = processUntil(
            [&] { return said(line) || saidStarting(Failed) || child.state() == QProcess::NotRunning; }, StepMs);
        ASSERT_TRUE(seen && said(line)) << "the driver never said \"" << line << "\" (exit status "
                                        << int(child.exitStatus()) << ", code " << child.exitCode() << "):\n"
                                        << out.toStdString();
    }

    void tell(const char* line) {
        child.write(QByteArray(line) + '\n');
        child.waitForBytesWritten();
    }

    // Waits `ms` for the end the test sent `how` (its word) at `endAt` bytes of output; the
    // driver's event loop came back.
    void awaitEnd(int ms, const char* how, int endAt) {
        if (!processUntil([&] { return child.state() == QProcess::NotRunning; }, ms)) {
            child.kill();
            child.waitForFinished();
            FAIL() << "the program did not end within " << ms / 1000 << " s of " << how
                   << "; a box may wait for a person. Its output since:\n"
                   << out.mid(endAt).toStdString();
        }
        out += child.readAllStandardOutput();
        ASSERT_TRUE(saidStarting(Ended)) << "the program's event loop did not come back after " << how
                                         << " (exit status " << int(child.exitStatus()) << ", code "
                                         << child.exitCode() << "):\n"
                                         << out.mid(endAt).toStdString();
    }

    // A held recording made as the machine makes it, once samples are on disk: its folder goes,
    // on a disk that is full.
    void takeTheFolderAway() {
        ASSERT_NO_FATAL_FAILURE(disk.takeAwayWithNoRoom(folder));
        tell(Go);
    }

    // Room comes back on that disk; nothing took the held recording before.
    void giveRoomBack() {
        ASSERT_TRUE(heldPlaces().isEmpty())
            << "placed before the room came back: " << heldPlaces().join(", ").toStdString();
        ASSERT_TRUE(QFile::remove(scratch.filePath(QStringLiteral("disk/filler"))));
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

    // A labbook `name` holding `lines`, last modified at `modified`.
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

    // The samples on disk of the recording in the home folder when the end comes.
    qint64 recordedAtEnd() const {
        const QStringList onDisk = windowdriver::recordings(homeRecordings);
        return onDisk.isEmpty() ? 0 : QFileInfo(onDisk.back()).size();
    }

    // The recording of a gap-free, episodic or held case after the end: one file, what its
    // header describes, the samples a second hook took from the demo in both readers, named in
    // the labbook. A held recording is where the labbook's last word on it (and `endWords`, what
    // the program said at its end, when there are any) says it went. The home folder's file
    // keeps what it had when the end came (`sizeAtEnd` bytes): all of a gap-free run, every
    // whole sweep of an episodic one (the sweep the end cuts may be left out).
    void checkRecording(Case c, const QString* endWords, qint64 sizeAtEnd) {
        // What the driver's channels were, and what a second hook took.
        QList<QByteArray> layout;
        for (const QByteArray& line : lines()) {
            layout = line.startsWith(Channels) ? line.mid(int(std::strlen(Channels))).split(' ') : layout;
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
        std::map<Tuple, std::vector<double>> sent;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            std::vector<double>& sweep = sent[{0, 0, episodic ? int(i) : 0}];
            sweep.insert(sweep.end(), pieces[i].begin(), pieces[i].end());
        }

        endingcheck::Ending ending;
        if (c == Case::HeldRoomBack) {
            const QString held = folder + QStringLiteral("/") + RecordName + QStringLiteral("_000.abf");
            const QStringList placed = heldPlaces();
            ASSERT_EQ(placed.size(), 1) << placed.join(", ").toStdString();
            ending.path = placed.first();
            if (endWords != nullptr) {
                EXPECT_TRUE(endWords->contains(
                    QStringLiteral("The recording\n%1\nthat no folder could hold is now written into\n%2")
                        .arg(native(held), native(ending.path))))
                    << "the end did not say where the held recording went:\n"
                    << endWords->toStdString();
            }
            EXPECT_FALSE(labbookAfter(QStringLiteral("holds the recording")).filter(native(ending.path)).isEmpty())
                << "the labbook's last word on " << held.toStdString() << " is not where it was written:\n"
                << labbook().join('\n').toStdString();
        } else {
            const QStringList made = windowdriver::recordings(homeRecordings);
            ASSERT_EQ(made.size(), 1) << made.join(", ").toStdString();
            ending.path = made.first();
            if (!episodic) {
                EXPECT_GE(QFileInfo(ending.path).size(), sizeAtEnd) << "samples on disk when the end came are gone";
            }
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
            // The samples then followed the header, which the end leaves where it was.
            const qint64 samplesThen = std::max<qint64>(0, sizeAtEnd - bytes.start(abf::DataSection)) / 2;
            EXPECT_GE(bytes.section(abf::SynchArraySection).entries,
                      samplesThen / (ending.wholeFrames.front() * channels))
                << "whole sweeps on disk when the end came are gone (" << sizeAtEnd << " bytes then)";
            EXPECT_FALSE(sweepsLeftOut) << "the table of sweeps is missing";
            // The hook saw more than two sweeps before the end.
            EXPECT_GE(bytes.section(abf::SynchArraySection).entries, 2);
        }
        if (c == Case::HeldRoomBack) {
            EXPECT_GE(bytes.section(abf::DataSection).entries * 2, 16384 - 4096)
                << "fewer samples than were written before the folder went";
        }
        EXPECT_FALSE(labbook().filter(ending.stem).isEmpty())
            << "the labbook never named " << ending.stem.toStdString();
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
    QString display;
    QProcess child;
    QByteArray out;
};

} // namespace programend

#endif
