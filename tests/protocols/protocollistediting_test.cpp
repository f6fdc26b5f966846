// Editing the protocol lists on "Dravik Demo" with the stand-in body: add, copy, edit and
// remove, the property panel, actions and context menu, the Delete key and the shortcuts
// dialog. Modal dialogs and boxes are answered by a script.
#include <QAction>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "errortexts.h"
#include "modalscript.h"
#include "newprotocoldialog.h"
#include "protocolbench.h"
#include "protocoldockwidget.h"
#include "protocollistbench.h"
#include "protocollists.h"
#include "protocolnames.h"
#include "protocolpropertydialog.h"
#include "qstringprint.h"

namespace {

using Status = ProtocolStatus::ProtocolListStatus_t;

// Fills the add dialog and presses OK.
ModalScript::Step addAs(const QString& name, int type = 0) {
    // A null name leaves the dialog's suggested name in place. An empty but non-null string still
    // overwrites it, which is how the empty-name case types "".
    return [name, type](QDialog* dialog) {
        auto* add = qobject_cast<NewProtocolDialog*>(dialog);
        ASSERT_NE(add, nullptr);
        if (!name.isNull()) {
            add->getNameEdit()->setText(name);
        }
        // Index 0 is the default type; the "either list" case passes 1 and then expects an
        // episodic protocol.
        add->getTypeBox()->setCurrentIndex(type);
        add->getOkButton()->click();
    };
}

// Each test starts from a fresh "last" file with voltage protocols A (digit 0), B (digit 1) and C
// (no digit), plus one current protocol I. Both lists share one property panel.
class ListEditing : public ProgramFilesTest {
public:
    void SetUp() override {
        ProgramFilesTest::SetUp();
        // The null files are written before the lists are built, so the lists start without a box.
        writeNullFiles();
        write("last", protocolFileText({{"A", 0}, {"B", 1}, {"C", -1}}, {{"I", 0}}));
        dvkCommLib::RangedMeasurement_t none;
        // The panel is created before the lists because both lists keep a pointer to it.
        panel = std::make_unique<ProtocolPropertyDialog>(&demo.lib, none, none);
        voltage = std::make_unique<VoltageProtocolList>(&demo.lib, panel.get(), nullptr);
        current = std::make_unique<CurrentProtocolList>(&demo.lib, panel.get(), nullptr);
        voltage->setClampingModality(0);
        current->setClampingModality(0);
    }
    void TearDown() override {
        // The lists are destroyed before the panel they point to.
        voltage.reset();
        current.reset();
        panel.reset();
        ProgramFilesTest::TearDown();
    }

    // Row texts in row order ("name (digit)"), checked against the names the list keeps.
    static QStringList rows(ProtocolList& list) {
        QStringList texts;
        QStringList names;
        for (ProtocolWidget* p : list.getProtocols()) {
            texts << p->text();
            names << p->getName();
            // Each protocol's own shortcut index must agree with the list's lookup, so a mismatch
            // fails here as well as in the row texts.
            EXPECT_EQ(p->getShortCutIdx(), list.getShortCutByProtocol(p)) << p->getName().toStdString();
        }
        EXPECT_EQ(names, list.getProtocolNames());
        return texts;
    }
    void select(const QString& name) { voltage->setCurrentItem(voltage->findProtocolByName(name)); }
    void unselect() { voltage->setCurrentItem(nullptr); }

