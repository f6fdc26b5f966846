// The program killed (kill -9) in the middle of a gap-free recording: the file still reads in
// both readers, and its header misses at most a second of the samples already on disk.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "abftestsupport.h"
#include "mainwindowfixture.h"
#include "recordingreadback.h"

namespace {

// The soak driver records 8 channels at 20 kHz into <out>/recordings/soak_000.abf.
constexpr int Channels = 8;
constexpr qint64 FramesPerSecond = 20000;

TEST(KilledRecording, LosesAtMostASecondAndStillReads) {
    QTemporaryDir out;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), out.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), out.filePath(QStringLiteral("home/.config")));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(SOAK_DRIVER), {QStringLiteral("600"), out.path()});
    ASSERT_TRUE(program.waitForStarted());

    // Some seconds of samples on disk, the header refreshed several times.
    const QString path = out.filePath(QStringLiteral("recordings/soak_000.abf"));
    const qint64 enough = 4 * FramesPerSecond * Channels * 2;
    const bool recorded = processUntil(
        [&] { return QFileInfo(path).size() > enough || program.state() != QProcess::Running; }, 120000);
    ASSERT_EQ(program.state(), QProcess::Running)
        << "the driver ended on its own, exit code " << program.exitCode();
    program.kill();
    ASSERT_TRUE(program.waitForFinished());
    ASSERT_TRUE(recorded) << "no recording grew in " << path.toStdString();

    const abftest::FileBytes bytes(path);
    const qint64 onDisk = (bytes.d.size() - bytes.start(abf::DataSection)) / (2 * Channels);
    const qint64 described = bytes.section(abf::DataSection).entries / Channels;
    EXPECT_GT(described, 0);
    EXPECT_LE(onDisk - described, FramesPerSecond) << onDisk << " frames on disk, " << described << " described";
    for (const char* reader : {"stfio", "neo"}) {
        SCOPED_TRACE(reader);
        EXPECT_EQ(windowdriver::readRecording(reader, path).frames(), described);
    }
}

} // namespace
