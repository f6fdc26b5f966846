// The program started as a lab's machine may start it, each time recording: its standard output
// into a pipe whose reader ends mid-recording (`morvane | tee log`, a log service that restarts),
// into a full pipe nobody reads (a paused terminal, a stalled log collector), under a file-size
// limit (`ulimit -f`), and with standard output and error closed. Nothing of it ends or wedges the
// program outside its ending: it lives on, SIGTERM ends it within seconds, and its recording is
// what its header describes, read by both readers. The program is a child started as its main
// starts it; its own lines to the test go on a descriptor of their own.
#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <memory>

#include "programendrun.h"

// Named: the unity build shares one unit with the other window tests.
namespace outsideendingtest {

using namespace programend;

enum class Start { DeadReader, StalledReader, FileSizeLimit, ClosedOutput };

struct Row {
    const char* name;
    Start start;
    Case c;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

// The samples the program may write into a file under the limit: a few blocks of the recording.
constexpr qint64 FileLimitBytes = 48 * 1024;
// How long a SIGTERM may take to end a program whose standard output takes nothing: the
// ending's own work on a busy machine under the sanitizers, and no wait on the reader.
constexpr int StalledEndMs = 60000;

class OutsideEndingTest : public DriverRunTest, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override { prepareCase(GetParam().c); }
    void TearDown() override {
        DriverRunTest::TearDown();
        reading.reset();
        for (int fd : {fifoRead, fifoWrite}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }

    // A fifo for the program's standard output, its reader the test's (and not the child's: the
    // test's ends are closed in it); the shell's redirect.
    QString openFifo() {
        fifo = scratch.filePath(QStringLiteral("stdout.fifo"));
        EXPECT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0) << std::strerror(errno);
        fifoRead = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(fifoRead, 0) << std::strerror(errno);
        return QStringLiteral("1>'%1'").arg(fifo);
    }

    // The test reads what the program writes to the fifo, until it stops reading.
    void readFifo() {
        reading = std::make_unique<QSocketNotifier>(fifoRead, QSocketNotifier::Read);
        QObject::connect(reading.get(), &QSocketNotifier::activated, [this] {
            char buffer[65536];
            while (::read(fifoRead, buffer, sizeof buffer) > 0) {
            }
        });
    }
    void stopReadingFifo() {
        reading.reset();
        ::close(fifoRead);
        fifoRead = -1;
    }

    // Fills the fifo up, so that the program's first write would wait for a reader.
    void fillFifo() {
        fifoWrite = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fifoWrite, 0) << std::strerror(errno);
        const QByteArray block(4096, 'x');
        while (::write(fifoWrite, block.constData(), std::size_t(block.size())) > 0) {
        }
        ASSERT_EQ(errno, EAGAIN);
    }

    // Where descriptor `fd` of the program leads.
    QString descriptorOf(int fd) const {
        return QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/%2").arg(child.processId()).arg(fd));
    }

    QString fifo;
    int fifoRead = -1;
    int fifoWrite = -1;
    std::unique_ptr<QSocketNotifier> reading;
};

TEST_P(OutsideEndingTest, TheProgramLivesAndEndsWhole) {
    const Row row = GetParam();
    QString redirects;
    QProcessEnvironment extra;
    switch (row.start) {
    case Start::DeadReader:
        redirects = openFifo();
        readFifo();
        break;
    case Start::StalledReader:
        redirects = openFifo();
        ASSERT_NO_FATAL_FAILURE(fillFifo());
        break;
    case Start::FileSizeLimit:
        // Through the shell all the same (a redirect that changes nothing): standard output
        // stays the test's pipe, beside the driver's lines.
        redirects = QStringLiteral("1>&1");
        extra.insert(QString::fromLatin1(FileLimitVariable), QString::number(FileLimitBytes));
        break;
    case Start::ClosedOutput:
        redirects = QStringLiteral("1>&- 2>&-");
        break;
    }
    ASSERT_NO_FATAL_FAILURE(startDriver(row.c, "Sigterm", false, redirects, extra));

    if (row.start == Start::DeadReader) {
        // The reader ends mid-recording; then the recording's folder goes on a full disk and the
        // program holds the recording. What it writes from now on, its ending's lines among
        // them, nobody reads.
        ASSERT_NO_FATAL_FAILURE(await(Written));
        stopReadingFifo();
        ASSERT_NO_FATAL_FAILURE(takeTheFolderAway());
    }
    ASSERT_NO_FATAL_FAILURE(await(Ready));
    if (row.start == Start::DeadReader) {
        ASSERT_NO_FATAL_FAILURE(giveRoomBack());
    } else if (row.start == Start::FileSizeLimit) {
        // Said as a full disk is: in a box, and in the labbook.
        const auto stopped = [this] { return boxesFrom(0).filter(QStringLiteral("Recording stopped: ")); };
        processUntil([&] { return !stopped().isEmpty() || child.state() == QProcess::NotRunning; }, StepMs);
        ASSERT_FALSE(stopped().isEmpty()) << "no box said the recording stopped (exit status " << int(child.exitStatus())
                                          << ", code " << child.exitCode() << "):\n"
                                          << out.toStdString();
        const QString box = stopped().first();
        EXPECT_TRUE(box.contains(QStringLiteral("could not be written:\nFile too large."))) << box.toStdString();
        EXPECT_FALSE(labbook().filter(programend::RecordName + QStringLiteral("_000 cut short: File too large")).isEmpty())
            << labbook().join('\n').toStdString();
    } else if (row.start == Start::ClosedOutput) {
        // Not the lock file, the settings, the X connection or a recording: the null device.
        EXPECT_EQ(descriptorOf(1).toStdString(), "/dev/null");
        EXPECT_EQ(descriptorOf(2).toStdString(), "/dev/null");
    }
    ASSERT_EQ(child.state(), QProcess::Running);
    const qint64 sizeAtEnd = recordedAtEnd();

    const int endAt = out.size();
    ASSERT_EQ(::kill(pid_t(child.processId()), SIGTERM), 0) << std::strerror(errno);
    ASSERT_NO_FATAL_FAILURE(awaitEnd(row.start == Start::StalledReader ? StalledEndMs : EndMs, "SIGTERM", endAt));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 128 + SIGTERM);
    EXPECT_TRUE(boxesFrom(endAt).isEmpty()) << "a box after SIGTERM:\n"
                                            << boxesFrom(endAt).join(QStringLiteral("\n---\n")).toStdString();
    ASSERT_NO_FATAL_FAILURE(checkRecording(row.c, nullptr, sizeAtEnd));
    if (row.start == Start::FileSizeLimit) {
        const QStringList made = windowdriver::recordings(homeRecordings);
        ASSERT_EQ(made.size(), 1);
        EXPECT_LE(QFileInfo(made.first()).size(), FileLimitBytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, OutsideEndingTest,
    ::testing::Values(Row{"ReaderOfStandardOutputEnds", Start::DeadReader, Case::HeldRoomBack},
                      Row{"StandardOutputFullAndNeverRead", Start::StalledReader, Case::GapFree},
                      Row{"FileSizeLimit", Start::FileSizeLimit, Case::GapFree},
                      Row{"StandardOutputAndErrorClosed", Start::ClosedOutput, Case::GapFree}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

} // namespace outsideendingtest
