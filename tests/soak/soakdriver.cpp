// The soak run's program: starts exactly as the program does and lets a SoakRun drive the
// window.
//   soak_driver [--fast] SECONDS OUTDIR
// --fast: the fastest model (FastModel) on the simulated USB bridge instead of the demo device,
// with the plot's latency measured.
// HOME and XDG_CONFIG_HOME are the caller's: the settings and working folders go there.
// Writes its process id to OUTDIR/morvane.pid, the recording to OUTDIR/recordings/ and a
// screenshot to OUTDIR/soak.png; the log goes to standard output.
#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QSettings>

#include <cstdio>
#include <memory>

#include "appversion.h"
#include "fastmodel.h"
#include "latencyprobe.h"
#include "programrun.h"
#include "soakprotocol.h"
#include "soakrun.h"
#include "startup.h"

#ifdef MORVANE_LIBFTDI_BACKEND
#include "libftdibackend.h"
#endif

namespace {

bool writePid(const QString& outDir) {
    QSaveFile file(outDir + QStringLiteral("/morvane.pid"));
    return file.open(QIODevice::WriteOnly) &&
           file.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n') > 0 && file.commit();
}

// What a person set once in an earlier run: no release notes, recordings to OUTDIR as
// "soak" without a date.
void presetSettings(QSettings& settings, const QString& recordings) {
    settings.setValue(QStringLiteral("Notifications/%1/releaseNotes").arg(AppVersion::versionText()), false);
    settings.setValue(QStringLiteral("Protocol/Settings/recordPath"), recordings);
    settings.setValue(QStringLiteral("Protocol/Settings/recordName"), QStringLiteral("soak"));
    settings.setValue(QStringLiteral("Protocol/Settings/addDate"), false);
}

} // namespace

int main(int argc, char* argv[]) {
    const bool fast = argc > 1 && QByteArray(argv[1]) == "--fast";
    const int first = fast ? 2 : 1;
    if (argc != first + 2 || QByteArray(argv[first]).toInt() <= 0) {
        std::fprintf(stderr, "usage: %s [--fast] SECONDS OUTDIR\n", argv[0]);
        return 2;
    }
    const int seconds = QByteArray(argv[first]).toInt();
    const QString outDir = QDir(QString::fromLocal8Bit(argv[first + 1])).absolutePath();

    std::unique_ptr<FastModel> fastModel;
    if (fast) {
        fastModel.reset(new FastModel);
    } else {
#ifdef MORVANE_LIBFTDI_BACKEND
        dvkCommLib::installLibFtdiBackend();
#endif
    }
    int exitCode = 2;
    {
        ProgramRun program(argc, argv, QStringLiteral("morvane.com"));
        if (program.settingsHeldElsewhere()) {
            return program.refuseSecondStart();
        }
        if (!writePid(outDir)) {
            std::fprintf(stderr, "cannot write %s/morvane.pid\n", qPrintable(outDir));
            return 2;
        }
        const QString recordings = outDir + QStringLiteral("/recordings/");
        QDir().mkpath(recordings);
        presetSettings(program.settings(), recordings);
        createWorkingFolders();
        if (!soakprotocol::installAsLastProtocols()) {
            std::fprintf(stderr, "cannot write the soak protocol into the protocol folder\n");
            return 2;
        }

        SoakTarget target;
        std::unique_ptr<LatencyProbe> latency;
        if (fastModel) {
            latency.reset(new LatencyProbe(*fastModel, outDir));
            target.device = QString::fromLatin1(FastModel::Serial);
            target.rate = QStringLiteral("200kHz");
            target.latency = latency.get();
        }
        SoakRun run(program.openWindow(), seconds, outDir, target);
        run.start();
        program.exec();
        exitCode = run.exitCode();
    }
    qInfo("soak: driver exits with %d", exitCode);
    return exitCode;
}