    DemoDevice demo;
    std::unique_ptr<ProtocolPropertyDialog> panel;
    std::unique_ptr<VoltageProtocolList> voltage;
    std::unique_ptr<CurrentProtocolList> current;
};

TEST_F(ListEditing, AddCopyEditRemoveTable) {
    const QString editorA = "A editor";
    // Each case reruns SetUp, so it starts from the same three rows and fresh program files.
    struct Case {
        const char* what;
        std::vector<ModalScript::Step> script;
        std::function<void(ListEditing&)> act;
        QStringList rows;
        // What the boxes and dialogs showed; "%n" and "%m" stand for the suggestions.
        QStringList seen;
        // This is how much the shared default-name counter must grow, for example 1 for an
        // accepted or cancelled suggestion and 0 for a typed name.
        int counterGrowth;
    };
    const Case cases[] = {
        {"add under the suggestion, editor accepted",
         {addAs(QString()), acceptDialog},
         [](ListEditing& t) { t.voltage->onAddProtocol(); },
         {"A (0)", "B (1)", "C", "%n"},
         {"New Protocol", "%n editor"},
         1},
        {"the next suggestion comes from either list",
         {addAs(QString()), acceptDialog, addAs(QString(), 1), acceptDialog},
         [](ListEditing& t) {
             t.voltage->onAddProtocol();
             t.current->onAddProtocol();
             // The counter already stepped past the name just used, so that name is the one before
             // the counter's current value.
             EXPECT_EQ(t.current->getProtocols().last()->getName(), defaultProtocolName(ProtocolList::getDefaultNameCounter() - 1));
             EXPECT_EQ(t.current->getProtocols().last()->getType(), ProtocolTypeEpisodic);
         },
         {"A (0)", "B (1)", "C", "%n"},
         {"New Protocol", "%n editor", "New Protocol", "%m editor"},
         2},
        {"a typed name leaves the counter",
         {addAs("Mine", 1), acceptDialog},
         [](ListEditing& t) { t.voltage->onAddProtocol(); },
         {"A (0)", "B (1)", "C", "Mine"},
         {"New Protocol", "Mine editor"},
         0},
        {"an existing name gives status 1",
         {addAs("B")},
         [](ListEditing& t) { t.voltage->onAddProtocol(); },
         {"A (0)", "B (1)", "C"},
         {"New Protocol", boxOf(ProtocolStatus::ProtocolListNameTaken)},
         0},
        {"an empty name adds nothing",
         {addAs("")},
         [](ListEditing& t) { t.voltage->onAddProtocol(); },
         {"A (0)", "B (1)", "C"},
         {"New Protocol"},
         0},
        {"cancelling a new protocol's editor removes it and keeps the counter",
         {addAs(QString())},
         [](ListEditing& t) { t.voltage->onAddProtocol(); },
         {"A (0)", "B (1)", "C"},
         {"New Protocol", "%n editor"},
         1},
        {"copies without shortcut",
         {},
         [](ListEditing& t) {
             // Copying A twice gives "Copy of A" and then "Copy of A1". Neither copy gets a
             // shortcut digit.
             t.select("A");
             t.voltage->onCopyProtocol();
             t.select("A");
             t.voltage->onCopyProtocol();
         },
         {"A (0)", "B (1)", "C", "Copy of A", "Copy of A1"},
         {},
         0},
        {"cancelling the editor of row 0 restores it in its row with its digit",
         {},
         [](ListEditing& t) {
             t.select("A");
             t.voltage->onEditProtocol();
         },
         {"A (0)", "B (1)", "C"},
         {editorA},
         0},
        {"an accepted editor keeps the row",
         {acceptDialog},
         [](ListEditing& t) {
             t.select("A");
             t.voltage->onEditProtocol();
         },
         {"A (0)", "B (1)", "C"},
         {editorA},
         0},
        {"remove frees the digit",
         {},
         [](ListEditing& t) {
             // After A is removed, its digit 0 is not given to the copy of C, which shows as "Copy
             // of C" without a digit.
             t.select("A");
             t.voltage->onRemoveProtocol();
             t.select("C");
             t.voltage->onCopyProtocol();
         },
         {"B (1)", "C", "Copy of C"},
         {},
         0},
        {"a protocol renamed in its panel is found under its new name only",
         {},
         [](ListEditing& t) {
             ProtocolWidget* b = t.voltage->findProtocolByName("B");
             emit t.voltage->itemDoubleClicked(b);
             t.panel->findChild<QLineEdit*>()->setText("B2");
             b->onAcceptPropertyDialog();
             EXPECT_EQ(t.voltage->findProtocolByName("B2"), b);
             EXPECT_EQ(t.voltage->findProtocolByName("B"), nullptr);
         },
         {"A (0)", "B2 (1)", "C"},
         {},
         0},
        {"removing the protocol whose panel is open closes the panel unapplied",
         {},
         [](ListEditing& t) {
             // The spy shows that the text typed into the panel never reaches the protocol after
             // the protocol is removed.
             ProtocolWidget* b = t.voltage->findProtocolByName("B");
             QSignalSpy renamed(b, &ProtocolWidget::nameChanged);
             emit t.voltage->itemDoubleClicked(b);
             ASSERT_EQ(t.panel->getOwner(), b);
             t.panel->findChild<QLineEdit*>()->setText("B2");
             t.select("B");
             t.voltage->onRemoveProtocol();
             EXPECT_EQ(t.panel->getOwner(), nullptr);
             EXPECT_FALSE(t.panel->isVisible());
             EXPECT_EQ(renamed.count(), 0);
         },
         {"A (0)", "C"},
         {},
         0},
        {"editing a protocol whose panel is open is refused with a message",
         {},
         [](ListEditing& t) {
             // The panel is opened first, so the edit that follows is refused and the panel stays
             // with B.
             emit t.voltage->itemDoubleClicked(t.voltage->findProtocolByName("B"));
             t.select("B");
             t.voltage->onEditProtocol();
             EXPECT_EQ(t.panel->getOwner(), t.voltage->findProtocolByName("B"));
         },
         {"A (0)", "B (1)", "C"},
         {"Before editing a protocol you\nneed to close its property panel"},
         0},
        {"no current row: status 2 for edit, copy and remove",
         {},
         [](ListEditing& t) {
             // A box gives the list its focus back, which makes the first row current.
             t.unselect();
             // Every action is preceded by its own unselect, because the box from the previous
             // action makes the first row current again.
             t.voltage->onEditProtocol();
             t.unselect();
             t.voltage->onCopyProtocol();
             t.unselect();
             t.voltage->onRemoveProtocol();
         },
         {"A (0)", "B (1)", "C"},
         {boxOf(ProtocolStatus::ProtocolListNoSelection), boxOf(ProtocolStatus::ProtocolListNoSelection),
          boxOf(ProtocolStatus::ProtocolListNoSelection)},
         0},
        {"the Delete key removes, and on an empty list gives status 2",
         {},
         [](ListEditing& t) {
             // Each press removes row 0, so three presses empty the list. A fourth press on the
             // empty list shows one no-selection box.
             for (int i = 0; i < 3; ++i) {
                 t.voltage->setCurrentRow(0);
                 QTest::keyClick(t.voltage.get(), Qt::Key_Delete);
             }
             QTest::keyClick(t.voltage.get(), Qt::Key_Delete);
         },
         {},
         {boxOf(ProtocolStatus::ProtocolListNoSelection)},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // TearDown followed by SetUp gives each case a fresh folder and fresh lists inside one
        // test.
        TearDown();
        SetUp();
        // The counter is read after the lists are rebuilt, so the %n and %m substitutions use the
        // counter value this case starts from.
        const int counter = ProtocolList::getDefaultNameCounter();
        QStringList expectedRows = c.rows;
        QStringList expectedSeen = c.seen;
        // %n is the first suggestion and %m the next, so the two-adds case can expect two
        // different default names.
        for (QStringList* list : {&expectedRows, &expectedSeen}) {
            list->replaceInStrings("%n", defaultProtocolName(counter));
            list->replaceInStrings("%m", defaultProtocolName(counter + 1));
        }
        // The script answers each dialog in order with its steps. A dialog with no step left is
        // still recorded in seen, as editors that are cancelled show.
        ModalScript script(c.script);
        c.act(*this);
        EXPECT_EQ(rows(*voltage), expectedRows);
        // On disk at once, before any disconnection.
        EXPECT_EQ(savedRows(), expectedRows);
        EXPECT_EQ(script.seen, expectedSeen);
        EXPECT_EQ(ProtocolList::getDefaultNameCounter(), counter + c.counterGrowth);
    }
}

TEST_F(ListEditing, AddDialogRefusesNamesThatWouldReadBackChanged) {
    // These names (a tag, an embedded newline, a leading tab) would not read back unchanged from a
    // program file.
    for (const QString& name : {QString("<tag>"), QString("a\nb"), QString("\tA")}) {
        bool okEnabled = true;
        ModalScript script({[&](QDialog* dialog) {
            auto* add = qobject_cast<NewProtocolDialog*>(dialog);
            ASSERT_NE(add, nullptr);
            add->getNameEdit()->setText(name);
            okEnabled = add->getOkButton()->isEnabled();
            add->getOkButton()->click();
            // With OK disabled, the click leaves the dialog open, so the script closes it and no
            // editor follows.
            EXPECT_TRUE(add->isVisible());
        }});
        voltage->onAddProtocol();
        EXPECT_FALSE(okEnabled);
        EXPECT_EQ(script.seen, QStringList({"New Protocol"})) << "no editor opened";
        EXPECT_EQ(voltage->count(), 3);
    }
}

// The stand-in body writes a "broken" key for a protocol of hold 66: its copy fails to read.
bool brokenForHold66(ProtocolWidget* protocol, KrylManager* kryl, KrylStatus_t& status) {
    // The normal body is written first, and the extra "broken" key makes fakeBodyRead fail on this
    // copy.
    fakeBodyWrite(protocol, kryl, status);
    if (protocol->getHold().value == 66.0) {
        kryl->addStringValue("broken", 2, "yes");
    }
    return true;
}

TEST_F(ListEditing, AnEditorCancelledWhenItsCopyCannotBeReadKeepsTheProtocol) {
    ProtocolWidget* a = voltage->findProtocolByName("A");
    dvkCommLib::Measurement hold = a->getHold();
    hold.value = 66.0;
    a->setHold(hold);
    // Protocol A is saved with hold 66, so the copy its editor reads back fails. Cancelling the
    // editor must then keep the original A object in its row.
    setProtocolBodyIo({fakeBodyRead, brokenForHold66});
    select("A");
    ModalScript script;
    voltage->onEditProtocol();
    // The failed read shows up as a format-corrupted load box after the editor closes.
    EXPECT_EQ(script.seen, QStringList({"A editor", errorBoxText("Failed to load protocol A", "Protocol format corrupted")}));
    EXPECT_EQ(rows(*voltage), QStringList({"A (0)", "B (1)", "C"}));
    EXPECT_EQ(voltage->findProtocolByName("A"), a);
}

TEST_F(ListEditing, PropertyPanelFromDoubleClickAndActions) {
    ProtocolWidget* b = voltage->findProtocolByName("B");
    emit voltage->itemDoubleClicked(b);
    EXPECT_EQ(panel->getOwner(), b);
    // The panel refuses the list's other names but not its own.
    auto* nameBox = panel->findChild<QLineEdit*>();
    ASSERT_NE(nameBox, nullptr);
    QPushButton* ok = nullptr;
    // OK is found by its text because the panel's buttons are not reachable any other way here.
    for (QPushButton* button : panel->findChildren<QPushButton*>()) {
        if (button->text() == "OK") {
            ok = button;
        }
    }
    ASSERT_NE(ok, nullptr);
    nameBox->setText("A");
    EXPECT_FALSE(ok->isEnabled());
    // This name is also refused: angle brackets would not read back as the same name.
    nameBox->setText("<B2>");
    EXPECT_FALSE(ok->isEnabled()) << "would read back as another name";
    nameBox->setText("B2");
    EXPECT_TRUE(ok->isEnabled());

    // Import and export first ask about the panel's unsaved change: Cancel stops them.
    auto press = [](const char* text) {
        return [text](QDialog* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == text) {
                    button->click();
                }
            }
        };
    };
    const QString question = "A protocol property panel with unsaved changes is currently open.\n"
                             "Do you want to save or discard the changes?";
    {
        // Cancel stops the import with the panel still open. Discard lets the export go ahead,
        // closing the panel with the B2 rename lost; the export dialog itself then gets no step
        // and is only recorded.
        ModalScript answers({press("Cancel"), press("Discard")});
        voltage->onImportProtocols();
        EXPECT_EQ(panel->getOwner(), b);
        voltage->onExportProtocols();
        EXPECT_EQ(answers.seen, QStringList({question, question, "Export voltage protocols"}));
        EXPECT_EQ(panel->getOwner(), nullptr);
        EXPECT_EQ(voltage->getProtocolNames(), QStringList({"A", "B", "C"}));
    }

