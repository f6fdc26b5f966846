// The program's start with settings it cannot keep: one box over the window says so and why,
// and the settings folder is left as it was. Each test starts the program as main does, so the
// tests run one to a process (shards, one per test). The read-only disk is a small tmpfs: it needs root.
#include <gtest/gtest.h>

#include <QApplication>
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
#include "bindmount.h"
#include "mainwindow.h"
#include "mainwindowfixture.h"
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

// The program as main runs it, every box it shows answered and kept.
class AnsweredProgram {
public:
    AnsweredProgram() : run(argc, argv, QStringLiteral("morvane.com")) {
        answerer.setInterval(5);
        QObject::connect(&answerer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.push_back({box->windowTitle(), box->text(), window && box->parentWidget() == window.data()});
                box->accept();
            }
        });
        answerer.start();
        window = &run.openWindow();
    }
    // Lets the event loop run past what the program left for it so far.
    void settle() {
        bool past = false;
        QTimer::singleShot(0, [&past] { past = true; });
        EXPECT_TRUE(processUntil([&past] { return past; }, 30000));
    }
    MainWindow& mainWindow() { return *window; }
    // The user closes the window, and the program ends as main ends it.
    int quit() {
        QTimer::singleShot(0, window.data(), [this] {
            window->close();
            QCoreApplication::quit();
        });
        return run.exec();
    }

    std::vector<Box> boxes;

private:
    int argc = 1;
    char name[19] = "programstart_tests";
    char* argv[2] = {name, nullptr};
    ProgramRun run;
    QPointer<MainWindow> window;
    QTimer answerer;
};

// Starts the program, lets its event loop run past the start and answers every box of it.
// The preset settings on a small disk made read-only before the program starts; the test is
// skipped, by name, where that cannot be done.
class ReadOnlySettings : public ::testing::Test {
protected:
    void SetUp() override {
        QString why = disk.mount(folders.settingsFolder(), "size=1m");
        if (why.isEmpty()) {
            folders.presetSettings();
            why = disk.makeReadOnly();
            EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        }
        if (!why.isEmpty()) {
            GTEST_SKIP() << "read-only settings not tested: " << why.toStdString();
        }
        before = folders.settingsBytes();
    }

    StartFolders folders;
    TmpfsMount disk;
    QByteArray before;
};

std::vector<Box> startProgram() {
    AnsweredProgram program;
    program.settle();
    return program.boxes;
}

TEST(ProgramStart, SettingsThatAreKeptAreNotMentioned) {
    StartFolders folders;
    ASSERT_NO_FATAL_FAILURE(folders.presetSettings());
    const std::vector<Box> boxes = startProgram();
    EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
    EXPECT_TRUE(folders.settingsBytes().contains("version=" + AppVersion::versionText().toUtf8()));
}

TEST_F(ReadOnlySettings, AreToldOnceOverTheWindow) {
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

// Settings read-only from the start, then a disconnection or the end: the box of the start
// counts as told, so it is the only one.
class ReadOnlyFromTheStart : public ReadOnlySettings, public ::testing::WithParamInterface<bool> {};

TEST_P(ReadOnlyFromTheStart, ToldAtTheStartOnly) {
    AnsweredProgram program;
    program.settle();
    ASSERT_EQ(program.boxes.size(), 1u);
    MainWindow& window = program.mainWindow();
    if (GetParam()) {
        seedLastRunProtocols();
        window.onDevicesListChanged(DemoNames);
        deviceCombo(window)->setCurrentText("Dravik Demo");
        connectButton(window)->click();
        ASSERT_EQ(connectButton(window)->text(), "Disconnect");
        window.onLsbNoise(true);
        connectButton(window)->click();
        ASSERT_EQ(connectButton(window)->text(), "Connect");
    }
    EXPECT_EQ(program.quit(), 0);

    std::vector<QString> settingsBoxes;
    for (const Box& box : program.boxes) {
        if (box.text.startsWith("Settings changed during this run will not be kept.")) {
            settingsBoxes.push_back(box.text);
        }
    }
    EXPECT_EQ(settingsBoxes.size(), 1u);
    EXPECT_EQ(folders.settingsBytes(), before);
}

INSTANTIATE_TEST_SUITE_P(Settings, ReadOnlyFromTheStart, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ThenADisconnection" : "ThenTheEnd");
                         });

// The settings folder made read-only while the program runs (a read-only bind mount: the
// program holds its lock file open for writing): the user hears once, at the disconnection or
// else at the end, that this run's settings were not kept, and the file stays as it was.
struct LateRefusal {
    const char* name;
    bool disconnect;
};

class ProgramEnd : public ::testing::TestWithParam<LateRefusal> {};

TEST_P(ProgramEnd, SettingsRefusedDuringTheRunAreToldOnce) {
    StartFolders folders;
    ASSERT_NO_FATAL_FAILURE(folders.presetSettings());
    AnsweredProgram program;
    program.settle();
    ASSERT_TRUE(program.boxes.empty()) << program.boxes.front().text.toStdString();
    BindMount readOnly;
    const QString why = readOnly.mount(folders.settingsFolder(), true);
    if (!why.isEmpty()) {
        GTEST_SKIP() << "settings made read-only during the run not tested: " << why.toStdString();
    }
    const QByteArray before = folders.settingsBytes();

    // A person who has connected before: the protocol lists of the last run are there.
    seedLastRunProtocols();
    MainWindow& window = program.mainWindow();
    window.onDevicesListChanged(DemoNames);
    deviceCombo(window)->setCurrentText("Dravik Demo");
    connectButton(window)->click();
    ASSERT_EQ(connectButton(window)->text(), "Disconnect");
    window.onLsbNoise(true);
    if (GetParam().disconnect) {
        connectButton(window)->click();
        ASSERT_EQ(connectButton(window)->text(), "Connect");
        EXPECT_EQ(program.boxes.size(), 1u) << "told at the disconnection";
    }
    EXPECT_EQ(program.quit(), 0);

    const QString text = "Settings changed during this run will not be kept.\n\nThe settings file\n" +
                         QDir::toNativeSeparators(folders.settingsFile()) +
                         "\ncannot be written: " + QString::fromLocal8Bit(std::strerror(EROFS)) + ".";
    ASSERT_EQ(program.boxes.size(), 1u);
    EXPECT_EQ(program.boxes[0].title, "Morvane");
    EXPECT_EQ(program.boxes[0].text, text);
    EXPECT_EQ(program.boxes[0].overWindow, GetParam().disconnect);
    EXPECT_EQ(folders.settingsBytes(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramEnd,
                         ::testing::Values(LateRefusal{"AtTheDisconnection", true}, LateRefusal{"AtTheEnd", false}),
                         [](const ::testing::TestParamInfo<LateRefusal>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
