// The user's protocols through whole connection cycles of the program on a display: a new
// user's two lists, a file put in place from outside while connected, a file holding a name
// twice, a second disconnection arriving while the first one shows a box, a shipped protocol's
// text as kept, and a protocols folder that cannot be used.
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

#include <sys/mount.h>
#include <unistd.h>

#include "clampbuttons.h"
#include "keptprotocolfiles.h"
#include "mainwindowaccess.h"
#include "mainwindowfixture.h"
#include "messagecatcher.h"
#include "programfiles.h"
#include "protocolfilelines.h"
#include "protocoleditor.h"
#include "protocoldockwidget.h"
#include "protocollist.h"
#include "windowdriver.h"

using namespace windowdriver;
using namespace protocolfilelines;

namespace {

// Root names of the two protocol lists in a file, in the form namesIn and sectionLines take them.
const QString Voltage = QStringLiteral("voltageprotocols");
const QString Current = QStringLiteral("currentprotocols");

// The shipped file as the program carries it.
QByteArray shippedDefaults() {
    // Empty if the resource cannot be opened, which the assertions on its names then catch.
    QFile file(QStringLiteral(":/protocols/default.kryl"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A missing or unreadable file reads as empty, so a comparison against it fails rather than
// erroring.
QByteArray bytesAt(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text of the protocol `name` of a section from its "\t\t<type>" line to its end.
QByteArray bodyOf(const QByteArray& file, const QString& root, const QString& name) {
    // Looks for the name line followed by the indented name, skips forward to the "\t\t<type>"
    // line, and collects lines with their newlines put back until the section's closing line. With
    // a name held twice, the first occurrence is taken; an unknown name gives an empty result.
    const QList<QByteArray> section = sectionLines(file, root);
    for (int i = 0; i + 1 < section.size(); i++) {
        if (section.at(i) != "\t\t<name>" || section.at(i + 1) != "\t\t\t" + name.toUtf8()) {
            continue;
        }
        int start = i;
        while (start < section.size() && section.at(start) != "\t\t<type>") {
            start++;
        }
        QByteArray body;
        for (int j = start; j < section.size() && section.at(j) != "\t</protocol>"; j++) {
            body += section.at(j) + '\n';
        }
        return body;
    }
    return {};
}

// The list file the program writes, read back from its path under the program folder.
QByteArray lastFile() {
    return bytesAt(programfiles::path(programfiles::LastFile));
}

class KeptProtocolsXvfb : public FreshProtocolFilesTest {
protected:
    KeptProtocolsXvfb() : FreshProtocolFilesTest("kept") {}

    // Shows the window and connects the demo with its own controls.
    static std::unique_ptr<MainWindow> connectedByClicks() {
        auto window = makeWindow();
        showAndConnectByClicks(*window);
        return window;
    }
};

// Collects the texts of the message boxes shown, answering each with its first button.
struct BoxLog {
    QStringList texts;
    std::function<void(QMessageBox*)> also;
    // Each box is logged first, then `also` runs. The first button is clicked only if the box is
    // still visible after that.
    ModalAnswerer answerer{[this](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (box == nullptr) {
            return;
        }
        texts << box->text();
        if (also) {
            also(box);
        }
        if (box->isVisible()) {
            click(box->buttons().value(0));
        }
    }};
    // Matches a fragment anywhere in any logged text, so a box can be found by a part that
    // contains a path.
    bool anyContains(const QString& part) const {
        return std::any_of(texts.begin(), texts.end(), [&part](const QString& t) { return t.contains(part); });
    }
};

TEST_F(KeptProtocolsXvfb, ANewUserFindsTheShippedProtocolsInBothListsAtTheSecondConnection) {
    // Removing the program folder makes this a first start, with no kept lists.
    QDir(programfiles::folder()).removeRecursively();
    const QByteArray shipped = shippedDefaults();
    ASSERT_FALSE(namesIn(shipped, Current).isEmpty());
    // Logs and answers the first-start notices so they do not block; their texts are not checked.
    BoxLog boxes; // the notices of a first start
    auto window = connectedByClicks();
    MainWindowAccess access{*window};
    ASSERT_NE(access.protocolDock(), nullptr);
    // The connect button toggles, so this click disconnects; the dock going away confirms it, and
    // both lists are then in the file.
    click(connectButton(*window));
    ASSERT_EQ(access.protocolDock(), nullptr);
    EXPECT_EQ(namesIn(lastFile(), Voltage), namesIn(shipped, Voltage));
    EXPECT_EQ(namesIn(lastFile(), Current), namesIn(shipped, Current));

    click(connectButton(*window));
    ASSERT_NE(access.protocolDock(), nullptr);
    EXPECT_EQ(access.voltageList()->getProtocolNames(), namesIn(shipped, Voltage));
    EXPECT_EQ(access.currentList()->getProtocolNames(), namesIn(shipped, Current));
    // Changes the clamp mode through the controls; the wait that follows checks that the current
    // list then shows.
    requestClampMode(access.controls(), 2);
    EXPECT_TRUE(processUntil([&access] { return access.currentList()->isVisible(); }));
    EXPECT_EQ(access.currentList()->count(), namesIn(shipped, Current).size());
    snapshot(QStringLiteral("new_user_current_protocols_second_connection"));
    click(connectButton(*window));
    // Destroying the window closes it, and the file is checked again after that last write.
    window.reset();
    EXPECT_EQ(namesIn(lastFile(), Voltage), namesIn(shipped, Voltage));
    EXPECT_EQ(namesIn(lastFile(), Current), namesIn(shipped, Current));
}

TEST_F(KeptProtocolsXvfb, TheShippedGapFreeHoldingIsWrittenBackAsShipped) {
    const QByteArray shipped = shippedDefaults();
    const QByteArray holding = bodyOf(shipped, Voltage, QStringLiteral("Holding"));
    // The shipped Holding has to be a Gap Free protocol for the write-back comparison to cover
    // that type.
    ASSERT_TRUE(holding.startsWith("\t\t<type>\n\t\t\tGap Free\n")) << holding.left(60).toStdString();
    QDir(programfiles::folder()).removeRecursively();
    BoxLog boxes;
    auto window = connectedByClicks();
    ASSERT_NE(MainWindowAccess{*window}.protocolDock(), nullptr);
    click(connectButton(*window));
    window.reset();
    // One connection and disconnection writes the lists, and both Holding bodies must come back
    // byte for byte as shipped.
    EXPECT_EQ(bodyOf(lastFile(), Voltage, QStringLiteral("Holding")), holding);
    EXPECT_EQ(bodyOf(lastFile(), Current, QStringLiteral("Holding")), bodyOf(shipped, Current, QStringLiteral("Holding")));
}

TEST_F(KeptProtocolsXvfb, FilesPutInPlaceWhileConnectedAreMovedAsideWholeBeforeAnythingIsWrittenThere) {
    BoxLog boxes;
    auto window = connectedByClicks();
    MainWindowAccess access{*window};
    ASSERT_NE(access.protocolDock(), nullptr);
    // A colleague's lists, and a colleague's last run.
    QByteArray colleagues = shippedDefaults();
    // Renaming Steps makes the outside list file differ from what the program wrote. Renaming
    // Holding as well makes the run file differ from the list file.
    colleagues.replace("\t\t\tSteps\n", "\t\t\tColleague steps\n");
    QByteArray colleaguesRun = colleagues;
    colleaguesRun.replace("\t\t\tHolding\n", "\t\t\tLAST\n");
    ASSERT_TRUE(writeProgramFile(programfiles::LastFile, colleagues));
    ASSERT_TRUE(writeProgramFile(programfiles::LastRunFile, colleaguesRun));

    ASSERT_NO_FATAL_FAILURE(selectProtocol(access.voltageList(), QStringLiteral("Steps")));
    // Starting a protocol writes the run file, which finds the outside run file in place and shows
    // its box.
    click(buttonWithTooltip(access.protocolDock(), QStringLiteral("Start the selected protocol")));
    EXPECT_TRUE(boxes.anyContains(QStringLiteral("Protocol file ") + programfiles::path(programfiles::LastRunFile)
                                  + QStringLiteral(" was changed outside Morvane")));
    // Set after the start, so the snapshot is of the box shown at disconnection.
    boxes.also = [](QMessageBox*) { snapshot(QStringLiteral("protocol_file_changed_outside_box")); };
    click(connectButton(*window));
    ASSERT_EQ(access.protocolDock(), nullptr);
    window.reset();

    EXPECT_TRUE(boxes.anyContains(QStringLiteral("Protocol file ") + programfiles::path(programfiles::LastFile)
                                  + QStringLiteral(" was changed outside Morvane")))
        << boxes.texts.join("|").toStdString();
    // keptWhole is checked with the bytes each outside file was written with. entryList then
    // counts the copies named after the list file, and exactly one is expected.
    EXPECT_TRUE(keptWhole(programfiles::LastFile, colleagues));
    EXPECT_TRUE(keptWhole(programfiles::LastRunFile, colleaguesRun));
    const QStringList aside = QDir(programfiles::folder()).entryList({QStringLiteral("last.changed-*.kryl")});
    EXPECT_EQ(aside.size(), 1) << aside.join(' ').toStdString();
    // The user's own lists are what the program writes in its place.
    const QByteArray shipped = shippedDefaults();
    // What the program wrote in place of the outside file holds the user's own lists, which are
    // the shipped ones here.
    EXPECT_EQ(namesIn(lastFile(), Voltage), namesIn(shipped, Voltage));
    EXPECT_EQ(namesIn(lastFile(), Current), namesIn(shipped, Current));
}

TEST_F(KeptProtocolsXvfb, ASecondDisconnectionWhileTheFirstShowsABoxLeavesTheWindowDisconnected) {
    BoxLog boxes;
    auto window = connectedByClicks();
    MainWindowAccess access{*window};
    ASSERT_NE(access.protocolDock(), nullptr);
    // The box of a file changed from outside shows while the lists go.
    ASSERT_TRUE(writeProgramFile(programfiles::LastFile, shippedDefaults() + "\n"));
    int delivered = 0;
    // Runs while that box is up: an empty device list delivered then is the second disconnection.
    boxes.also = [&window, &delivered](QMessageBox*) {
        // The device vanishing from the detector's list: a second disconnection.
        window->onDevicesListChanged({});
        delivered++;
    };
    click(connectButton(*window));
    // The hook must have run at least once, and afterwards neither a dock nor a device library may
    // be left.
    EXPECT_GE(delivered, 1);
    EXPECT_EQ(access.protocolDock(), nullptr);
    EXPECT_EQ(access.deviceLibraries(), 0);
    // Cleared so that the reconnection below is not disconnected again.
    boxes.also = nullptr;
    // The window connects again as usual.
    list(*window, {"Dravik Demo", "Dravik4 Demo"});
    choose(deviceCombo(*window), QStringLiteral("Dravik Demo"));
    click(connectButton(*window));
    EXPECT_NE(access.protocolDock(), nullptr);
    click(connectButton(*window));
    window.reset();
}

TEST_F(KeptProtocolsXvfb, AFileHoldingANameTwiceKeepsBothAndIsKeptAsItWas) {
    QByteArray twice = shippedDefaults();
    // A second Steps section, with the shipped body, is put at the end of the voltage list.
    const QByteArray steps = "\t<protocol>\n\t\t<name>\n\t\t\tSteps\n\t\t</name>\n" + bodyOf(twice, Voltage, QStringLiteral("Steps"))
                             + "\t</protocol>\n";
    twice.replace("</voltageprotocols>\n", steps + "</voltageprotocols>\n");
    ASSERT_TRUE(writeProgramFile(programfiles::LastFile, twice));
    BoxLog boxes;
    boxes.also = [](QMessageBox* box) {
        if (box->text().contains(QStringLiteral("more than once"))) {
            snapshot(QStringLiteral("repeated_protocol_names_box"));
        }
    };
    auto window = connectedByClicks();
    MainWindowAccess access{*window};
    ASSERT_NE(access.protocolDock(), nullptr);
    // The repeat keeps its place at the end of the list, renamed Steps1, and the first Steps keeps
    // its name.
    const QStringList expected = namesIn(shippedDefaults(), Voltage) + QStringList{QStringLiteral("Steps1")};
    EXPECT_EQ(access.voltageList()->getProtocolNames(), expected);
    click(connectButton(*window));
    window.reset();

    const QStringList said = boxes.texts.filter(QStringLiteral("more than once"));
    // Exactly one box about repeated names is expected, and it names both the old name and the new
    // one.
    ASSERT_EQ(said.size(), 1) << boxes.texts.join("|").toStdString();
    EXPECT_TRUE(said.first().contains(QStringLiteral("\"Steps\" as \"Steps1\"")));
    // The file with the repeat is kept with its bytes. The written list holds Steps1 with the same
    // body as the first Steps.
    EXPECT_TRUE(keptWhole(programfiles::LastFile, twice));
    EXPECT_EQ(namesIn(lastFile(), Voltage), expected);
    EXPECT_EQ(bodyOf(lastFile(), Voltage, QStringLiteral("Steps1")), bodyOf(twice, Voltage, QStringLiteral("Steps")));
}

TEST_F(KeptProtocolsXvfb, AnEditAcceptedInTheEditorReplacesATextTheEditorCouldNotRead) {
    // A protocol whose frame is whole but whose item holds a word where a number goes.
    const QByteArray bad = "\t<protocol>\n\t\t<name>\n\t\t\tBad\n\t\t</name>\n"
                           "\t\t<type>\n\t\t\tEpisodic\n\t\t</type>\n"
                           "\t\t<controls>\n\t\t</controls>\n\t\t<phases>\n"
                           "\t\t\t<vhold>\n\t\t\t\t<t0>\n\t\t\t\t\tlong\n\t\t\t\t</t0>\n\t\t\t</vhold>\n"
                           "\t\t</phases>\n\t\t<cursors>\n\t\t</cursors>\n\t\t<analysis>\n\t\t</analysis>\n"
                           "\t</protocol>\n";
    QByteArray file = shippedDefaults();
    file.replace("</voltageprotocols>\n", bad + "</voltageprotocols>\n");
    ASSERT_TRUE(writeProgramFile(programfiles::LastFile, file));
    bool accepted = false;
    // The editor is accepted with Ok and nothing changed; any message box is answered with its
    // first button.
    ModalAnswerer answerer([&accepted](QDialog* dialog) {
        if (auto* editor = qobject_cast<ProtocolEditor*>(dialog)) {
            click(buttonWithText(editor, QStringLiteral("Ok")));
            accepted = true;
        } else if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            click(box->buttons().value(0));
        }
    });
    auto window = connectedByClicks();
    MainWindowAccess access{*window};
    ASSERT_NE(access.protocolDock(), nullptr);
    ASSERT_NO_FATAL_FAILURE(selectProtocol(access.voltageList(), QStringLiteral("Bad")));
    click(buttonWithTooltip(access.protocolDock(), QStringLiteral("Edit the selected protocol")));
    EXPECT_TRUE(accepted);
    click(connectButton(*window));
    window.reset();
    EXPECT_TRUE(namesIn(lastFile(), Voltage).contains(QStringLiteral("Bad")));
    // After accepting, the editor's own protocol is written under the same name, so the word no
    // longer appears in the kept file.
    EXPECT_FALSE(lastFile().contains("\t\t\t\t\tlong\n")) << "the accepted editor's protocol replaces the kept text";
}

// The protocols folder removed while connected. `blocked`: a plain file then stands in its
// place until the list was changed twice, so that it cannot be made at first; otherwise the
// folder above it goes too, and the whole path is made again. A critical message would be a
// "Please report" box.
class RemovedFolderXvfb : public KeptProtocolsXvfb, public ::testing::WithParamInterface<bool> {};

TEST_P(RemovedFolderXvfb, IsMadeAgainAtTheNextWriteAndLosesNoChange) {
    const bool blocked = GetParam();
    // chopped(1) drops the folder path's trailing separator, giving a path that a plain file can
    // take.
    const QString folder = programfiles::folder().chopped(1);
    // Catches critical messages for the whole test; none may come.
    MessageCatcher<QtCriticalMsg> critical;
    BoxLog boxes;
    boxes.also = [blocked](QMessageBox* box) {
        if (box->text().startsWith(QStringLiteral("The protocols folder"))) {
            snapshot(QStringLiteral("removed_protocols_folder_box_") + QString::number(blocked) + QLatin1Char('_') +
                     QString::number(box->text().contains(QStringLiteral("could not"))));
        }
    };
    auto window = connectedByClicks();
    MainWindowAccess access{*window};
    ASSERT_NE(access.protocolDock(), nullptr);
    QFile plain(folder);
    // When blocked, the folder is replaced by an empty plain file, so making it fails with "Not a
    // directory". Otherwise the Morvane folder above it is removed too.
    if (blocked) {
        ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.close();
    } else {
        ASSERT_TRUE(QDir(QDir::homePath() + QStringLiteral("/Morvane")).removeRecursively());
    }
    // Each copy changes the voltage list, so two writes are tried while the folder is gone.
    for (const QString& name : {QStringLiteral("Holding"), QStringLiteral("Steps")}) {
        ASSERT_NO_FATAL_FAILURE(selectProtocol(access.voltageList(), name));
        click(buttonWithTooltip(access.protocolDock(), QStringLiteral("Make a copy of the selected protocol")));
    }
    const QStringList copies{QStringLiteral("Copy of Holding"), QStringLiteral("Copy of Steps")};
    const QString lost = QStringLiteral("The protocols folder ") + folder +
                         QStringLiteral(" was removed while Morvane ran, and it could not be made again:\nNot a "
                                        "directory.\nMorvane keeps the protocols and writes them there at the next "
                                        "change, connection or disconnection, or when its window closes.");
    const QString remade = QStringLiteral("The protocols folder ") + folder +
                           QStringLiteral(" was removed while Morvane ran:\nIt was made again, and the protocols "
                                          "were written into it again.");
    if (blocked) {
        // The two changes give only one box. The plain file is then removed so that the
        // disconnection can make the folder again.
        EXPECT_EQ(boxes.texts, QStringList{lost});
        ASSERT_TRUE(plain.remove());
    } else {
        EXPECT_EQ(boxes.texts, QStringList{remade});
        // When not blocked, the first change remakes the folder, and the file already holds both
        // copies after the shipped names.
        EXPECT_EQ(namesIn(lastFile(), Voltage), namesIn(shippedDefaults(), Voltage) + copies);
        EXPECT_EQ(namesIn(lastFile(), Current), namesIn(shippedDefaults(), Current));
    }
    click(connectButton(*window));
    ASSERT_EQ(access.protocolDock(), nullptr);
    // In the blocked case the disconnection's write adds the remade box; otherwise no new box
    // comes.
    EXPECT_EQ(boxes.texts, blocked ? QStringList({lost, remade}) : QStringList{remade});
    EXPECT_TRUE(critical.take().empty());

    boxes.texts.clear();
    // The labbook's folder went too: not the lists' to make.
    createWorkingFolders();
    click(connectButton(*window));
    ASSERT_NE(access.protocolDock(), nullptr);
    // The copies made while the folder was gone are read back at the next connection, with no box.
    EXPECT_EQ(access.voltageList()->getProtocolNames(), namesIn(shippedDefaults(), Voltage) + copies);
    EXPECT_EQ(access.currentList()->getProtocolNames(), namesIn(shippedDefaults(), Current));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").toStdString();
    click(connectButton(*window));
    window.reset();
}

// Readable case names for the two parameter values.
INSTANTIATE_TEST_SUITE_P(Folder, RemovedFolderXvfb, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ThatCannotBeMadeAtFirst" : "ThatCanBeMade";
                         });

// A protocols folder that cannot be used: one box naming it and the system's reason, and the
// shipped protocols in both lists.
class UnusableFolderXvfb : public KeptProtocolsXvfb {
protected:
    void TearDown() override {
        // Removes whatever a test left at the folder path, a plain file or a link. It then
        // unmounts, restores HOME, and remakes the program folder after the base teardown.
        QFile::remove(programfiles::folder().chopped(1));
        if (!mounted.isEmpty()) {
            ::umount(mounted.toLocal8Bit().constData());
        }
        qputenv("HOME", home);
        KeptProtocolsXvfb::TearDown();
        programfiles::prepareFolder();
    }

    // `others`: the starts of boxes about other folders, which have their own.
    void cycleExpectingOneBox(const QString& reason, const QStringList& others = {}) {
        // Runs one connection and disconnection and expects the shipped lists, a gap free null
        // protocol, and exactly one box about the folder.
        BoxLog boxes;
        boxes.also = [](QMessageBox* box) {
            if (box->text().startsWith(QStringLiteral("Morvane cannot use the folder"))) {
                snapshot(QStringLiteral("unusable_protocols_folder_box"));
            }
        };
        auto window = connectedByClicks();
        MainWindowAccess access{*window};
        ASSERT_NE(access.protocolDock(), nullptr);
        const QByteArray shipped = shippedDefaults();
        // Both lists are the shipped ones, although nothing in the folder can be read or written.
        EXPECT_EQ(access.voltageList()->getProtocolNames(), namesIn(shipped, Voltage));
        EXPECT_EQ(access.currentList()->getProtocolNames(), namesIn(shipped, Current));
        EXPECT_NE(access.voltageList()->getNullProtocol(ProtocolTypeGapFree), nullptr);
        click(connectButton(*window));
        window.reset();
        QStringList texts = boxes.texts;
        for (const QString& other : others) {
            // Each expected other box is matched by its escaped start and must appear exactly
            // once. It is taken out before the single remaining box is compared with the exact
            // text.
            const QStringList about = texts.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(other)));
            EXPECT_EQ(about.size(), 1) << other.toStdString();
            for (const QString& text : about) {
                texts.removeOne(text);
            }
        }
        ASSERT_EQ(texts.size(), 1) << boxes.texts.join("|").toStdString();
        EXPECT_EQ(texts.first(), QStringLiteral("Morvane cannot use the folder ") + programfiles::folder().chopped(1)
                                           + QStringLiteral(":\n") + reason
                                           + QStringLiteral(".\nThe protocols shipped with Morvane are loaded; "
                                                            "changes to them are not kept until the folder can be used."));
    }

    // HOME as it was at construction, restored at teardown because AReadOnlyHome points it
    // elsewhere.
    QByteArray home = qgetenv("HOME");
    QTemporaryDir readOnly;
    QString mounted;
};

TEST_F(UnusableFolderXvfb, TheProtocolsFolderAPlainFile) {
    QDir(programfiles::folder()).removeRecursively();
    QFile plain(programfiles::folder().chopped(1));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("not a folder\n");
    plain.close();
    cycleExpectingOneBox(QStringLiteral("Not a directory"));
    // The plain file standing in the folder's place is left with its bytes.
    EXPECT_EQ(bytesAt(plain.fileName()), QByteArray("not a folder\n"));
}

TEST_F(UnusableFolderXvfb, TheProtocolsFolderALoopOfLinks) {
    QDir(programfiles::folder()).removeRecursively();
    const QString link = programfiles::folder().chopped(1);
    // A link that points at itself makes any path through it fail with too many levels of symbolic
    // links.
    ASSERT_EQ(::symlink(link.toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);
    cycleExpectingOneBox(QStringLiteral("Too many levels of symbolic links"));
}

TEST_F(UnusableFolderXvfb, AReadOnlyHome) {
    // Mounting needs root; otherwise the test is skipped.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a read-only home needs root";
    }
    ASSERT_TRUE(readOnly.isValid());
    // A 1 MB tmpfs mounted read-only and set as HOME leaves no folder under it that can be
    // created. `mounted` is kept so that TearDown unmounts it.
    ASSERT_EQ(::mount("tmpfs", readOnly.path().toLocal8Bit().constData(), "tmpfs", MS_RDONLY, "size=1m"), 0);
    mounted = readOnly.path();
    qputenv("HOME", readOnly.path().toLocal8Bit());
    // The labbook says for itself that it cannot be written.
    cycleExpectingOneBox(QStringLiteral("Read-only file system"), {QStringLiteral("Couldn't open the labbook file")});
}

} // namespace