    // "Edit parameters" opens the current row's panel; an accepted rename reaches the names.
    select("C");
    // The action opens the panel for the current row. The accepted rename is saved at once, as
    // savedRows shows.
    voltage->getAction(ProtocolList::EditParametersAction)->trigger();
    EXPECT_EQ(panel->getOwner(), voltage->findProtocolByName("C"));
    panel->findChild<QLineEdit*>()->setText("C2");
    voltage->findProtocolByName("C")->onAcceptPropertyDialog();
    EXPECT_EQ(voltage->getProtocolNames(), QStringList({"A", "B", "C2"}));
    EXPECT_EQ(rows(*voltage), QStringList({"A (0)", "B (1)", "C2"}));
    EXPECT_EQ(savedRows(), QStringList({"A (0)", "B (1)", "C2"}));
}

TEST_F(ListEditing, ActionsAndContextMenu) {
    const QStringList texts{"Start protocol", "Record protocol", "Copy protocol", "Edit protocol", "Edit parameters",
                            "Remove protocol"};
    // The action enum runs 0 to 5 in the order of texts, and each action must carry an icon.
    for (int i = 0; i < texts.size(); ++i) {
        QAction* action = voltage->getAction(static_cast<ProtocolList::ListAction>(i));
        EXPECT_EQ(action->text(), texts.at(i));
        EXPECT_FALSE(action->icon().pixmap(16).isNull()) << i;
    }
    QStringList shown;
    QTimer timer;
    // The timer polls for the popup that sendEvent opens, records it with a dash for each
    // separator, and closes it so the event returns.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions()) {
                shown << (a->isSeparator() ? QString("-") : a->text());
            }
            menu->close();
        }
    });
    timer.start(5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    QApplication::sendEvent(voltage->viewport(), &event);
    EXPECT_EQ(shown, QStringList({"Start protocol", "Record protocol", "-", "Copy protocol", "Edit protocol",
                                  "Edit parameters", "Remove protocol"}));

    select("A");
    // Triggering the actions has the same effect as calling the slots: the copy goes to the end,
    // and the remove takes A, which is still current.
    voltage->getAction(ProtocolList::CopyAction)->trigger();
    voltage->getAction(ProtocolList::RemoveAction)->trigger();
    EXPECT_EQ(rows(*voltage), QStringList({"B (1)", "C", "Copy of A"}));
}

