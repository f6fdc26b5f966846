// The import and export dialogs offscreen: the row rules on their own, name clashes with the
// chosen file or the receiving list, "Rename to", "Select all", file choices, and pictures.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "dialogpicture.h"
#include "exportprotocoldialog.h"
#include "impexpprotocolsactionselector.h"
#include "importprotocoldialog.h"
#include "impexprowsview.h"
#include "modalscript.h"
#include "protocollistbench.h"
#include "protocolnames.h"
#include "qstringprint.h"

namespace {

using Row = ImpExpProtocolsActionSelector;

// The name comes back unchanged when it is free. Otherwise the lowest number from 1 that is not
// taken is appended: with "Copy of A", "Copy of A1" and "Copy of A3" taken, the result is "Copy of
// A2".
TEST(ProtocolNames, AvailableNameTakesTheFirstFreeNumber) {
    EXPECT_EQ(availableProtocolName("Copy of A", {"A"}), "Copy of A");
    EXPECT_EQ(availableProtocolName("Copy of A", {"A", "Copy of A"}), "Copy of A1");
    EXPECT_EQ(availableProtocolName("Copy of A", {"Copy of A", "Copy of A1", "Copy of A3"}), "Copy of A2");
    // Case-sensitive, as every name look-up.
    EXPECT_EQ(availableProtocolName("Copy of A", {"copy of a"}), "Copy of A");
}

// The cases refuse an empty name, line breaks, carriage returns, a leading tab and whole tag
// shapes such as <...>, </...> and <?...?>. A trailing tab, a lone "<" or ">", and a tag shape
// with a leading space all pass.
TEST(ProtocolNames, OnlyNamesThatReadBackUnchangedCanBeStored) {
    const struct {
        QString name;
        bool storable;
    } cases[] = {{"Step -80 mV", true}, {"", false},      {"a\nb", false},  {"a\r", false},   {"\tA", false},
                 {"A\t", true},         {"<name>", false}, {"</protocol>", false}, {"<?x?>", false},
                 {"<a", true},          {"a>", true},     {" <a>", true}};
    for (const auto& c : cases) {
        EXPECT_EQ(isStorableProtocolName(c.name), c.storable) << c.name.toStdString();
    }
}

// A row whose widgets sit in a holder, as in a dialog's grid.
struct LooseRow {
    // The row's four widgets are parented to holder, as a dialog's grid would parent them. "B" is
    // the row's own protocol name, which getNameSet falls back to.
    LooseRow() {
        for (QWidget* w : {static_cast<QWidget*>(row.getChBox()), static_cast<QWidget*>(row.getErrorLbl()),
                           static_cast<QWidget*>(row.getCbBox()), static_cast<QWidget*>(row.getLnEdit())}) {
            w->setParent(&holder);
        }
        row.setText("B");
    }
    // setCurrentIndex alone does not emit activated, which a user's choice does. Emitting it makes
    // the row react as it would to a choice in the dialog.
    void choose(int action) {
        row.getCbBox()->setCurrentIndex(action);
        emit row.getCbBox()->activated(action);
    }
    QWidget holder;
    ExportProtocolsActionSelector row;
};

// Per the table, an unticked or unconflicted row is acceptable, but a ticked conflicting row needs
// an action. Don't save stops the save, and Overwrite sets overwrite. Rename to needs a storable
// name not in the taken list, compared case-sensitively, so "t" passes against "T". refusal() is
// empty exactly when the row is acceptable.
TEST(ImpExpRow, RulesTable) {
    const struct {
        const char* what;
        bool conflict;
        bool ticked;
        int action;
        QString newName;
        bool acceptable;
        bool toBeSaved;
        bool overwrite;
        QString nameSet;
    } cases[] = {
        {"no conflict, ticked", false, true, Row::SelectAction, "", true, true, false, "B"},
        {"no conflict, unticked", false, false, Row::SelectAction, "", true, false, false, "B"},
        {"conflict, unticked", true, false, Row::SelectAction, "", true, false, false, "B"},
        {"conflict without action", true, true, Row::SelectAction, "", false, true, false, "B"},
        {"don't save", true, true, Row::DontSave, "", true, false, false, "B"},
        {"overwrite", true, true, Row::Overwrite, "", true, true, true, "B"},
        {"rename, empty", true, true, Row::RenameTo, "", false, true, false, ""},
        {"rename, free", true, true, Row::RenameTo, "D", true, true, false, "D"},
        {"rename, taken", true, true, Row::RenameTo, "T", false, true, false, "T"},
        {"rename, taken in other case", true, true, Row::RenameTo, "t", true, true, false, "t"},
        {"rename, line break", true, true, Row::RenameTo, "D\nE", false, true, false, "D\nE"},
        {"rename, leading tab", true, true, Row::RenameTo, "\tD", false, true, false, "\tD"},
        {"rename, tag shape", true, true, Row::RenameTo, "<D>", false, true, false, "<D>"},
    };
    // A fresh LooseRow per case, so no choice or typed text carries into the next case.
    for (const auto& c : cases) {
        LooseRow loose;
        Row& row = loose.row;
        row.setTakenNames({"T"});
        row.setNameConflict(c.conflict);
        row.setChecked(c.ticked);
        loose.choose(c.action);
        row.getLnEdit()->setText(c.newName);
        EXPECT_EQ(row.acceptable(), c.acceptable) << c.what;
        EXPECT_EQ(row.refusal().isEmpty(), c.acceptable) << c.what;
        EXPECT_EQ(row.toBeSaved(), c.toBeSaved) << c.what;
        EXPECT_EQ(row.overwrite(), c.overwrite) << c.what;
        EXPECT_EQ(row.getNameSet(), c.nameSet) << c.what;
    }
}

// A new row hides its conflict widgets and disables the edit. A conflict shows the label and the
// combo, and only Rename to enables the edit. Clearing the conflict hides the combo, resets it to
// SelectAction and empties the edit, so the row saves under "B" again. Import rows carry their own
// texts and four actions.
TEST(ImpExpRow, ConflictShowsTheChoiceAndAClearedConflictForgetsIt) {
    LooseRow loose;
    Row& row = loose.row;
    EXPECT_EQ(row.getErrorLbl()->text(), "Already in destination file");
    EXPECT_EQ(row.getCbBox()->itemText(1), "Don't save");
    EXPECT_EQ(row.getLnEdit()->placeholderText(), "type new protocol name");
    for (QWidget* w : {static_cast<QWidget*>(row.getErrorLbl()), static_cast<QWidget*>(row.getCbBox()),
                       static_cast<QWidget*>(row.getLnEdit())}) {
        EXPECT_TRUE(w->isHidden());
    }
    EXPECT_FALSE(row.getLnEdit()->isEnabled());

    row.setNameConflict(true);
    EXPECT_FALSE(row.getErrorLbl()->isHidden());
    EXPECT_FALSE(row.getCbBox()->isHidden());
    EXPECT_FALSE(row.getLnEdit()->isEnabled());
    loose.choose(Row::RenameTo);
    EXPECT_TRUE(row.getLnEdit()->isEnabled());
    row.getLnEdit()->setText("D");

    row.setNameConflict(false);
    EXPECT_TRUE(row.getCbBox()->isHidden());
    EXPECT_FALSE(row.getLnEdit()->isEnabled());
    EXPECT_EQ(row.getCbBox()->currentIndex(), Row::SelectAction);
    EXPECT_EQ(row.getLnEdit()->text(), "");
    row.setChecked(true);
    EXPECT_EQ(row.getNameSet(), "B");

    ImportProtocolsActionSelector import;
    EXPECT_EQ(import.getErrorLbl()->text(), "Already in GUI");
    EXPECT_EQ(import.getCbBox()->itemText(1), "Don't import");
    EXPECT_EQ(import.getCbBox()->count(), 4);
}

// Each test gets its own temporary folder. file() writes a protocol file with the given voltage
// and current lists and returns its path.
class ImpExpDialogs : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString file(const QString& name, const QList<ProtocolText>& voltage, const QList<ProtocolText>& current = {}) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(protocolFileText(voltage, current).toUtf8());
        return path;
    }
    static Row* row(ImpExpProtocolDialog& d, int i) { return d.getRows().at(i); }
    // click() toggles the box and runs its signals as a user's click would, so a second tick on a
    // row unticks it.
    static void tick(ImpExpProtocolDialog& d, int i) { row(d, i)->getChBox()->click(); }
    static void choose(ImpExpProtocolDialog& d, int i, int action) {
        row(d, i)->getCbBox()->setCurrentIndex(action);
        emit row(d, i)->getCbBox()->activated(action);
    }
    // The edit is cleared and the name typed key by key, so the dialog reacts as it would to
    // typing.
    static void typeName(ImpExpProtocolDialog& d, int i, const QString& name) {
        QLineEdit* edit = row(d, i)->getLnEdit();
        edit->clear();
        QTest::keyClicks(edit, name);
    }
    static bool okEnabled(ImpExpProtocolDialog& d) { return d.getOkButton()->isEnabled(); }

    QTemporaryDir dir;
};

