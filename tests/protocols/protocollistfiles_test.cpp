// The protocol lists' program files: what is read at construction, the boxes of missing
// files, the list level of each protocol section, and what is written at exit.
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "../support/messagecatcher.h"
#include "errortexts.h"
#include "protocolbench.h"
#include "protocollistbench.h"
#include "protocollists.h"

namespace {

using CriticalCatcher = MessageCatcher<QtCriticalMsg>;
using Status = ProtocolStatus::ProtocolListStatus_t;

// Each list is built inside a test body, so it is destroyed before the fixture's demo device that
// it was given.
class ListFiles : public ProgramFilesTest {
protected:
    template <class List>
    std::unique_ptr<List> make() {
        // The list reads its program files in its constructor, so a ModalLog must exist before
        // this call to catch the boxes of that reading.
        return std::make_unique<List>(&demo.lib, nullptr, nullptr);
    }
    // Names are collected from the row widgets, so a test can compare them with getProtocolNames
    // and confirm the two stay in step.
    static QStringList rowNames(ProtocolList& list) {
        QStringList out;
        for (ProtocolWidget* p : list.getProtocols()) {
            out << p->getName();
        }
        return out;
    }

    DemoDevice demo;
};

// No program file is written here, so each one the list reads is absent. The voltage list reports
// stop, offset, previous run and default, in the order it reads them. The current list reports
// resting where the voltage list reports offset. With nothing read, the current list has no rows
// and no Gap Free null protocol.
TEST_F(ListFiles, EachMissingProgramFileIsOneBoxInReadingOrder) {
    {
        // The inner block destroys the first log and voltage list before the current list is
        // built, so each log holds only its own list's boxes.
        ModalLog boxes;
        make<VoltageProtocolList>();
        EXPECT_EQ(boxes.seen, QStringList({boxOf(ProtocolStatus::ProtocolListStopFileFailed),
                                           boxOf(ProtocolStatus::ProtocolListOffsetFileFailed),
                                           boxOf(ProtocolStatus::ProtocolListPreviousRunFileMissing),
                                           boxOf(ProtocolStatus::ProtocolListDefaultFileFailed)}));
    }
    ModalLog boxes;
    auto list = make<CurrentProtocolList>();
    EXPECT_EQ(boxes.seen, QStringList({boxOf(ProtocolStatus::ProtocolListStopFileFailed),
                                       boxOf(ProtocolStatus::ProtocolListRestingFileFailed),
                                       boxOf(ProtocolStatus::ProtocolListPreviousRunFileMissing),
                                       boxOf(ProtocolStatus::ProtocolListDefaultFileFailed)}));
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(list->getNullProtocol(ProtocolTypeGapFree), nullptr);
}

// Each case is a voltage section of "last"; the current section always holds "other". Names are
// the expected rows in order, and boxes is how many boxes the reading shows. The shortcuts and
// types lists are checked only as far as they go, so an empty list checks nothing. In "same name
// thrice", A1 is already taken, so the copies of A become A2 and A3. In "taken slot", B asks for
// A's slot 3 and C asks for 12, and both end at -1. Any type spelled other than "Gap Free" reads
// as Episodic.
TEST_F(ListFiles, ProtocolSectionsTable) {
    writeNullFiles();
    struct Case {
        const char* what;
        QList<ProtocolText> voltage;
        QStringList names;
        QList<int> shortcuts;
        QList<ProtocolType_t> types;
        int boxes;
    };
    const Case cases[] = {
        {"empty section", {}, {}, {}, {}, 0},
        // Both kept, the later renamed, and one box for the file.
        {"same name twice: both rows, the later renamed",
         {{"A", 1, "Gap Free"}, {"B", -1}, {"A", 2, "Episodic"}},
         {"A", "B", "A1"},
         {1, -1, 2},
         {ProtocolTypeGapFree, ProtocolTypeEpisodic, ProtocolTypeEpisodic},
         1},
        {"same name thrice, beside a name the first renaming would take",
         {{"A"}, {"A1"}, {"A"}, {"A"}},
         {"A", "A1", "A2", "A3"},
         {},
         {},
         1},
        {"taken slot", {{"A", 3}, {"B", 3}, {"C", 12}}, {"A", "B", "C"}, {3, -1, -1}, {}, 0},
        {"type must be exactly Gap Free",
         {{"A", -1, "Gap Free"}, {"B", -1, "gap free"}, {"C", -1, "GapFree"}, {"D", -1, "Whatever"}},
         {"A", "B", "C", "D"},
         {},
         {ProtocolTypeGapFree, ProtocolTypeEpisodic, ProtocolTypeEpisodic, ProtocolTypeEpisodic},
         0},
        // Its own box, then the file's.
        {"broken section skipped", {{"A"}, {"B", -1, "Episodic", true}, {"C"}}, {"A", "C"}, {}, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is written fresh for each case, so what the previous list wrote at its
        // destruction does not carry over.
        write("last", protocolFileText(c.voltage, {{"other"}}));
        ModalLog boxes;
        auto list = make<VoltageProtocolList>();
        EXPECT_EQ(rowNames(*list), c.names);
        EXPECT_EQ(list->getProtocolNames(), c.names);
        // On failure the box texts are printed, joined by bars.
        EXPECT_EQ(boxes.seen.size(), c.boxes) << boxes.seen.join("|").toStdString();
        const QVector<ProtocolWidget*> rows = list->getProtocols();
        // -1 means the row has no shortcut. The row and the list's lookup by protocol must agree.
        for (int i = 0; i < c.shortcuts.size(); ++i) {
            EXPECT_EQ(rows.at(i)->getShortCutIdx(), c.shortcuts.at(i)) << i;
            EXPECT_EQ(list->getShortCutByProtocol(rows.at(i)), c.shortcuts.at(i)) << i;
        }
        for (int i = 0; i < c.types.size(); ++i) {
            EXPECT_EQ(rows.at(i)->getType(), c.types.at(i)) << i;
        }
    }
}

// The broken second A does not replace the first A, which keeps Gap Free and slot 4. One box is
// shown for the section and one for the file, which is moved aside whole because it was not read
// whole.
TEST_F(ListFiles, ABrokenSectionKeepsTheProtocolOfItsName) {
    writeNullFiles();
    write("last", protocolFileText({{"A", 4, "Gap Free"}, {"B"}, {"A", 5, "Episodic", true}}, {}));
    const QByteArray original = bytesOf(programfiles::path("last"));
    ModalLog boxes;
    auto list = make<VoltageProtocolList>();
    EXPECT_EQ(rowNames(*list), QStringList({"A", "B"}));
    ASSERT_NE(list->findProtocolByName("A"), nullptr);
    EXPECT_EQ(list->findProtocolByName("A")->getType(), ProtocolTypeGapFree);
    EXPECT_EQ(list->getShortCutByProtocol(list->findProtocolByName("A")), 4);
    EXPECT_EQ(boxes.seen, QStringList({"Failed to load protocol A:\nProtocol format corrupted",
                                       setAsideBox(lastNotReadWhole(),
                                                   "last", "The protocols read from it stay in the list.")}));
    // Moved whole before the list writes what it read.
    EXPECT_FALSE(QFile::exists(programfiles::path("last")));
    // Destroying the list is what writes "last"; savedRows then reads that written file back.
    list->setClampingModality(0);
    list.reset();
    EXPECT_EQ(savedRows(), QStringList({"A (4)", "B"}));
    // The file set aside keeps the bytes it had before the list wrote its own "last".
    EXPECT_EQ(bytesOf(programfiles::folder() + setAside("last").value(0)), original);
}

// When "last" is missing, its box comes first, and the rows then come from "default".
TEST_F(ListFiles, MissingLastReadsDefaultAfterItsBox) {
    writeNullFiles();
    write("default", protocolFileText({{"Shipped", 0}}, {}));
    ModalLog boxes;
    auto list = make<VoltageProtocolList>();
    EXPECT_EQ(boxes.seen, QStringList({boxOf(ProtocolStatus::ProtocolListPreviousRunFileMissing)}));
    EXPECT_EQ(rowNames(*list), QStringList({"Shipped"}));
}

// Each program file the reader breaks off in gives the box of that file; the files the lists
// write are moved aside whole, the shipped ones stay where they are.
TEST_F(ListFiles, UnreadableProgramFilesTable) {
    using namespace ProtocolStatus;
    // The box for an unreadable "last" ends with this sentence, because the list falls back on
    // "default".
    const QString loadingDefaults = "Loading default protocols.";
    struct Case {
        const char* file;
        bool currentList;
        // The expected box texts are built only when the check runs, after that case's files are
        // set up.
        std::function<QStringList()> boxes;
        // True only for "last": the shipped files stay in place, and only the file the lists write
        // is moved.
        bool movedAside;
        QStringList rows;
    };
    const Case cases[] = {
        {"null", false, [] { return QStringList{shippedBox(protocolListCode2error(ProtocolListStopFileFailed), "null")}; },
         false, {"L"}},
        {"vhold0", false,
         [] { return QStringList{shippedBox(protocolListCode2error(ProtocolListOffsetFileFailed), "vhold0")}; }, false,
         {"L"}},
        {"ihold0", true,
         [] { return QStringList{shippedBox(protocolListCode2error(ProtocolListRestingFileFailed), "ihold0")}; }, false,
         {"LI"}},
        {"last", false,
         [&] {
             return QStringList{
                 setAsideBox(protocolListCode2error(ProtocolListPreviousRunFileMissing), "last", loadingDefaults)};
         },
         true, {"Shipped"}},
        {"default", false,
         [] {
             return QStringList{boxOf(ProtocolListPreviousRunFileMissing),
                                shippedBox(protocolListCode2error(ProtocolListDefaultFileFailed), "default")};
         },
         false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // TearDown and SetUp run again so that each case starts from a fresh folder within this
        // single test.
        TearDown();
        SetUp();
        writeNullFiles();
        write("last", protocolFileText({{"L"}}, {{"LI"}}));
        write("default", protocolFileText({{"Shipped"}}, {{"S"}}));
        // For the "default" case, "last" is removed so that the reading goes on to "default";
        // otherwise "last" is read and "default" is never opened.
        if (QString(c.file) == "default") {
            ASSERT_TRUE(QFile::remove(programfiles::path("last")));
        }
        // The corrupt bytes replace the good file that was just written under the same name.
        writeBytes(c.file, corruptProtocolFile());
        {
            ModalLog boxes;
            // A base pointer lets both list types go through the same checks; only "ihold0" needs
            // the current list, whose row is "LI".
            std::unique_ptr<ProtocolList> list;
            if (c.currentList) {
                list = make<CurrentProtocolList>();
            } else {
                list = make<VoltageProtocolList>();
            }
            EXPECT_EQ(boxes.seen, c.boxes());
            EXPECT_EQ(rowNames(*list), c.rows);
            // The list's own modality is set back, and the block's end then destroys the list,
            // which writes its protocols. The corrupt bytes must survive that write.
            list->setClampingModality(list->getListClampingModality());
        }
        // A file moved aside is looked up in the folder under the first name setAside returns.
        const QString kept = c.movedAside ? programfiles::folder() + setAside(c.file).value(0) : programfiles::path(c.file);
        EXPECT_EQ(bytesOf(kept), corruptProtocolFile()) << "after the list wrote its protocols";
    }
}

// "last" turns unreadable after the list has read it. The row move makes the list write, and the
// list first sees that the file changed, moves it aside with its own box, and then writes B before
// A.
TEST_F(ListFiles, ALastFileThatTurnedUnreadableIsMovedAsideBeforeAChangeIsWritten) {
    writeNullFiles();
    write("last", protocolFileText({{"A"}, {"B"}}, {}));
    auto list = make<VoltageProtocolList>();
    writeBytes("last", corruptProtocolFile());
    ModalLog boxes;
    // Row 1 is moved before row 0, so B comes first.
    list->model()->moveRow(QModelIndex(), 1, QModelIndex(), 0);
    // It is no longer the file the list read.
    EXPECT_EQ(boxes.seen, QStringList({changedBox("last")}));
    EXPECT_EQ(savedRows(), QStringList({"B", "A"}));
    EXPECT_EQ(bytesOf(programfiles::folder() + changedAside("last").value(0)), corruptProtocolFile());
}

// "last" here is readable and empty; only "last protocol" is corrupt.
TEST_F(ListFiles, AnUnreadableLastRunFileIsMovedAsideAtSaveLast) {
    writeNullFiles();
    write("last", protocolFileText({}, {}));
    writeBytes("last protocol", corruptProtocolFile());
    auto list = make<VoltageProtocolList>();
    // The spy counts protocolSaveRequest emissions; none must follow a failed read.
    QSignalSpy saved(list.get(), &ProtocolList::protocolSaveRequest);
    ModalLog boxes;
    list->onSaveLastProtocol();
    EXPECT_EQ(boxes.seen, QStringList({setAsideBox(protocolListCode2error(ProtocolStatus::ProtocolListLastRunFileFailed),
                                                   "last protocol")}));
    EXPECT_EQ(saved.count(), 0);
    EXPECT_EQ(bytesOf(programfiles::folder() + setAside("last protocol").value(0)), corruptProtocolFile());
}

// A's section loses its type, so A is reported and skipped, B stays, and the file is then set
// aside as not read whole.
TEST_F(ListFiles, SectionWithoutNameOrTypeIsReportedAndSkipped) {
    writeNullFiles();
    QString text = protocolFileText({{"A"}, {"B"}}, {});
    // The replaced span starts at A's type element and ends in B's name, so only A loses its type.
    // This depends on the exact tabs and newlines protocolFileText writes.
    text.replace("\t\t<type>\n\t\t\tEpisodic\n\t\t</type>\n\t</protocol>\n\t<protocol>\n\t\t<name>\n\t\t\tB",
                 "\t</protocol>\n\t<protocol>\n\t\t<name>\n\t\t\tB");
    write("last", text);
    ModalLog boxes;
    auto list = make<VoltageProtocolList>();
    EXPECT_EQ(rowNames(*list), QStringList({"B"}));
    EXPECT_EQ(boxes.seen, QStringList({"Failed to load protocol A:\nProtocol missing type keyword",
                                       setAsideBox(lastNotReadWhole(),
                                                   "last", "The protocols read from it stay in the list.")}));
}

// The user's protocol LAST (Gap Free, slot 2) and "last protocol" share a name. The last-run
// protocol still reads back as Episodic and stays a separate object, and the user's row is
// untouched.
TEST_F(ListFiles, LastRunReadsBackEpisodicBesideAUserProtocolNamedLast) {
    writeNullFiles();
    write("last", protocolFileText({{"LAST", 2, "Gap Free"}}, {}));
    write("last protocol", protocolFileText({{"LAST", 0, "Gap Free"}}, {}));
    auto list = make<VoltageProtocolList>();
    QSignalSpy saved(list.get(), &ProtocolList::protocolSaveRequest);

    list->onSaveLastProtocol();

    ASSERT_NE(list->getLastRunProtocol(), nullptr);
    EXPECT_EQ(list->getLastRunProtocol()->getType(), ProtocolTypeEpisodic);
    EXPECT_EQ(list->getLastRunProtocol()->getName(), "LAST");
    ASSERT_EQ(saved.count(), 1);
    // The second argument of the first emission is the last-run protocol itself.
    EXPECT_EQ(saved.at(0).at(1).value<ProtocolWidget*>(), list->getLastRunProtocol());
    EXPECT_EQ(rowNames(*list), QStringList({"LAST"}));
    EXPECT_EQ(list->findProtocolByName("LAST")->getType(), ProtocolTypeGapFree);
    EXPECT_EQ(list->getShortCutByProtocol(list->findProtocolByName("LAST")), 2);
}

// An empty "last" means there are no rows, and the missing "last protocol" gives only its box.
TEST_F(ListFiles, MissingLastRunFileIsABoxAndSavesNothing) {
    writeNullFiles();
    write("last", protocolFileText({}, {}));
    auto list = make<VoltageProtocolList>();
    QSignalSpy saved(list.get(), &ProtocolList::protocolSaveRequest);
    ModalLog boxes;
    list->onSaveLastProtocol();
    EXPECT_EQ(boxes.seen, QStringList({boxOf(ProtocolStatus::ProtocolListLastRunFileFailed)}));
    EXPECT_EQ(saved.count(), 0);
}

// The model's destination row is the row the moved one goes before. Moving row 1 to 4 puts P1
// before P4, at index 3, and it is the same widget.
TEST_F(ListFiles, MovingARowKeepsProtocolsAndNamesInRowOrder) {
    writeNullFiles();
    write("last", protocolFileText({{"P0"}, {"P1"}, {"P2"}, {"P3"}, {"P4"}}, {}));
    auto list = make<VoltageProtocolList>();
    ProtocolWidget* moved = list->findProtocolByName("P1");

    ASSERT_TRUE(list->model()->moveRow(QModelIndex(), 1, QModelIndex(), 4));

    EXPECT_EQ(list->getProtocolNames(), QStringList({"P0", "P2", "P3", "P1", "P4"}));
    EXPECT_EQ(list->findProtocolByName("P1"), moved);
    EXPECT_EQ(list->getProtocols().indexOf(moved), 3);
    EXPECT_EQ(list->item(3), moved);
}

// Both lists are set to modality 0 before the block ends. Voltage has B moved above A, so its
// section is written B, A, and the current section keeps I.
TEST_F(ListFiles, ExitWritesOnlyAShownListsSectionInRowOrder) {
    writeNullFiles();
    write("last", protocolFileText({{"A", 1, "Gap Free"}, {"B", 0}}, {{"I"}}));
    {
        auto voltage = make<VoltageProtocolList>();
        auto current = make<CurrentProtocolList>();
        voltage->setClampingModality(0);
        current->setClampingModality(0);
        voltage->model()->moveRow(QModelIndex(), 1, QModelIndex(), 0);
    }
    EXPECT_EQ(namesIn("last", "voltageprotocols"), QStringList({"B", "A"}));
    EXPECT_EQ(namesIn("last", "currentprotocols"), QStringList({"I"}));
    // The whole text is read so it can be printed if the element check fails.
    const QString text = read("last");
    EXPECT_TRUE(text.contains("\t\t<name>\n\t\t\tB\n\t\t</name>\n\t\t<shortcutindex>\n\t\t\t0\n\t\t</shortcutindex>\n"
                              "\t\t<type>\n\t\t\tEpisodic\n"))
        << text.toStdString();
}

// Only "default" exists at first, so both lists read it, and their destruction creates "last" with
// both sections. The voltage list is destroyed first, and the current list at the block's end.
TEST_F(ListFiles, AListNeverShownWritesItsSectionOnlyWhereTheFileLackedIt) {
    writeNullFiles();
    write("default", protocolFileText({{"D"}}, {{"DI"}}));
    // A first start: only the voltage list is shown, both go in the dock's order.
    {
        ModalLog boxes;
        auto voltage = make<VoltageProtocolList>();
        auto current = make<CurrentProtocolList>();
        voltage->setClampingModality(0);
        current->setClampingModality(0);
        voltage.reset();
    }
    EXPECT_EQ(namesIn("last", "voltageprotocols"), QStringList({"D"}));
    EXPECT_EQ(namesIn("last", "currentprotocols"), QStringList({"DI"}));

    // A section the user emptied stays empty: the list never shown reads and leaves it so.
    write("last", protocolFileText({{"A"}}, {}));
    {
        ModalLog boxes;
        auto voltage = make<VoltageProtocolList>();
        auto current = make<CurrentProtocolList>();
        EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.join("|").toStdString();
        EXPECT_EQ(current->count(), 0);
        voltage->setClampingModality(0);
        current->setClampingModality(0);
        voltage.reset();
    }
    EXPECT_EQ(namesIn("last", "voltageprotocols"), QStringList({"A"}));
    EXPECT_EQ(namesIn("last", "currentprotocols"), QStringList());
}

// The last argument false gives a file without a voltage section. The list shows no box and no
// rows, and at destruction it adds its section while the current section stays as it was.
TEST_F(ListFiles, ALastFileWithoutTheListsSectionGainsIt) {
    writeNullFiles();
    write("last", protocolFileText({}, {{"I"}}, false));
    {
        ModalLog boxes;
        auto voltage = make<VoltageProtocolList>();
        EXPECT_TRUE(boxes.seen.isEmpty());
        EXPECT_EQ(voltage->count(), 0);
        voltage->setClampingModality(0);
    }
    EXPECT_EQ(namesIn("last", "currentprotocols"), QStringList({"I"}));
    // getNext at level 0 with no parent is true when the file has a top-level voltageprotocols
    // section.
    KrylManager kryl(programfiles::path("last"), QIODevice::ReadOnly);
    KrylStatus_t status = KrylOk;
    EXPECT_TRUE(kryl.getNext("voltageprotocols", 0, QString(), status));
}

// The box says the file is left alone: no critical line adds a request to report it.
TEST_F(ListFiles, AFailedWriteOfLastIsOneBoxAndNoCriticalLine) {
    writeNullFiles();
    write("last", protocolFileText({{"A"}}, {}));
    CriticalCatcher critical;
    ModalLog boxes;
    {
        auto voltage = make<VoltageProtocolList>();
        voltage->setClampingModality(0);
        // A folder where the file should be: nothing can replace it, nor move it.
        ASSERT_TRUE(QFile::remove(programfiles::path("last")));
        ASSERT_TRUE(QDir().mkpath(programfiles::path("last")));
    }
    const auto lines = critical.take();
    // gtest builds the streamed message only when the check fails, so front() is never reached on
    // an empty list.
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_EQ(boxes.seen, QStringList({errorBoxText(lastNotReadWhole(),
                                                    "The file " + programfiles::path("last")
                                                        + " could not be read, nor moved aside: Morvane leaves it as "
                                                          "it is and does not write over it.")}));
    // The directory is left in place.
    EXPECT_TRUE(QFileInfo(programfiles::path("last")).isDir());
}

// remember records the file as known, and changedSinceKnown compares it with that record.
TEST_F(ListFiles, AFileOfTheSameSizeAndTimeButOtherBytesIsStillAnotherFile) {
    const QString path = programfiles::path("last");
    write("last", protocolFileText({{"AB"}}, {}));
    programfiles::remember(path);
    EXPECT_FALSE(programfiles::changedSinceKnown(path));
    const QDateTime modified = QFileInfo(path).lastModified();
    const QByteArray original = bytesOf(path);
    // Written in place, then given back its time.
    auto rewrite = [&path, &modified](const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        // The time is set on a second open, after the bytes are written and closed, and the check
        // below confirms it held.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        ASSERT_EQ(QFileInfo(path).lastModified(), modified);
    };
    QByteArray other = original;
    // "AB" becomes "BA", which changes the bytes but not the size, so only the content can tell
    // the two files apart.
    other.replace("AB", "BA");
    ASSERT_EQ(other.size(), original.size());
    rewrite(other);
    // Size and time match, yet the file counts as changed, so the comparison looks at the bytes
    // too.
    EXPECT_TRUE(programfiles::changedSinceKnown(path));
    rewrite(original);
    EXPECT_FALSE(programfiles::changedSinceKnown(path)) << "the same bytes at the same time";
}

} // namespace