class ShortCuts : public ListEditing {
protected:
    QVector<QComboBox*> combos() const { return voltage->getShortCutCombos(); }
    // This assumes each combo's model is a QStandardItemModel; the disabled flag on an item is
    // what shows a digit as taken.
    static bool enabled(QComboBox* box, int index) {
        return qobject_cast<QStandardItemModel*>(box->model())->item(index)->isEnabled();
    }
    // Indexes of the disabled items of a row.
    QList<int> greyed(int row) const {
        QList<int> out;
        // Each combo has 11 items: index 0 is no digit and index d+1 is digit d, as "3" at index 4
        // shows.
        for (int i = 0; i < 11; ++i) {
            if (!enabled(combos().at(row), i)) {
                out << i;
            }
        }
        return out;
    }
    // Each row puts two widgets into the grid, so 3 rows give 6 and a closed dialog gives 0.
    int gridWidgets() const {
        return voltage->getShortCutsDialog()->findChild<QGridLayout*>()->count();
    }
};

TEST_F(ShortCuts, ADigitChosenInOneRowIsGreyedInTheOthers) {
    voltage->onSetProtocolsShortCuts();
    QDialog* dialog = voltage->getShortCutsDialog();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Protocols shortcuts");
    ASSERT_EQ(combos().size(), 3);
    EXPECT_EQ(gridWidgets(), 6);
    // A's digit 0 shows as index 1, B's digit 1 as index 2, and C's lack of a digit as index 0.
    EXPECT_EQ(combos().at(0)->currentIndex(), 1);
    EXPECT_EQ(combos().at(1)->currentIndex(), 2);
    EXPECT_EQ(combos().at(2)->currentIndex(), 0);
    EXPECT_EQ(combos().at(2)->itemText(4), "3");
    // A row greys only the digits held by other rows, never its own and never index 0.
    EXPECT_EQ(greyed(0), QList<int>({2}));
    EXPECT_EQ(greyed(2), QList<int>({1, 2}));

    // C takes index 4 (digit 3), so both other rows grey it; setting C back to index 0 frees it
    // again.
    combos().at(2)->setCurrentIndex(4);
    EXPECT_EQ(greyed(0), QList<int>({2, 4}));
    EXPECT_EQ(greyed(1), QList<int>({1, 4}));
    combos().at(2)->setCurrentIndex(0);
    EXPECT_EQ(greyed(0), QList<int>({2}));
    EXPECT_EQ(greyed(1), QList<int>({1}));
    // A moves to index 6 (digit 5), so once accepted A shows as "A (5)".
    combos().at(0)->setCurrentIndex(6);
    EXPECT_EQ(greyed(2), QList<int>({2, 6}));

    voltage->onAcceptShortCutsDialog();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(gridWidgets(), 0);
    EXPECT_EQ(rows(*voltage), QStringList({"A (5)", "B (1)", "C"}));
    EXPECT_EQ(savedRows(), QStringList({"A (5)", "B (1)", "C"}));
}