// A second argument of 0 gives voltage titles and 2 gives current ones. OK stays disabled before
// any file is chosen, and the export dialog opens at 450 by 300.
TEST_F(ImpExpDialogs, TextsFollowTheFlowAndTheModality) {
    ExportProtocolDialog exportVoltage({}, 0, nullptr);
    EXPECT_EQ(exportVoltage.windowTitle(), "Export voltage protocols");
    ImportProtocolDialog importCurrent({}, 2, nullptr);
    EXPECT_EQ(importCurrent.windowTitle(), "Import current protocols");
    const QStringList labels{importCurrent.findChildren<QLabel*>().at(0)->text(),
                             importCurrent.findChildren<QLabel*>().at(1)->text()};
    EXPECT_TRUE(labels.contains("Import from:"));
    EXPECT_TRUE(labels.contains("Select protocols to be imported"));
    EXPECT_FALSE(okEnabled(exportVoltage));
    EXPECT_EQ(exportVoltage.size(), QSize(450, 300));
}

// Clashes are looked for only among the file's voltage protocols, so A, like C, gives no conflict.
// B ticked with a conflict keeps OK off until an action is chosen. Don't save then drops B from
// toBeWritten, while names and newNames still list all three.
TEST_F(ImpExpDialogs, ExportOfABAndCIntoAFileHoldingB) {
    const QString path = file("b.kryl", {{"B"}}, {{"A"}, {"C"}});
    ExportProtocolDialog d({"A", "B", "C"}, 0, nullptr);
    d.takeFile(path);
    EXPECT_EQ(d.getPathEdit()->text(), path);
    EXPECT_FALSE(row(d, 0)->hasNameConflict());
    EXPECT_TRUE(row(d, 1)->hasNameConflict());
    EXPECT_FALSE(row(d, 1)->getErrorLbl()->isHidden());
    EXPECT_FALSE(row(d, 1)->getCbBox()->isHidden());
    EXPECT_FALSE(row(d, 2)->hasNameConflict()); // C is in the current list only

    tick(d, 0);
    tick(d, 1);
    tick(d, 2);
    EXPECT_FALSE(okEnabled(d));
    choose(d, 1, Row::DontSave);
    EXPECT_TRUE(okEnabled(d));

    QVector<bool> toBeWritten, overwrite;
    QStringList names, newNames;
    EXPECT_EQ(d.getWriteInfo(toBeWritten, overwrite, names, newNames), path);
    EXPECT_EQ(toBeWritten, QVector<bool>({true, false, true}));
    EXPECT_EQ(overwrite, QVector<bool>({false, false, false}));
    EXPECT_EQ(names, QStringList({"A", "B", "C"}));
    EXPECT_EQ(newNames, QStringList({"A", "B", "C"}));
}

