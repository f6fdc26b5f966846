#ifndef TESTS_APP_PROGRAMSTART_ENDINGRUN_H
#define TESTS_APP_PROGRAMSTART_ENDINGRUN_H

// The program started as main starts it, in this process, with its own home and settings
// folders and its standard output caught, to be ended from outside by a test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>

#include "abf.h"
#include "appversion.h"
#include "heldrecordings.h"
#include "mainwindow.h"
#include "programrun.h"

// Named: the unity build may share a unit with the other start tests.
namespace programendingtest {

// Home and settings folders of this process, set before the program opens its settings.
class Home {
public:
    explicit Home(bool releaseNotes) {
        qputenv("HOME", dir.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (dir.path() + "/.config").toLocal8Bit());
        QDir().mkpath(settingsFolder());
        if (!releaseNotes) {
            startedBefore();
        }
    }
    // As a person who has started this version before: no release notes.
    void startedBefore() const {
        QFile file(settingsFolder() + "/Morvane.conf");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Notifications]\n" + AppVersion::versionText().toUtf8() + "\\releaseNotes=false\n");
    }
    QString path() const { return dir.path(); }
    QString settingsFolder() const { return dir.path() + "/.config/Quarnell S.R.L."; }
    QByteArray settings() const {
        QFile file(settingsFolder() + "/Morvane.conf");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Every labbook's lines, as on disk.
    QString labbooks() const {
        QString all;
        QDirIterator it(dir.path() + "/Morvane/Labbooks", {"*.txt"}, QDir::Files);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly)) {
                all += QString::fromUtf8(file.readAll());
            }
        }
        return all;
    }

private:
    QTemporaryDir dir;
};

// This process's standard output goes to a file while the object lives.
class StdoutCapture {
public:
    StdoutCapture() {
        EXPECT_TRUE(file.open());
        std::fflush(stdout);
        saved = ::dup(STDOUT_FILENO);
        ::dup2(file.handle(), STDOUT_FILENO);
    }
    ~StdoutCapture() { restore(); }
    QString text() {
        restore();
        QFile read(file.fileName());
        return read.open(QIODevice::ReadOnly) ? QString::fromUtf8(read.readAll()) : QString();
    }

private:
    void restore() {
        if (saved >= 0) {
            std::fflush(stdout);
            ::dup2(saved, STDOUT_FILENO);
            ::close(saved);
            saved = -1;
        }
    }
    QTemporaryFile file;
    int saved = -1;
};

// The program as main runs it. Once `sent` is set, a box a person would have to answer is
// noted in `waited` and closed, so the test goes on and fails by name; an ending that does not
// come within its bound is noted and the window closed.
class Program {
public:
    Program() : run(argc, argv, QStringLiteral("morvane.com")) {
        watcher.setInterval(5);
        QObject::connect(&watcher, &QTimer::timeout, [this] { watch(); });
        watcher.start();
    }
    MainWindow& open() {
        window = &run.openWindow();
        return *window;
    }
    int exec() { return run.exec(); }
    // A signal, or 0: the session manager's end of the session, a quit sent to the application.
    void send(int signal) {
        sent = true;
        sentAt.start();
        if (signal != 0) {
            std::raise(signal);
            return;
        }
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
    }

    // Called on every tick, before the watch: the test's own steps.
    std::function<void()> step;
    bool sent = false;
    QStringList waited;
    bool endedLate = false;
    QPointer<MainWindow> window;

private:
    void watch() {
        if (step) {
            step();
        }
        if (!sent) {
            return;
        }
        // The program had its time to answer it.
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (box != nullptr && sentAt.elapsed() > 5000) {
            const auto* message = qobject_cast<QMessageBox*>(box);
            waited << box->windowTitle() + ": " + (message ? message->text() : QString());
            box->reject();
        }
        if (sentAt.elapsed() > 60000 && !endedLate) {
            endedLate = true;
            if (window) {
                window->close();
            }
            QCoreApplication::quit();
        }
    }

    int argc = 1;
    char name[19] = "programstart_tests";
    char* argv[2] = {name, nullptr};
    ProgramRun run;
    QTimer watcher;
    QElapsedTimer sentAt;
};

const QString EndsOn = QStringLiteral("The program ends on %1, as when its window is closed; boxes that would wait "
                                      "are written here and in the labbook");

constexpr qint64 HeldBytes = 27648;

// A recording held with no place to go: its folder and the folders that would take it are
// gone, files of their names where they were. Its box goes to `box`, as a recorder's does.
// The size on disk, as the system tells it.
inline qint64 holdWithoutAPlace(const QString& folder,
                                const HeldRecordings::RetrySink& box = HeldRecordings::RetrySink()) {
    const QString path = folder + "/held_000.abf";
    EXPECT_TRUE(QDir().mkpath(folder));
    auto file = std::make_unique<ABF>();
    EXPECT_EQ(file->Open(path, QIODevice::ReadWrite), ABF::Done);
    const QByteArray samples(int(HeldBytes), '\x11');
    EXPECT_EQ(file->write(samples), samples.size());
    struct stat st {};
    EXPECT_EQ(::fstat(file->handle(), &st), 0);
    EXPECT_TRUE(QDir(folder).removeRecursively());
    for (const QString& blocked : {folder, folder + "_recovered", QDir::homePath() + "/Morvane/Recordings"}) {
        QDir(blocked).removeRecursively();
        QDir().mkpath(QFileInfo(blocked).absolutePath());
        QFile stone(blocked);
        EXPECT_TRUE(stone.open(QIODevice::WriteOnly)) << blocked.toStdString();
    }
    // Refused as a recorder finds it refused.
    QString refusals;
    EXPECT_TRUE(HeldRecordings::restore(*file, path, refusals).isEmpty());
    HeldRecordings::instance().hold(std::move(file), 0, path, refusals, HeldRecordings::EndedWithProtocol, box,
                                    HeldRecordings::TextSink());
    return qint64(st.st_size);
}

} // namespace programendingtest

#endif
