// The protocols folder failing every way it can (removed, read-only, a plain file in its place,
// a full disk) at every moment the lists meet it (an accepted edit, a copy, the folder usable
// again, a connection, a disconnection, the window's close), through the real window. One
// window per way walks the moments in turn. Whatever the folder does, every change stays in
// the lists until the window closes and is on disk once the folder takes it; every box names
// the folder and the system's reason and none asks to report an error.
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSpinBox>

#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "bindmount.h"
#include "keptprotocolfiles.h"
#include "mainwindowaccess.h"
#include "mainwindowfixture.h"
#include "messagecatcher.h"
#include "programfiles.h"
#include "protocoldockwidget.h"
#include "protocoleditor.h"
#include "protocollist.h"
#include "tmpfsmount.h"
#include "windowdriver.h"

using namespace windowdriver;

namespace {

enum class Way { Removed, ReadOnly, PlainFile, FullDisk };

struct FolderWay {
    const char* name;
    Way way;
    // The system's error the boxes name; 0 where the folder is made again and takes the files.
    int error;
};

void PrintTo(const FolderWay& way, std::ostream* out) {
    *out << way.name;
}

// The lines of the voltage section of "last" as the disk holds it, read as plain text.
QList<QByteArray> voltageLines() {
    QFile file(programfiles::path(programfiles::LastFile));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    const int open = lines.indexOf("<voltageprotocols>");
    const int close = lines.indexOf("</voltageprotocols>");
    return open < 0 || close < open ? QList<QByteArray>() : lines.mid(open + 1, close - open - 1);
}

QStringList namesOnDisk() {
    const QList<QByteArray> lines = voltageLines();
    QStringList names;
    for (int i = 0; i + 1 < lines.size(); i++) {
        if (lines.at(i) == "\t\t<name>") {
            names << QString::fromUtf8(lines.at(i + 1).mid(3));
        }
    }
    return names;
}

// The sweeps the disk holds for the protocol `name`, or -1.
int sweepsOnDisk(const QString& name) {
    const QList<QByteArray> lines = voltageLines();
    const int at = lines.indexOf("\t\t\t" + name.toUtf8());
    for (int i = at; at >= 0 && i + 1 < lines.size() && lines.at(i) != "\t</protocol>"; i++) {
        if (lines.at(i) == "\t\t<sweeps>") {
            return lines.at(i + 1).trimmed().toInt();
        }
    }
    return -1;
}

class FolderWaysXvfb : public FreshProtocolFilesTest, public ::testing::WithParamInterface<FolderWay> {
protected:
    FolderWaysXvfb() : FreshProtocolFilesTest("ways") {}

    void SetUp() override {
        FreshProtocolFilesTest::SetUp();
        const Way way = GetParam().way;
        if ((way == Way::ReadOnly || way == Way::FullDisk) && ::geteuid() != 0) {
            GTEST_SKIP() << GetParam().name << ": a read-only bind mount or a small tmpfs needs root";
        }
        if (way == Way::FullDisk) {
            const QString why = disk.mount(folder, "size=1m");
            ASSERT_TRUE(why.isEmpty()) << why.toStdString();
            seedLastRunProtocols();
        }
    }

    void TearDown() override {
        window.reset();
        heal();
        readOnly.reset();
        QDir(folder + QStringLiteral(".away")).removeRecursively();
        FreshProtocolFilesTest::TearDown();
    }