// A rename name fails if the file holds it (Z, B), if another ticked row is named so (A), or if it
// cannot be stored (<A>). "z" passes because names compare case-sensitively. The second tick(d, 0)
// unticks A, which frees the name.
TEST_F(ImpExpDialogs, RenameToNeedsANameNeitherSideNorAnotherTickedRowTakes) {
    ExportProtocolDialog d({"A", "B", "C"}, 0, nullptr);
    d.takeFile(file("f.kryl", {{"B"}, {"Z"}}));
    tick(d, 0);
    tick(d, 1);
    choose(d, 1, Row::RenameTo);
    EXPECT_TRUE(row(d, 1)->getLnEdit()->isEnabled());
    EXPECT_FALSE(okEnabled(d)) << "empty";
    const struct {
        QString name;
        bool ok;
    } names[] = {{"Z", false}, {"B", false}, {"A", false}, {"<A>", false}, {"D", true}, {"z", true}};
    for (const auto& c : names) {
        typeName(d, 1, c.name);
        EXPECT_EQ(okEnabled(d), c.ok) << c.name.toStdString();
    }
    typeName(d, 1, "D");
    EXPECT_EQ(row(d, 1)->getNameSet(), "D");
    // A free when A itself is not written; taken again when it is ticked.
    typeName(d, 1, "A");
    EXPECT_FALSE(okEnabled(d));
    tick(d, 0);
    EXPECT_TRUE(okEnabled(d));
    // C then ticked without a clash of its own, but under the name B is renamed to.
    typeName(d, 1, "C");
    tick(d, 2);
    EXPECT_FALSE(okEnabled(d));
}

