// The program's start with settings it cannot keep: one box over the window says so and why,
// and the settings folder is left as it was. Each test starts the program as main does, so the
// tests run one to a process (shards). The read-only disk is a small tmpfs: it needs root.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cerrno>
#include <cstring>

#include "appversion.h"
#include "mainwindow.h"
#include "programrun.h"
#include "tmpfsmount.h"

namespace {

struct Box {
    QString title;
    QString text;
    bool overWindow;
};

// Home and settings folders of this process, set before the program opens its settings.
class StartFolders {
public:
    StartFolders() {
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
        QDir().mkpath(settingsFolder());
    }
    QString settingsFolder() const { return home.path() + "/.config/Quarnell S.R.L."; }
    QString settingsFile() const { return settingsFolder() + "/Morvane.conf"; }
    QStringList files() const { return QDir(settingsFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QByteArray settingsBytes() const {
        QFile file(settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // What a person set in an earlier run: no release notes.
    void presetSettings() const {
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Notifications]\n" + AppVersion::versionText().toUtf8() + "\\releaseNotes=false\n");
    }

private:
    QTemporaryDir home;
};

// Starts the program, lets its event loop run past the start and answers every box of it.
std::vector<Box> startProgram() {
    std::vector<Box> boxes;
    int argc = 1;
    char name[] = "programstart_tests";
    char* argv[] = {name, nullptr};
    ProgramRun run(argc, argv, QStringLiteral("morvane.com"));
    QPointer<MainWindow> window;
    QTimer answerer;
    answerer.setInterval(5);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes.push_back({box->windowTitle(), box->text(), window && box->parentWidget() == window.data()});
            box->accept();
        }
    });
    answerer.start();
    window = &run.openWindow();
    // Queued behind whatever the start left for the event loop.
    bool pastStart = false;
    QTimer::singleShot(0, [&] { pastStart = true; });
    QDeadlineTimer deadline(30000);
    while (!pastStart && !deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_TRUE(pastStart);
    return boxes;
}

TEST(ProgramStart, SettingsThatAreKeptAreNotMentioned) {
    StartFolders folders;
    ASSERT_NO_FATAL_FAILURE(folders.presetSettings());
    const std::vector<Box> boxes = startProgram();
    EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
    EXPECT_TRUE(folders.settingsBytes().contains("version=" + AppVersion::versionText().toUtf8()));
}

TEST(ProgramStart, ReadOnlySettingsAreToldOnceOverTheWindow) {
    StartFolders folders;
    TmpfsMount disk;
    const QString why = disk.mount(folders.settingsFolder(), "size=1m");
    if (!why.isEmpty()) {
        GTEST_SKIP() << "read-only settings not tested: " << why.toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(folders.presetSettings());
    const QString readOnly = disk.makeReadOnly();
    ASSERT_TRUE(readOnly.isEmpty()) << readOnly.toStdString();
    const QByteArray before = folders.settingsBytes();
    const QStringList filesBefore = folders.files();

    const std::vector<Box> boxes = startProgram();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Morvane");
    EXPECT_EQ(boxes[0].text, "Settings changed during this run will not be kept.\n\nThe settings file\n" +
                                 QDir::toNativeSeparators(folders.settingsFile()) +
                                 "\ncannot be written: " + QString::fromLocal8Bit(std::strerror(EROFS)) + ".");
    EXPECT_TRUE(boxes[0].overWindow);
    EXPECT_EQ(folders.settingsBytes(), before);
    EXPECT_EQ(folders.files(), filesBefore);
}

} // namespace
