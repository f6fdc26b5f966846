// A list keeps its protocols' bodies as file text and builds an editor only where one is
// needed: what the list shows, runs and writes stays what the editors give.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>

#include "errortexts.h"
#include "krylmanager.h"
#include "modalscript.h"
#include "programfiles.h"
#include "protocolbench.h"
#include "protocolbody.h"
#include "protocoleditor.h"
#include "protocollistbench.h"
#include "protocollists.h"
#include "protocolwidget.h"

namespace {

class KeptBodies : public ProgramFilesTest {
protected:
    void SetUp() override {
        ProgramFilesTest::SetUp();
        // The program's own reading, not the stand-in.
        setProtocolBodyIo({});
        programfiles::installShippedFiles();
    }
    // A list of the shipped protocols' "last", shown so that it writes "last" when it goes.
    std::unique_ptr<VoltageProtocolList> load() {
        ModalLog boxes; // the first list finds no "last"
        // The list has null parents, so the returned pointer alone owns it; resetting that pointer
        // destroys the list, and that is when "last" is written, which is why every test resets
        // before reading the file.
        auto list = std::make_unique<VoltageProtocolList>(&demo.lib, nullptr, nullptr);
        list->setClampingModality(0);
        return list;
    }
    // Counts the rows whose editor exists, so a test can check that editors are built only on
    // demand: zero after a load, one after a single protocol was touched.
    static int editorsBuilt(VoltageProtocolList& list) {
        int built = 0;
        for (ProtocolWidget* protocol : list.getProtocols()) {
            built += protocol->hasEditor() ? 1 : 0;
        }
        return built;
    }
    // Raw bytes, not parsed text, so a comparison also catches changes in whitespace and layout.
    static QByteArray last() { return bytesOf(programfiles::path(programfiles::LastFile)); }
    DemoDevice demo;
};

// The first load and reset writes "last" from the shipped protocols; those bytes are the baseline
// that the list written after building every editor must match byte for byte.
TEST_F(KeptBodies, UntouchedProtocolsAreWrittenAsTheirEditorsWouldWriteThem) {
    load().reset();
    const QByteArray kept = last();
    // A "<phases>" section shows the bodies were written out whole, not only their names.
    ASSERT_TRUE(kept.contains("<phases>"));

    auto list = load();
    // At least two protocols, so the check covers more than one kept body.
    ASSERT_GT(list->count(), 1);
    EXPECT_EQ(editorsBuilt(*list), 0) << "loading builds no editor";
    // Every body now goes through an editor; the equality below holds only if each editor writes
    // back exactly the text it read.
    for (ProtocolWidget* protocol : list->getProtocols()) {
        protocol->ensureEditor();
    }
    list.reset();
    EXPECT_EQ(last(), kept);
}

TEST_F(KeptBodies, AnEditedProtocolIsWrittenFromItsEditorAndTheOthersAsRead) {
    // Makes sure a "last" written by the program exists before the edit, so the second protocol's
    // body is that file's text.
    load().reset();
    QString edited;
    QString other;
    double otherHold = 0.0;
    {
        auto list = load();
        const QVector<ProtocolWidget*> protocols = list->getProtocols();
        ASSERT_GT(protocols.size(), 1);
        edited = protocols.at(0)->getName();
        other = protocols.at(1)->getName();
        // The editor reads the kept body: the values are the file's.
        protocols.at(0)->getProtocolEditor()->setSweepsNum(7);
        protocols.at(0)->getProtocolEditor()->setHold(-12.0);
        // Both setters went through getProtocolEditor on the first row only, and that access built
        // its editor; the second row still has none when this list is destroyed.
        EXPECT_EQ(editorsBuilt(*list), 1);
    }
    {
        auto list = load();
        // The other protocol's hold as the second load reads it; it is compared after two more
        // write-and-read rounds.
        otherHold = list->findProtocolByName(other)->getHold().value;
        EXPECT_EQ(list->findProtocolByName(edited)->getSweepsNum(), 7);
        EXPECT_DOUBLE_EQ(list->findProtocolByName(edited)->getHold().value, -12.0);
    }
    // This third list builds no editor, so every body, the edited one included, is written from
    // kept text.
    load().reset();
    auto list = load();
    // The unedited protocol's value survives the rounds unchanged, so kept text is written back as
    // it was read.
    EXPECT_DOUBLE_EQ(list->findProtocolByName(other)->getHold().value, otherHold);
}

TEST_F(KeptBodies, RowsInSightShowTheValidityTheirEditorFinds) {
    // A frame without items: read whole, but the preview finds nothing to run.
    write("last", QStringLiteral("<?kryl version=\"1.1\" encoding=\"UTF-8\"?>\n<voltageprotocols>\n"
                                 "\t<protocol>\n\t\t<name>\n\t\t\tEmpty\n\t\t</name>\n"
                                 "\t\t<type>\n\t\t\tEpisodic\n\t\t</type>\n"
                                 "\t\t<controls>\n\t\t</controls>\n\t\t<phases>\n\t\t</phases>\n"
                                 "\t\t<cursors>\n\t\t</cursors>\n\t\t<analysis>\n\t\t</analysis>\n"
                                 "\t</protocol>\n</voltageprotocols>\n"));
    // One protocol, and its body has empty phases, so loading accepts it.
    auto list = load();
    ASSERT_EQ(list->count(), 1);
    ProtocolWidget* empty = list->getProtocols().at(0);
    // Loading alone builds no editor.
    EXPECT_FALSE(empty->hasEditor());
    // Giving the list a size and grabbing it paints the rows in view, and painting this row builds
    // its editor.
    list->resize(300, 200);
    list->grab();
    EXPECT_TRUE(empty->hasEditor());
    // Its editor finds nothing to run, and the row takes the background colour its editor's
    // finding selects: red 255, green 191, blue 191.
    EXPECT_EQ(empty->background().color(), QColor(255, 191, 191));
}

TEST_F(KeptBodies, ABodyWithoutItsSectionsIsRefusedAtLoading) {
    // Only name, type and controls: there are no phases, cursors or analysis sections.
    write("last", QStringLiteral("<?kryl version=\"1.1\" encoding=\"UTF-8\"?>\n<voltageprotocols>\n"
                                 "\t<protocol>\n\t\t<name>\n\t\t\tNoPhases\n\t\t</name>\n"
                                 "\t\t<type>\n\t\t\tEpisodic\n\t\t</type>\n"
                                 "\t\t<controls>\n\t\t</controls>\n"
                                 "\t</protocol>\n</voltageprotocols>\n"));
    // Created before the list, so it records the box that the constructor raises while loading.
    ModalLog boxes;
    // Built directly rather than through load(), so no modality is set and nothing is written at
    // the end of the test body.
    VoltageProtocolList list(&demo.lib, nullptr, nullptr);
    // A body missing its sections is dropped at load time rather than kept as text.
    EXPECT_EQ(list.findProtocolByName(QStringLiteral("NoPhases")), nullptr);
    ASSERT_FALSE(boxes.seen.isEmpty());
    EXPECT_EQ(boxes.seen.first(), QStringLiteral("Failed to load protocol NoPhases:\nProtocol format corrupted"));
}

// A whole file whose one protocol, "Bad", holds a time the editor cannot read.
const QString BadTimeFile =
    QStringLiteral("<?kryl version=\"1.1\" encoding=\"UTF-8\"?>\n<voltageprotocols>\n"
                   "\t<protocol>\n\t\t<name>\n\t\t\tBad\n\t\t</name>\n"
                   "\t\t<type>\n\t\t\tEpisodic\n\t\t</type>\n"
                   "\t\t<controls>\n\t\t</controls>\n\t\t<phases>\n"
                   "\t\t\t<vhold>\n\t\t\t\t<t0>\n\t\t\t\t\tlong\n\t\t\t\t</t0>\n\t\t\t</vhold>\n"
                   "\t\t</phases>\n\t\t<cursors>\n\t\t</cursors>\n\t\t<analysis>\n\t\t</analysis>\n"
                   "\t</protocol>\n</voltageprotocols>\n");

TEST_F(KeptBodies, AFaultInsideASectionIsShownWhenTheEditorFirstReadsTheBody) {
    write("last", BadTimeFile);
    auto list = load();
    ProtocolWidget* bad = list->findProtocolByName(QStringLiteral("Bad"));
    // Every section is present, so loading keeps this protocol even though its time value cannot
    // be read.
    ASSERT_NE(bad, nullptr) << "the frame is whole";
    // Created only after loading, so it records the boxes raised when the editor reads the body,
    // not any from the load.
    ModalLog boxes;
    bad->ensureEditor();
    // The box can arrive after ensureEditor returns; this polls the event loop for up to 10000 ms
    // until one is recorded.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.seen.isEmpty(); }, 10000));
    // Exactly one box, naming the protocol.
    EXPECT_EQ(boxes.seen, QStringList({QStringLiteral("Failed to load protocol Bad:\nProtocol format corrupted")}));
    list.reset();
    // The editor never produced a body of its own, so destroying the list writes back the
    // unreadable text unchanged.
    EXPECT_TRUE(last().contains("\t\t\t\t\tlong\n")) << "the body it could not read is kept";
}

TEST_F(KeptBodies, AnAcceptedEditReplacesTheTextTheEditorCouldNotRead) {
    write("last", BadTimeFile);
    auto list = load();
    ProtocolWidget* bad = list->findProtocolByName(QStringLiteral("Bad"));
    ASSERT_NE(bad, nullptr);
    // onEditProtocol acts on the current item.
    list->setCurrentItem(bad);
    bool accepted = false;
    {
        // The editor is accepted as it shows; the box about the body is answered.
        auto acceptEditor = [&accepted](QDialog* dialog) {
            // Only the editor dialog is accepted here; any other dialog is left to ModalScript.
            if (qobject_cast<ProtocolEditor*>(dialog) != nullptr) {
                accepted = true;
                dialog->accept();
            }
        };
        // Three entries with the same handler, so the editor is accepted whichever dialog shows
        // first.
        ModalScript answers({acceptEditor, acceptEditor, acceptEditor});
        list->onEditProtocol();
        // Lets the dialogs run and the accepted edit complete before "last" is read.
        QTest::qWait(50);
    }
    ASSERT_TRUE(accepted);
    // Read while the list is still alive: accepting the editor has already written "last".
    const QByteArray written = last();
    EXPECT_TRUE(written.contains("\t\t\tBad\n")) << written.toStdString();
    EXPECT_FALSE(written.contains("\t\t\t\t\tlong\n")) << "the accepted editor's protocol replaces the kept text";
    list.reset();
    // Destroying the list afterwards does not bring the kept text back.
    EXPECT_FALSE(last().contains("\t\t\t\t\tlong\n"));
}

} // namespace