// Export rows "B" and "b2" against a file with "b" and "B2" clash nowhere. On import, only the
// file's "x" clashes with the list's "x".
TEST_F(ImpExpDialogs, NamesClashCaseSensitively) {
    ExportProtocolDialog d({"B", "b2"}, 0, nullptr);
    d.takeFile(file("lower.kryl", {{"b"}, {"B2"}}));
    EXPECT_FALSE(row(d, 0)->hasNameConflict());
    EXPECT_FALSE(row(d, 1)->hasNameConflict());

    ImportProtocolDialog import({"x"}, 0, nullptr);
    import.takeFile(file("upper.kryl", {{"X"}, {"x"}}));
    ASSERT_EQ(import.getRows().size(), 2);
    EXPECT_FALSE(row(import, 0)->hasNameConflict());
    EXPECT_TRUE(row(import, 1)->hasNameConflict());
    EXPECT_EQ(row(import, 1)->getErrorLbl()->text(), "Already in GUI");
}

// Select all becomes checked when every row is ticked and unchecked when any row is not. Clicking
// it sets every row to its own state. With no rows, it stays checked after a click and after
// onCheckSelectAllCbox.
TEST_F(ImpExpDialogs, SelectAllFollowsTheRows) {
    ExportProtocolDialog d({"A", "B"}, 0, nullptr);
    tick(d, 0);
    EXPECT_FALSE(d.getSelectAllBox()->isChecked());
    tick(d, 1);
    EXPECT_TRUE(d.getSelectAllBox()->isChecked());
    tick(d, 0);
    EXPECT_FALSE(d.getSelectAllBox()->isChecked());
    d.getSelectAllBox()->click();
    EXPECT_TRUE(row(d, 0)->isChecked());
    EXPECT_TRUE(row(d, 1)->isChecked());
    d.getSelectAllBox()->click();
    EXPECT_FALSE(row(d, 0)->isChecked());

    ImportProtocolDialog empty({}, 0, nullptr);
    empty.getSelectAllBox()->click();
    EXPECT_TRUE(empty.getSelectAllBox()->isChecked());
    empty.onCheckSelectAllCbox();
    EXPECT_TRUE(empty.getSelectAllBox()->isChecked());
}

// A path to a missing file leaves the rows and the path edit as they were. A real second file
// replaces every row with new unticked rows, one per voltage protocol only, so its current "Y"
// makes no row.
TEST_F(ImpExpDialogs, ASecondImportFileReplacesEveryRowAndAMissingOneChangesNothing) {
    ImportProtocolDialog d({"Y"}, 0, nullptr);
    const QString first = file("first.kryl", {{"X"}, {"Y"}});
    d.takeFile(first);
    ASSERT_EQ(d.getRows().size(), 2);
    EXPECT_TRUE(row(d, 1)->hasNameConflict());
    EXPECT_TRUE(okEnabled(d)) << "nothing ticked, but the path is set";
    d.getSelectAllBox()->click();
    EXPECT_FALSE(okEnabled(d)) << "Y ticked without an action";

    d.takeFile(dir.filePath("missing.kryl"));
    EXPECT_EQ(d.getRows().size(), 2);
    EXPECT_EQ(d.getPathEdit()->text(), first);

    d.takeFile(file("second.kryl", {{"Z"}}, {{"Y"}}));
    ASSERT_EQ(d.getRows().size(), 1);
    EXPECT_EQ(row(d, 0)->getChBox()->text(), "Z");
    EXPECT_FALSE(row(d, 0)->isChecked());
    EXPECT_TRUE(d.getSelectAllBox()->isChecked()) << "left as it was";
    EXPECT_TRUE(okEnabled(d));
}

// ModalScript records each modal box that opens. A file holding only current protocols and a file
// that is not a protocol file give the same message. The rows, the path and getWriteInfo all stay
// with the first file.
TEST_F(ImpExpDialogs, AnImportFileWithoutProtocolsIsAMessageAndChangesNothing) {
    ImportProtocolDialog d({}, 0, nullptr);
    const QString first = file("first.kryl", {{"X"}});
    d.takeFile(first);
    ASSERT_EQ(d.getRows().size(), 1);
    const QString onlyCurrent = file("current.kryl", {}, {{"I"}});
    const QString notProtocols = dir.filePath("notes.kryl");
    {
        QFile f(notProtocols);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("shopping list\n\tmilk\n");
    }
    for (const QString& path : {onlyCurrent, notProtocols}) {
        SCOPED_TRACE(path.toStdString());
        ModalScript boxes;
        d.takeFile(path);
        EXPECT_EQ(boxes.seen, QStringList({"No protocols to import:\nThe file " + path
                                           + " holds no voltage protocols that Morvane can read."}));
        ASSERT_EQ(d.getRows().size(), 1);
        EXPECT_EQ(row(d, 0)->getChBox()->text(), "X");
        EXPECT_EQ(d.getPathEdit()->text(), first);
        QVector<bool> write;
        QVector<bool> overwrite;
        QStringList names;
        QStringList newNames;
        EXPECT_EQ(d.getWriteInfo(write, overwrite, names, newNames), first) << "the import reads the file shown";
    }
}

