// The lists' protocol files through the whole program on a display. A protocol added with the
// dock's add button is on disk as soon as its editor closes: the program is killed right then
// and its file read back. And one whole cycle with every program file unreadable: each box
// shows over the window (pictures of two are taken), and after connecting,
// disconnecting and quitting each file is still on disk byte for byte.
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <csignal>
#include <map>
#include <unistd.h>

#include "childrun.h"
#include "keptprotocolfiles.h"
#include "krylmanager.h"
#include "mainwindowaccess.h"
#include "mainwindowfixture.h"
#include "newprotocoldialog.h"
#include "programfiles.h"
#include "protocoldockwidget.h"
#include "protocoleditor.h"
#include "protocollist.h"
#include "recordsettings.h"
#include "windowdriver.h"

using namespace windowdriver;

namespace {

const QString KeptName = QStringLiteral("Kept after kill");

class ProtocolFilesXvfb : public FreshProtocolFilesTest {
protected:
    ProtocolFilesXvfb() : FreshProtocolFilesTest("files") {}

    // Shows the window and connects the demo with its own controls.
    static std::unique_ptr<MainWindow> connectedByClicks() {
        auto window = makeWindow();
        showAndConnectByClicks(*window);
        return window;
    }
};

// Started by the test below as a separate run of this program: adds a protocol and dies.
TEST_F(ProtocolFilesXvfb, DISABLED_ChildAddsAProtocolThenIsKilled) {
    auto window = connectedByClicks();
    MainWindowAccess access{*window};
    ASSERT_NE(access.protocolDock(), nullptr);
    ModalAnswerer answerer([](QDialog* dialog) {
        if (auto* naming = qobject_cast<NewProtocolDialog*>(dialog)) {
            typeInto(naming->getNameEdit(), KeptName);
            click(naming->getOkButton());
        } else if (auto* editor = qobject_cast<ProtocolEditor*>(dialog)) {
            click(buttonWithText(editor, QStringLiteral("Ok")));
        }
    });
    click(buttonWithTooltip(access.protocolDock(), QStringLiteral("Create a new protocol")));
    ASSERT_NE(access.voltageList()->findProtocolByName(KeptName), nullptr);
    // As a crash or a power cut would: nothing more runs.
    ::kill(::getpid(), SIGKILL);
}

TEST_F(ProtocolFilesXvfb, AProtocolAddedInTheEditorIsOnDiskWhenTheProgramIsKilledRightAfter) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildHomeVariable), home.path());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ProtocolFilesXvfb.DISABLED_ChildAddsAProtocolThenIsKilled"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForFinished(300000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "the child ended by itself:\n"
                                                        << child.readAllStandardOutput().toStdString();
    KrylManager last(home.path() + QStringLiteral("/Morvane/Protocols/last.kryl"), QIODevice::ReadOnly);
    EXPECT_TRUE(last.getProtocolsList(QStringLiteral("voltageprotocols")).contains(KeptName));
}

TEST_F(ProtocolFilesXvfb, EveryProgramFileUnreadableGivesItsBoxesAndIsKeptThroughAWholeCycle) {
    std::map<QString, QByteArray> files;
    for (const char* name : {programfiles::NullFile, programfiles::Vhold0File, programfiles::Ihold0File,
                             programfiles::LastFile, programfiles::DefaultFile, programfiles::LastRunFile}) {
        files[QString::fromLatin1(name)] = unreadableProtocolFile();
        ASSERT_TRUE(writeProgramFile(name, files[QString::fromLatin1(name)]));
    }
    QStringList boxes;
    ModalAnswerer answerer([&boxes](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr) << dialog->windowTitle().toStdString();
        EXPECT_TRUE(box->isVisible());
        if (boxes.isEmpty()) {
            snapshot(QStringLiteral("unreadable_shipped_protocol_file_box"));
        } else if (box->text().contains(QStringLiteral("It was moved to"))) {
            snapshot(QStringLiteral("unreadable_protocol_file_moved_box"));
        }
        boxes << box->text().section(QStringLiteral(":\n"), 0, 0);
        click(box->buttons().value(0));
    });
    auto window = connectedByClicks();
    MainWindowAccess access{*window};
    ASSERT_NE(access.protocolDock(), nullptr);
    access.voltageList()->onSaveLastProtocol();
    click(connectButton(*window));
    ASSERT_EQ(access.protocolDock(), nullptr);
    window.reset();

    const QString missingLast = QStringLiteral("No file protocols from last Morvane execution ")
                                + programfiles::path(programfiles::LastFile) + QStringLiteral(" found");
    const QString stop = QStringLiteral("Failed to load stop protocols");
    const QString defaults = QStringLiteral("Failed to load the file of deafult protocols");
    EXPECT_EQ(boxes, QStringList({stop, QStringLiteral("Failed to load protocol for offset compensation"), missingLast,
                                  defaults, stop, QStringLiteral("Failed to load protocol for resting potential"),
                                  missingLast, defaults, QStringLiteral("Failed to load last executed protocol")}));
    for (const auto& file : files) {
        EXPECT_TRUE(keptWhole(file.first, file.second)) << file.first.toStdString();
    }
}

} // namespace