TEST_F(ShortCuts, AllNoneEmptiesTheTableAndCancelChangesNothing) {
    voltage->onSetProtocolsShortCuts();
    combos().at(0)->setCurrentIndex(5);
    combos().at(2)->setCurrentIndex(8);
    // On reject, nothing chosen in the combos is applied, and the grid rows are removed.
    voltage->onRejectShortCutsDialog();
    EXPECT_FALSE(voltage->getShortCutsDialog()->isVisible());
    EXPECT_EQ(gridWidgets(), 0);
    EXPECT_EQ(rows(*voltage), QStringList({"A (0)", "B (1)", "C"}));

    voltage->onSetProtocolsShortCuts();
    EXPECT_EQ(gridWidgets(), 6) << "rows of the earlier opening are gone";
    for (QComboBox* box : combos()) {
        box->setCurrentIndex(0);
    }
    voltage->onAcceptShortCutsDialog();
    EXPECT_EQ(rows(*voltage), QStringList({"A", "B", "C"}));
    // With every digit cleared, no shortcut slot starts a protocol.
    for (int digit = 0; digit < ProtocolList::ShortcutSlots; ++digit) {
        QSignalSpy started(voltage.get(), &ProtocolList::protocolStarted);
        voltage->startProtocol(digit);
        EXPECT_EQ(started.count(), 0) << digit;
    }

    // Escape closes it too, and its rows go.
    voltage->onSetProtocolsShortCuts();
    QTest::keyClick(voltage->getShortCutsDialog(), Qt::Key_Escape);
    EXPECT_FALSE(voltage->getShortCutsDialog()->isVisible());
    EXPECT_EQ(gridWidgets(), 0);
}