// The file is resized to one byte over 64·1024·1024, which is enough to be refused with the size
// message and no rows.
TEST_F(ImpExpDialogs, AnImportFileOverTheLimitSaysSo) {
    ImportProtocolDialog d({}, 0, nullptr);
    const QString huge = dir.filePath("huge.kryl");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(64 * 1024 * 1024 + 1));
    }
    ModalScript boxes;
    d.takeFile(huge);
    EXPECT_EQ(boxes.seen, QStringList({"No protocols to import:\nThe file " + huge
                                       + " is larger than the 64 MiB a protocol file may hold."}));
    EXPECT_TRUE(d.getRows().isEmpty());
}

// Before each pass, the B2 rename and the Don't save choice are re-created against holdsboth.kryl.
// Then a file holding neither name and a path to no file are tried. Either way the conflicts
// clear, the choices are forgotten, and both rows are written under their own names.
TEST_F(ImpExpDialogs, AnExportRowWhoseConflictClearedIsWrittenUnderItsOwnNameAgain) {
    ExportProtocolDialog d({"A", "B"}, 0, nullptr);
    d.takeFile(file("holdsboth.kryl", {{"A"}, {"B"}}));
    d.getSelectAllBox()->click();
    choose(d, 0, Row::DontSave);
    choose(d, 1, Row::RenameTo);
    typeName(d, 1, "B2");
    ASSERT_TRUE(okEnabled(d));

    for (const QString& path : {file("other.kryl", {{"C"}}), dir.filePath("new.kryl")}) {
        d.takeFile(file("holdsboth.kryl", {{"A"}, {"B"}}));
        choose(d, 0, Row::DontSave);
        choose(d, 1, Row::RenameTo);
        typeName(d, 1, "B2");
        d.takeFile(path);
        EXPECT_FALSE(row(d, 0)->hasNameConflict()) << path.toStdString();
        EXPECT_TRUE(okEnabled(d));
        QVector<bool> toBeWritten, overwrite;
        QStringList names, newNames;
        EXPECT_EQ(d.getWriteInfo(toBeWritten, overwrite, names, newNames), path);
        EXPECT_EQ(toBeWritten, QVector<bool>({true, true})) << path.toStdString();
        EXPECT_EQ(newNames, QStringList({"A", "B"})) << path.toStdString();
    }
}

