// Protocol files the program cannot read, met through the connected window: each gives the box
// of its file, and each is still on disk byte for byte (where it was, or moved aside whole)
// after a connect, disconnect and quit cycle. An empty home still starts on the defaults.
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QSettings>

#include <functional>
#include <map>
#include <random>

#include "errortexts.h"
#include "keptprotocolfiles.h"
#include "mainwindowaccess.h"
#include "mainwindowfixture.h"
#include "programfiles.h"
#include "protocollist.h"
#include "recordsettings.h"

namespace {

using namespace ProtocolStatus;

// The error of a box's text: what stands before its advice.
QString errorOf(const QString& boxText) {
    return boxText.section(QStringLiteral(":\n"), 0, 0);
}

QString error(ProtocolListStatus_t status) {
    return protocolListCode2error(status);
}

class HostileProtocolFiles : public FreshProtocolFilesTest {
protected:
    HostileProtocolFiles() : FreshProtocolFilesTest("hostile") {}

    // Connects the demo, lets `whileConnected` act, disconnects and closes the window; answers
    // the errors of the boxes seen, in order.
    static QStringList cycle(const std::function<void(MainWindowAccess&)>& whileConnected = {}) {
        QStringList boxes;
        ModalAnswerer answerer([&boxes](QDialog* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            boxes << (box != nullptr ? errorOf(box->text()) : dialog->windowTitle());
        });
        auto window = shownWindowOn("Dravik Demo");
        MainWindowAccess access{*window};
        EXPECT_NE(access.protocolDock(), nullptr);
        if (whileConnected && access.protocolDock() != nullptr) {
            whileConnected(access);
        }
        press(*window);
        EXPECT_EQ(access.protocolDock(), nullptr);
        window.reset();
        return boxes;
    }
};

TEST_F(HostileProtocolFiles, AnEmptyHomeStartsOnTheDefaultsAfterItsNotices) {
    QDir(programfiles::folder()).removeRecursively();
    createWorkingFolders();
    int rows = 0;
    const QStringList boxes = cycle([&rows](MainWindowAccess& access) { rows = access.voltageList()->count(); });
    EXPECT_EQ(boxes, QStringList({error(ProtocolListPreviousRunFileMissing), error(ProtocolListPreviousRunFileMissing)}));
    EXPECT_GT(rows, 0);
    EXPECT_TRUE(QFile::exists(programfiles::path(programfiles::LastFile)));
}

TEST_F(HostileProtocolFiles, EachGivesItsBoxAndStaysOnDiskWhole) {
    const QString last = programfiles::LastFile;
    const QString missingLast = error(ProtocolListPreviousRunFileMissing);
    struct Case {
        const char* what;
        std::map<QString, QByteArray> files;
        QStringList boxes;
    };
    const QStringList allSixBoxes{error(ProtocolListStopFileFailed),    error(ProtocolListOffsetFileFailed),
                                  missingLast,                          error(ProtocolListDefaultFileFailed),
                                  error(ProtocolListStopFileFailed),    error(ProtocolListRestingFileFailed),
                                  missingLast,                          error(ProtocolListDefaultFileFailed)};
    std::map<QString, QByteArray> allSix;
    for (const char* name : {programfiles::NullFile, programfiles::Vhold0File, programfiles::Ihold0File,
                             programfiles::LastFile, programfiles::DefaultFile, programfiles::LastRunFile}) {
        allSix[name] = garbageBytes(64 * 1024);
    }
    const Case cases[] = {
        // The voltage list moves the file aside; the current list then finds none.
        {"corrupt last", {{last, unreadableProtocolFile()}}, {missingLast, missingLast}},
        {"64 KiB of garbage as last", {{last, garbageBytes(64 * 1024)}}, {missingLast, missingLast}},
        {"last nested 200,000 deep", {{last, nestedProtocolFile(200000)}}, {missingLast, missingLast}},
        // Said for what it is; the current list then finds none.
        {"last over 64 MiB",
         {{last, QByteArray(64 * 1024 * 1024 + 1, 'a')}},
         {QStringLiteral("The file ") + programfiles::path(last)
              + QStringLiteral(" is larger than the 64 MiB a protocol file may hold"),
          missingLast}},
        {"all six garbage", allSix, allSixBoxes},
        {"garbage vhold0 beside a last nested 50,000 deep",
         {{programfiles::Vhold0File, garbageBytes(64 * 1024)}, {last, nestedProtocolFile(50000)}},
         {error(ProtocolListOffsetFileFailed), missingLast, missingLast}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        for (const auto& file : c.files) {
            ASSERT_TRUE(writeProgramFile(file.first, file.second));
        }
        // "Save last" is what reads the last run back: there is none, or it cannot be read.
        const QStringList boxes = cycle([](MainWindowAccess& access) { access.voltageList()->onSaveLastProtocol(); });
        EXPECT_EQ(boxes, c.boxes + QStringList{error(ProtocolListLastRunFileFailed)});
        for (const auto& file : c.files) {
            EXPECT_TRUE(keptWhole(file.first, file.second)) << file.first.toStdString();
        }
    }
}

} // namespace