    // The folder stops taking files. A removed folder is made again at the next write, so it is
    // removed again for each moment; the other ways last until healed.
    void fail() {
        switch (GetParam().way) {
        case Way::Removed:
            ASSERT_TRUE(QDir(folder).removeRecursively());
            break;
        case Way::ReadOnly:
            if (!readOnly) {
                readOnly = std::make_unique<BindMount>();
                const QString why = readOnly->mount(folder, true);
                ASSERT_TRUE(why.isEmpty()) << why.toStdString();
            }
            break;
        case Way::PlainFile:
            if (QFileInfo(folder).isDir()) {
                // Moved away whole, as a person tidying up might: it comes back as it was.
                ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".away")));
                QFile plain(folder);
                ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
            }
            break;
        case Way::FullDisk:
            if (!QFile::exists(folder + QStringLiteral("/filler"))) {
                ASSERT_NO_FATAL_FAILURE(disk.fill());
            }
            break;
        }
    }

    void heal() {
        switch (GetParam().way) {
        case Way::Removed:
            break;
        case Way::ReadOnly:
            readOnly.reset();
            break;
        case Way::PlainFile:
            if (QFileInfo(folder).isFile()) {
                QFile::remove(folder);
                QDir().rename(folder + QStringLiteral(".away"), folder);
            }
            break;
        case Way::FullDisk:
            QFile::remove(folder + QStringLiteral("/filler"));
            break;
        }
    }

    bool refusing() const { return GetParam().error != 0; }

    // The boxes shown since the last look: `count` of them, each naming the folder and, where
    // the folder refuses, the system's reason; none asks to report an error, and nothing was
    // logged as critical (which would be such a box).
    void expectBoxes(int count) {
        EXPECT_EQ(boxes.size(), count) << boxes.join(QStringLiteral("\n---\n")).toStdString();
        for (const QString& text : boxes) {
            EXPECT_TRUE(text.contains(folder)) << text.toStdString();
            if (refusing() && !text.contains(QStringLiteral(" can be written again")) &&
                !text.contains(QStringLiteral("It was made again"))) {
                EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(GetParam().error)))) << text.toStdString();
            }
            EXPECT_FALSE(text.contains(QStringLiteral("Please report"))) << text.toStdString();
        }
        const std::vector<std::string> critical = MessageCatcher<QtCriticalMsg>::take();
        EXPECT_TRUE(critical.empty()) << critical.front();
        seen << boxes;
        boxes.clear();
    }

    ProtocolList* voltage() { return MainWindowAccess{*window}.voltageList(); }

    // Every change made so far is in the list.
    void expectHeld() {
        ASSERT_NE(MainWindowAccess{*window}.protocolDock(), nullptr);
        const QStringList names = voltage()->getProtocolNames();
        for (const QString& name : made) {
            EXPECT_TRUE(names.contains(name)) << name.toStdString() << " not in " << names.join(',').toStdString();
        }
        ASSERT_NE(voltage()->findProtocolByName(QStringLiteral("Steps")), nullptr);
        EXPECT_EQ(voltage()->findProtocolByName(QStringLiteral("Steps"))->getSweepsNum(), 4);
    }

    // Every change in `expected` is on disk, and none of `absent`.
    static void expectOnDisk(const QStringList& expected, const QStringList& absent = {}) {
        const QStringList names = namesOnDisk();
        for (const QString& name : expected) {
            EXPECT_TRUE(names.contains(name)) << name.toStdString() << " not on disk: " << names.join(',').toStdString();
        }
        for (const QString& name : absent) {
            EXPECT_FALSE(names.contains(name)) << name.toStdString() << " on disk";
        }
        EXPECT_EQ(sweepsOnDisk(QStringLiteral("Steps")), 4);
    }

    void connectDemo() {
        choose(deviceCombo(*window), QStringLiteral("Dravik Demo"));
        click(connectButton(*window));
        ASSERT_NE(MainWindowAccess{*window}.protocolDock(), nullptr);
    }

    void disconnectDemo() {
        click(connectButton(*window));
        ASSERT_EQ(MainWindowAccess{*window}.protocolDock(), nullptr);
    }

    // "Steps" to 4 sweeps in its editor, accepted with Ok.
    void editSteps() {
        editing = true;
        voltage()->setCurrentItem(voltage()->findProtocolByName(QStringLiteral("Steps")));
        voltage()->onEditProtocol();
        EXPECT_FALSE(editing) << "the editor did not open";
    }

    void copy(const QString& name) {
        voltage()->setCurrentItem(voltage()->findProtocolByName(name));
        voltage()->onCopyProtocol();
        made << QStringLiteral("Copy of ") + name;
    }

    const QString folder = programfiles::folder().chopped(1);
    MessageCatcher<QtCriticalMsg> critical;
    TmpfsMount disk;
    std::unique_ptr<BindMount> readOnly;
    std::unique_ptr<MainWindow> window;
    // The protocols the user added; "Steps" at 4 sweeps is the edit.
    QStringList made;
    QStringList boxes;
    QStringList seen;
    bool editing = false;
    ModalAnswerer answerer{[this](QDialog* dialog) {
        if (auto* editor = qobject_cast<ProtocolEditor*>(dialog)) {
            editor->getSweepsNumEdit()->setValue(4);
            click(buttonWithText(editor, QStringLiteral("Ok")));
            editing = false;
        } else if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            boxes << box->text();
            snapshot(QStringLiteral("protocols_folder_%1_box_%2")
                         .arg(QString::fromLatin1(GetParam().name))
                         .arg(seen.size() + boxes.size()));
            click(box->buttons().value(0));
        }
    }};
};