// Taking an existing file and then a missing path, in both dialogs, leaves the existing file byte
// for byte as it was. No file is created at the missing path. The dialogs are destroyed at the end
// of their block, before these checks.
TEST_F(ImpExpDialogs, ChoosingAFileNeitherCreatesNorChangesIt) {
    const QString existing = file("keep.kryl", {{"A"}});
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    const QString missing = dir.filePath("none.kryl");
    {
        ExportProtocolDialog exportDialog({"A"}, 0, nullptr);
        exportDialog.takeFile(existing);
        exportDialog.takeFile(missing);
        ImportProtocolDialog importDialog({"A"}, 0, nullptr);
        importDialog.takeFile(existing);
        importDialog.takeFile(missing);
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// The first scripted answer closes the chooser without a file, so the chosen path and the edit
// stay empty. The second checks that the chooser opens in the folder stored under
// "Protocol/folder" without confirming overwrite, then picks path. After that, the stored folder
// is the picked file's folder.
TEST_F(ImpExpDialogs, BrowseAsksInTheStoredFolderAndStoresTheChosenOne) {
    const QString path = file("picked.kryl", {{"A"}});
    QSettings().setValue("Protocol/folder", dir.path());
    ExportProtocolDialog d({"A"}, 0, nullptr);
    {
        ModalScript answers({[](QDialog*) {
                                 // Cancelled: nothing changes.
                             },
                             [&](QDialog* dialog) {
                                 auto* files = qobject_cast<QFileDialog*>(dialog);
                                 ASSERT_NE(files, nullptr);
                                 EXPECT_EQ(QDir(files->directory()).absolutePath(), QDir(dir.path()).absolutePath());
                                 EXPECT_TRUE(files->testOption(QFileDialog::DontConfirmOverwrite));
                                 answerFileChooser(dialog, path);
                             }});
        QSettings().setValue("Protocol/folder", dir.path());
        d.onBrowse();
        EXPECT_EQ(d.getChosenPath(), "");
        EXPECT_EQ(d.getPathEdit()->text(), "");
        d.onBrowse();
        EXPECT_EQ(answers.seen, QStringList({"Select export file", "Select export file"}));
    }
    EXPECT_EQ(d.getChosenPath(), path);
    EXPECT_TRUE(row(d, 0)->hasNameConflict());
    EXPECT_EQ(QSettings().value("Protocol/folder").toString(), QFileInfo(path).absolutePath());

    // The import chooser has its own title. Picking a file with one voltage protocol yields one
    // row.
    ImportProtocolDialog import({}, 0, nullptr);
    ModalScript answers({[&](QDialog* dialog) {
        answerFileChooser(dialog, path);
    }});
    import.onBrowse();
    EXPECT_EQ(answers.seen, QStringList({"Select import file"}));
    ASSERT_EQ(import.getRows().size(), 1);
}

// Many rows, some clashing: the dialog keeps to its screen and scrolls the rows. Pictures as
// above.
TEST_F(ImpExpDialogs, ManyRowsScrollWithinTheScreen) {
    // 600 protocols from -100 to 499 mV, of which rows 1 and 3 (-99 and -97 mV) clash with the
    // dialog's list. Row 1 is renamed and row 3 is ticked without an action before the dialog is
    // shown.
    QList<ProtocolText> many;
    for (int i = 0; i < 600; ++i) {
        many.append({"Step to " + QString::number(-100 + i) + " mV"});
    }
    ImportProtocolDialog d({"Step to -99 mV", "Step to -97 mV"}, 0, nullptr);
    d.takeFile(file("many.kryl", many));
    ASSERT_EQ(d.getRows().size(), 600);
    tick(d, 0);
    tick(d, 1);
    choose(d, 1, Row::RenameTo);
    typeName(d, 1, "Step to -99 mV (rig 2)");
    tick(d, 3);
    d.show();
    QApplication::processEvents();
    // The whole frame must fit the screen's available area, and the rows must scroll (maximum
    // above 0) instead of growing the dialog.
    const QRect area = d.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(d.frameGeometry())) << d.frameGeometry().height() << " px tall";
    EXPECT_GT(d.getRowsView()->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(d.width(), d.minimumSizeHint().width());
    // The rows in view show what was chosen before the dialog showed.
    EXPECT_TRUE(row(d, 1)->getCbBox()->isVisible());
    EXPECT_EQ(row(d, 1)->getLnEdit()->text(), "Step to -99 mV (rig 2)");
    EXPECT_TRUE(row(d, 3)->getChBox()->isChecked());
    const QString folder = qEnvironmentVariable("MORVANE_SNAPSHOT_DIR");
    if (!folder.isEmpty()) {
        d.grab().save(QDir(folder).filePath("importdialog_many.png"));
    }
}

// Pictures for a person to look at when MORVANE_SNAPSHOT_DIR names a folder.
TEST_F(ImpExpDialogs, Pictures) {
    // The export shows B clashing and renamed. The current-protocol import shows Step set to
    // Overwrite, Ramp clashing unticked, and "Sine 10 Hz" ticked. checkDialogPicture also checks
    // each size against its size hint.
    ExportProtocolDialog exportDialog({"A", "B", "C"}, 0, nullptr);
    exportDialog.takeFile(file("b.kryl", {{"B"}}));
    exportDialog.getSelectAllBox()->click();
    choose(exportDialog, 1, Row::RenameTo);
    typeName(exportDialog, 1, "B from rig 2");
    ImportProtocolDialog importDialog({"Step", "Ramp"}, 2, nullptr);
    importDialog.takeFile(file("i.kryl", {}, {{"Step"}, {"Ramp"}, {"Sine 10 Hz"}, {"IV curve"}}));
    tick(importDialog, 0);
    choose(importDialog, 0, Row::Overwrite);
    tick(importDialog, 2);
    checkDialogPicture(exportDialog, "exportdialog.png");
    checkDialogPicture(importDialog, "importdialog.png");
}

} // namespace
