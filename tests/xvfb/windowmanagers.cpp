#include "windowmanagers.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

QString WindowManagers::program() {
    return QStandardPaths::findExecutable(QStringLiteral("openbox"));
}

QString WindowManagers::start(const QString& display, int screens) {
    const QString openbox = program();
    if (openbox.isEmpty()) {
        return QStringLiteral("openbox is not installed (scripts/setup.sh installs it)");
    }
    if (!home.isValid()) {
        return QStringLiteral("no temporary folder for openbox's home");
    }
    QStringList ready;
    for (int number = 0; number < screens; number++) {
        // Openbox runs its start-up command once it manages the screen.
        ready << home.filePath(QStringLiteral("ready%1").arg(number));
        auto manager = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display + QStringLiteral(".%1").arg(number));
        // Its log and settings stay out of the user's home.
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        manager->setProcessEnvironment(env);
        manager->setProcessChannelMode(QProcess::MergedChannels);
        manager->start(openbox, {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                                 QStringLiteral("touch ") + ready.back()});
        managers.push_back(std::move(manager));
    }
    // Nothing of this program's waits on them meanwhile: a short pause between looks.
    QString failed;
    QElapsedTimer clock;
    clock.start();
    auto allReady = [&ready] {
        return std::all_of(ready.begin(), ready.end(), [](const QString& file) { return QFileInfo::exists(file); });
    };
    while (failed.isEmpty() && !allReady() && clock.elapsed() < 60000) {
        for (const auto& manager : managers) {
            if (failed.isEmpty() && (manager->state() == QProcess::NotRunning || manager->waitForFinished(0))) {
                failed = QStringLiteral("openbox ended at start: ") + QString::fromLocal8Bit(manager->readAll());
            }
        }
        QThread::msleep(20);
    }
    for (const QString& file : ready) {
        if (failed.isEmpty() && !QFileInfo::exists(file)) {
            failed = QStringLiteral("openbox did not take its screen within a minute");
        }
    }
    return failed;
}

WindowManagers::~WindowManagers() {
    for (const auto& manager : managers) {
        manager->terminate();
    }
    for (const auto& manager : managers) {
        if (!manager->waitForFinished(10000)) {
            manager->kill();
            manager->waitForFinished();
        }
    }
}