TEST_P(FolderWaysXvfb, EveryChangeStaysInTheListsAndReachesTheDiskOnceTheFolderTakesIt) {
    const bool refuses = refusing();
    window = makeWindow();
    ASSERT_NO_FATAL_FAILURE(showAndConnectByClicks(*window));
    ASSERT_NE(MainWindowAccess{*window}.protocolDock(), nullptr);
    expectBoxes(0);

    {
        SCOPED_TRACE("at an accepted edit");
        ASSERT_NO_FATAL_FAILURE(fail());
        editSteps();
        expectBoxes(1);
        expectHeld();
    }
    {
        SCOPED_TRACE("at a copy");
        ASSERT_NO_FATAL_FAILURE(fail());
        copy(QStringLiteral("Holding"));
        // The refusal was said at the edit: a removal made good is a new one.
        expectBoxes(refuses ? 0 : 1);
        expectHeld();
        if (refuses) {
            heal();
            EXPECT_FALSE(namesOnDisk().contains(QStringLiteral("Copy of Holding")));
            EXPECT_EQ(sweepsOnDisk(QStringLiteral("Steps")), 10);
            ASSERT_NO_FATAL_FAILURE(fail());
        } else {
            expectOnDisk(made);
        }
    }
    {
        SCOPED_TRACE("with the folder usable again");
        heal();
        ASSERT_NO_FATAL_FAILURE(disconnectDemo());
        expectBoxes(refuses ? 1 : 0);
        expectOnDisk(made);
    }
    {
        SCOPED_TRACE("at connection");
        ASSERT_NO_FATAL_FAILURE(fail());
        ASSERT_NO_FATAL_FAILURE(connectDemo());
        expectBoxes(1);
        expectHeld();
        copy(QStringLiteral("Steps"));
        expectBoxes(0);
        expectHeld();
        heal();
        ASSERT_NO_FATAL_FAILURE(disconnectDemo());
        expectBoxes(refuses ? 1 : 0);
        expectOnDisk(made);
    }
    {
        SCOPED_TRACE("at disconnection");
        ASSERT_NO_FATAL_FAILURE(connectDemo());
        expectBoxes(0);
        ASSERT_NO_FATAL_FAILURE(fail());
        ASSERT_NO_FATAL_FAILURE(disconnectDemo());
        expectBoxes(1);
        ASSERT_NO_FATAL_FAILURE(connectDemo());
        expectBoxes(0);
        expectHeld();
    }
    {
        SCOPED_TRACE("at the window's close");
        ASSERT_NO_FATAL_FAILURE(fail());
        copy(QStringLiteral("Ramp"));
        expectBoxes(refuses ? 0 : 1);
        expectHeld();
        ASSERT_NO_FATAL_FAILURE(fail());
        window.reset();
        const QStringList closing = boxes;
        expectBoxes(1);
        if (refuses) {
            ASSERT_EQ(closing.size(), 1);
            EXPECT_TRUE(closing.first().startsWith(QStringLiteral("Changes to the protocols are not kept: the protocols folder ") +
                                                   folder + QStringLiteral(" cannot be written:\n") +
                                                   QString::fromLocal8Bit(std::strerror(GetParam().error)) +
                                                   QStringLiteral(".\nNot kept:\nVoltage protocols: ")))
                << closing.first().toStdString();
            EXPECT_TRUE(closing.first().contains(QStringLiteral("\"Copy of Ramp\""))) << closing.first().toStdString();
            heal();
            expectOnDisk(made.mid(0, made.size() - 1), {QStringLiteral("Copy of Ramp")});
        } else {
            expectOnDisk(made);
        }
    }
}

// A read-only folder at the run's first connection: read as usual, so the user's own protocol
// is offered, and said once; nothing on disk changes through a whole run.
class ReadOnlyFolderXvfb : public FreshProtocolFilesTest {
protected:
    ReadOnlyFolderXvfb() : FreshProtocolFilesTest("readonly") {}
};

TEST_F(ReadOnlyFolderXvfb, ItsProtocolsAreReadAndTheUserIsToldOnceThatChangesAreNotKept) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a read-only bind mount needs root";
    }
    const QString folder = programfiles::folder().chopped(1);
    QFile last(programfiles::path(programfiles::LastFile));
    ASSERT_TRUE(last.open(QIODevice::ReadOnly));
    QByteArray mine = last.readAll();
    last.close();
    mine.replace("\t\t\tSteps\n", "\t\t\tMy steps\n");
    ASSERT_TRUE(writeProgramFile(programfiles::LastFile, mine));
    BindMount readOnly;
    const QString why = readOnly.mount(folder, true);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    QStringList boxes;
    ModalAnswerer answerer([&boxes](QDialog* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            boxes << box->text();
            snapshot(QStringLiteral("read_only_protocols_folder_box"));
            click(box->buttons().value(0));
        }
    });
    MessageCatcher<QtCriticalMsg> critical;
    auto window = makeWindow();
    showAndConnectByClicks(*window);
    MainWindowAccess access{*window};
    ASSERT_NE(access.protocolDock(), nullptr);
    EXPECT_TRUE(access.voltageList()->getProtocolNames().contains(QStringLiteral("My steps")));
    click(connectButton(*window));
    click(connectButton(*window));
    window.reset();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Morvane cannot write the folder ") + folder +
                                 QStringLiteral(":\nRead-only file system.\nThe protocols in it are loaded; changes to "
                                                "them are not kept until the folder can be written.")});
    EXPECT_TRUE(critical.take().empty());
    EXPECT_TRUE(keptWhole(programfiles::LastFile, mine));
}

INSTANTIATE_TEST_SUITE_P(Ways, FolderWaysXvfb,
                         ::testing::Values(FolderWay{"Removed", Way::Removed, 0},
                                           FolderWay{"ReadOnly", Way::ReadOnly, EROFS},
                                           FolderWay{"PlainFileInItsPlace", Way::PlainFile, ENOTDIR},
                                           FolderWay{"FullDisk", Way::FullDisk, ENOSPC}),
                         [](const ::testing::TestParamInfo<FolderWay>& info) { return std::string(info.param.name); });

} // namespace