TEST_F(ShortCuts, RowsFollowTheListWhileOpen) {
    ModalScript script;
    voltage->onSetProtocolsShortCuts();
    combos().at(2)->setCurrentIndex(5); // C: 4
    select("B");
    voltage->onRemoveProtocol();
    ASSERT_EQ(combos().size(), 2);
    // Removing B drops its row. A keeps index 1 and C keeps the index 5 that was chosen but not
    // yet applied.
    EXPECT_EQ(combos().at(0)->currentIndex(), 1);
    EXPECT_EQ(combos().at(1)->currentIndex(), 5);
    select("A");
    voltage->onCopyProtocol();
    ASSERT_EQ(combos().size(), 3);
    // The copy comes in without a digit, and it greys A's index 1 and C's pending index 5.
    EXPECT_EQ(combos().at(2)->currentIndex(), 0);
    EXPECT_EQ(greyed(2), QList<int>({1, 5}));
    voltage->onAcceptShortCutsDialog();
    EXPECT_EQ(rows(*voltage), QStringList({"A (0)", "C (4)", "Copy of A"}));
    EXPECT_TRUE(script.seen.isEmpty());
}

// The dock's editing buttons reach the list of the modality in force.
TEST_F(ListEditing, DockButtonsEditTheShownList) {
    // Modality 0 makes the voltage list the one that is shown, so the buttons act on that list.
    ProtocolDockWidget dock(&demo.lib, 0, nullptr);
    auto button = [&](const char* tooltip) {
        for (QPushButton* b : dock.findChildren<QPushButton*>()) {
            if (b->toolTip() == tooltip) {
                return b;
            }
        }
        ADD_FAILURE() << tooltip;
        return static_cast<QPushButton*>(nullptr);
    };
    ProtocolList* list = dock.getVoltageProtocolList();
    list->setCurrentRow(0);
    button("Make a copy of the selected protocol")->click();
    EXPECT_EQ(rows(*list), QStringList({"A (0)", "B (1)", "C", "Copy of A"}));
    button("Set protocols shortcuts")->click();
    EXPECT_TRUE(list->getShortCutsDialog()->isVisible());
    list->onRejectShortCutsDialog();
    // From here on every dialog is answered by default: the new protocol and A's editor are
    // cancelled, and import and export are dismissed.
    ModalScript script;
    button("Create a new protocol")->click();
    list->setCurrentRow(0);
    button("Edit the selected protocol")->click();
    button("Import protocols")->click();
    button("Export protocols")->click();
    list->setCurrentRow(0);
    button("Delete the selected protocol")->click();
    EXPECT_EQ(script.seen, QStringList({"New Protocol", "A editor", "Import voltage protocols", "Export voltage protocols"}));
    // Cancelling A's editor puts A back in row 0, so the delete that follows removes A.
    EXPECT_EQ(rows(*list), QStringList({"B (1)", "C", "Copy of A"})) << "A came back in its row, then the first row went";
}

// Pictures for a person to look at when MORVANE_SNAPSHOT_DIR names a folder.
TEST_F(ShortCuts, Pictures) {
    // Pictures are saved only when the folder is set, but the size and grab checks run every time.
    const QString folder = qEnvironmentVariable("MORVANE_SNAPSHOT_DIR");
    auto save = [&](QWidget* w, const char* name) {
        QApplication::processEvents();
        // A window smaller than its size hint would cut off part of its content in the picture.
        EXPECT_GE(w->width(), w->sizeHint().width()) << name;
        EXPECT_GE(w->height(), w->sizeHint().height()) << name;
        const QImage picture = w->grab().toImage();
        EXPECT_FALSE(picture.isNull());
        if (!folder.isEmpty()) {
            picture.save(QDir(folder).filePath(name));
        }
    };
    voltage->onSetProtocolsShortCuts();
    combos().at(2)->setCurrentIndex(4);
    save(voltage->getShortCutsDialog(), "shortcutsdialog.png");
    // The open popup is saved through its view's window, which is a separate top-level widget.
    combos().at(2)->showPopup();
    QApplication::processEvents();
    save(combos().at(2)->view()->window(), "shortcutscombo.png");
    combos().at(2)->hidePopup();
    voltage->onRejectShortCutsDialog();

    ModalScript script({[&](QDialog* dialog) {
        auto* add = qobject_cast<NewProtocolDialog*>(dialog);
        ASSERT_NE(add, nullptr);
        save(add, "newprotocol.png");
        // The refused name is set before the second picture, so the picture shows the dialog with
        // its OK disabled.
        add->getNameEdit()->setText("<Step>");
        add->adjustSize();
        save(add, "newprotocolrefused.png");
    }});
    voltage->onAddProtocol();
}

} // namespace
