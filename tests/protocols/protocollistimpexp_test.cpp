// Importing into and exporting from the voltage list with temporary protocol files, the
// dialogs' decisions made as a user would; the stand-in body carries each protocol's hold.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>

#include "errortexts.h"
#include "exportprotocoldialog.h"
#include "impexpprotocolsactionselector.h"
#include "impexprowsview.h"
#include "importprotocoldialog.h"
#include "modalscript.h"
#include "protocolbench.h"
#include "protocollistbench.h"
#include "protocollists.h"
#include "qstringprint.h"

namespace {

using Row = ImpExpProtocolsActionSelector;

// With broken set, the section gets an extra "broken" element, which the list reports as a
// corrupted format.
struct HeldProtocol {
    QString name;
    int shortcut;
    double hold;
    bool broken = false;
};

// A protocol file whose voltage protocols carry a hold; the current list holds "I".
QString heldFileText(const QList<HeldProtocol>& voltage) {
    // Each voltage section is written as name, shortcutindex, type (always Episodic) and hold, in
    // that order, with one tab more per level.
    QString text = "<?kryl version=\"1.1\" encoding=\"UTF-8\"?>\n<voltageprotocols>\n";
    for (const HeldProtocol& p : voltage) {
        text += "\t<protocol>\n\t\t<name>\n\t\t\t" + p.name + "\n\t\t</name>\n\t\t<shortcutindex>\n\t\t\t"
                + QString::number(p.shortcut) + "\n\t\t</shortcutindex>\n\t\t<type>\n\t\t\tEpisodic\n\t\t</type>\n"
                + "\t\t<hold>\n\t\t\t" + QString::number(p.hold) + "\n\t\t</hold>\n";
        if (p.broken) {
            text += "\t\t<broken>\n\t\t\tyes\n\t\t</broken>\n";
        }
        text += "\t</protocol>\n";
    }
    // The current section is fixed: one Gap Free protocol "I" with shortcut -1.
    return text + "</voltageprotocols>\n<currentprotocols>\n\t<protocol>\n\t\t<name>\n\t\t\tI\n\t\t</name>\n"
                  "\t\t<shortcutindex>\n\t\t\t-1\n\t\t</shortcutindex>\n\t\t<type>\n\t\t\tGap Free\n\t\t</type>\n"
                  "\t</protocol>\n</currentprotocols>\n";
}

// Each test starts with "last" holding A (slot 0, hold 1), B (slot 1, hold 2) and C (no slot, hold
// 3), read into a voltage list.
class ListImpExp : public ProgramFilesTest {
protected:
    void SetUp() override {
        ProgramFilesTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        writeNullFiles();
        write("last", heldFileText({{"A", 0, 1.0}, {"B", 1, 2.0}, {"C", -1, 3.0}}));
        voltage = std::make_unique<VoltageProtocolList>(&demo.lib, nullptr, nullptr);
    }
    void TearDown() override {
        // The list is destroyed before the base TearDown, because its destruction writes "last".
        voltage.reset();
        ProgramFilesTest::TearDown();
    }

    // The file goes into the temporary directory. A failed open is recorded but does not stop the
    // test.
    QString file(const QString& name, const QString& text) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        return path;
    }
    // "name (digit) hold" per row.
    QStringList rows() {
        QStringList out;
        // text() already shows the digit, as in "A (0)". Name and hold are joined by a space, and
        // the hold prints as QString::number gives it, so 1.0 becomes "1".
        for (ProtocolWidget* p : voltage->getProtocols()) {
            out << p->text() + " " + QString::number(p->getHold().value);
        }
        EXPECT_EQ(voltage->getProtocolNames().size(), out.size());
        return out;
    }
    // "name shortcut hold" per protocol of a file's list.
    static QStringList fileProtocols(const QString& path, const QString& root) {
        KrylManager kryl(path, QIODevice::ReadOnly);
        KrylStatus_t s = KrylOk;
        QStringList out;
        if (!kryl.getNext(root, 0, QString(), s)) {
            return {"no section"};
        }
        while (kryl.getNext("protocol", 1, root, s)) {
            QString entry;
            QString key;
            while (kryl.getNextAny(key, 2, "protocol", s)) {
                const QString value = kryl.getString(key, 2, s);
                if (key != "type") {
                    entry += (entry.isEmpty() ? "" : " ") + value;
                }
            }
            out << entry;
        }
        return out;
    }
    static void choose(Row* row, int action) {
        // setCurrentIndex does not emit activated, so the signal a user's choice would send is
        // emitted by hand.
        row->getCbBox()->setCurrentIndex(action);
        emit row->getCbBox()->activated(action);
    }

    // The directory and the files in it are removed when the fixture is destroyed.
    QTemporaryDir dir;
    DemoDevice demo;
    std::unique_ptr<VoltageProtocolList> voltage;
};

// From the file, X is taken as is, B overwrites the list's B, and A is renamed. The rename is
// refused for C, which the list holds, and for X, which is imported as well. Overwriting moves B
// to the end, and A2 keeps A's slot 4 from the file.
TEST_F(ListImpExp, AnOverwritingImportMovesTheReplacedProtocolToTheLastRow) {
    const QString path = file("in.kryl", heldFileText({{"X", 1, 9.0}, {"B", 5, 7.0}, {"A", 4, 8.0}}));
    ImportProtocolDialog dialog(voltage->getProtocolNames(), 0, nullptr);
    dialog.takeFile(path);
    QVector<Row*> r = dialog.getRows();
    ASSERT_EQ(r.size(), 3);
    r[0]->getChBox()->click();
    r[1]->getChBox()->click();
    // B is ticked before it is overwritten; choose only sets the row's action.
    choose(r[1], Row::Overwrite);
    r[2]->getChBox()->click();
    choose(r[2], Row::RenameTo);
    QTest::keyClicks(r[2]->getLnEdit(), "C");
    EXPECT_FALSE(dialog.getOkButton()->isEnabled()) << "the list holds C";
    r[2]->getLnEdit()->clear();
    QTest::keyClicks(r[2]->getLnEdit(), "X");
    EXPECT_FALSE(dialog.getOkButton()->isEnabled()) << "X is imported too";
    r[2]->getLnEdit()->clear();
    QTest::keyClicks(r[2]->getLnEdit(), "A2");
    ASSERT_TRUE(dialog.getOkButton()->isEnabled());
    ModalScript boxes;
    EXPECT_TRUE(voltage->importProtocols(&dialog));
    EXPECT_TRUE(boxes.seen.isEmpty());
    // X's digit 1 is B's until B goes; B then takes its own 5.
    EXPECT_EQ(rows(), QStringList({"A (0) 1", "C 3", "X 9", "B (5) 7", "A2 (4) 8"}));
}

// The file's B is broken, so the overwrite gives one box and the list's B keeps its place, slot
// and hold. Y is still appended.
TEST_F(ListImpExp, AnOverwriteWhoseSectionIsBrokenKeepsTheListsProtocol) {
    const QString path = file("broken.kryl", heldFileText({{"B", 1, 7.0, true}, {"Y", -1, 5.0}}));
    ImportProtocolDialog dialog(voltage->getProtocolNames(), 0, nullptr);
    dialog.takeFile(path);
    dialog.getSelectAllBox()->click();
    choose(dialog.getRows().at(0), Row::Overwrite);
    ModalScript boxes;
    EXPECT_TRUE(voltage->importProtocols(&dialog));
    EXPECT_EQ(boxes.seen, QStringList({errorBoxText("Failed to load protocol B", "Protocol format corrupted")}));
    EXPECT_EQ(rows(), QStringList({"A (0) 1", "B (1) 2", "C 3", "Y 5"}));
}

TEST_F(ListImpExp, ImportThroughTheDialogAndOfAFileHoldingANameTwice) {
    const QString path = file("twice.kryl", heldFileText({{"D", -1, 4.0}, {"D", -1, 6.0}}));
    // The script plays the user: it opens the file, ticks only the second D and presses OK.
    ModalScript script({[&](QDialog* d) {
        auto* dialog = qobject_cast<ImportProtocolDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Import voltage protocols");
        dialog->takeFile(path);
        ASSERT_EQ(dialog->getRows().size(), 2);
        dialog->getRows().at(1)->getChBox()->click();
        dialog->getOkButton()->click();
    }});
    voltage->onImportProtocols();
    EXPECT_EQ(script.seen, QStringList({"Import voltage protocols"}));
    EXPECT_EQ(rows(), QStringList({"A (0) 1", "B (1) 2", "C 3", "D 6"})) << "the second D, the row ticked";
    // The import writes "last" at once, with no need to destroy the list.
    EXPECT_EQ(savedRows(), QStringList({"A (0)", "B (1)", "C", "D"})) << "on disk at once";

    // Cancelled: nothing.
    ModalScript cancel;
    voltage->onImportProtocols();
    EXPECT_EQ(rows().size(), 4);
}

// A file of a few thousand protocols: the dialog stays within its screen, only the rows in
// view have widgets, and the rows ticked after scrolling to them come in whole.
TEST_F(ListImpExp, ADialogOfThousandsOfProtocolsFitsTheScreenAndImportsTheRowsTicked) {
    // Holds are i/10 + 0.25, so row 3 has 0.55, row 1000 has 100.25 and row 1999 has 200.15. Row
    // 1000 is renamed B so that it clashes with the list.
    constexpr int Count = 2000;
    QList<HeldProtocol> many;
    for (int i = 0; i < Count; ++i) {
        many.append({"P" + QString::number(i), i == 1999 ? 7 : -1, i / 10.0 + 0.25});
    }
    many[1000].name = "B";
    const QString path = file("many.kryl", heldFileText(many));
    ModalScript script({[&](QDialog* d) {
        auto* dialog = qobject_cast<ImportProtocolDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        dialog->takeFile(path);
        ASSERT_EQ(dialog->getRows().size(), Count);
        // The events are processed so that the dialog's geometry and the view's placed rows are
        // settled before they are measured.
        QApplication::processEvents();
        const QRect area = dialog->screen()->availableGeometry();
        EXPECT_TRUE(area.contains(dialog->frameGeometry()))
            << "dialog " << qPrintable(QString("%1 %2 %3x%4").arg(dialog->frameGeometry().x()).arg(dialog->frameGeometry().y()).arg(dialog->frameGeometry().width()).arg(dialog->frameGeometry().height()))
            << ", screen " << area.width() << "x" << area.height();
        ImpExpRowsView* view = dialog->getRowsView();
        // The rows that fit the viewport's height, plus two for rows partly in view at the top and
        // bottom.
        const int inView = view->viewport()->height() / view->rowPitch() + 2;
        EXPECT_LE(view->placedRows(), inView);
        // Scrolled to each row in turn, as a person would, and ticked there.
        auto reach = [&](int i) {
            // The view scrolls in pixels, so row i sits at i times the row pitch.
            view->verticalScrollBar()->setValue(i * view->rowPitch());
            QApplication::processEvents();
            Row* row = dialog->getRows().at(i);
            EXPECT_TRUE(row->getChBox()->isVisible()) << i;
            EXPECT_TRUE(view->viewport()->rect().contains(row->getChBox()->geometry())) << i;
            EXPECT_EQ(row->getChBox()->text(), many.at(i).name);
            return row;
        };
        reach(3)->getChBox()->click();
        Row* clash = reach(1000);
        clash->getChBox()->click();
        choose(clash, Row::RenameTo);
        QTest::keyClicks(clash->getLnEdit(), "B2");
        reach(Count - 1)->getChBox()->click();
        // One row more is allowed after scrolling.
        EXPECT_LE(view->placedRows(), inView + 1) << "rows scrolled away gave their widgets back";
        ASSERT_TRUE(dialog->getOkButton()->isEnabled());
        dialog->getOkButton()->click();
    }});
    voltage->onImportProtocols();
    EXPECT_EQ(script.seen, QStringList({"Import voltage protocols"}));
    EXPECT_EQ(rows(), QStringList({"A (0) 1", "B (1) 2", "C 3", "P3 0.55", "B2 100.25", "P1999 (7) 200.15"}));
    EXPECT_EQ(savedRows(), QStringList({"A (0)", "B (1)", "C", "P3", "B2", "P1999 (7)"}));
}

// The file holds P, B (slot 3) and Q (slot 2). A and C are appended, and B is overwritten in its
// own place with the list's slot 1 and hold 2. The current section is kept.
TEST_F(ListImpExp, ExportAppendsOrOverwritesInPlaceAndKeepsTheRestOfTheFile) {
    const QString path = file("out.kryl", heldFileText({{"P", -1, 10.0}, {"B", 3, 20.0}, {"Q", 2, 30.0}}));
    ExportProtocolDialog dialog(voltage->getProtocolNames(), 0, nullptr);
    dialog.takeFile(path);
    QVector<Row*> r = dialog.getRows();
    r[0]->getChBox()->click();
    r[1]->getChBox()->click();
    choose(r[1], Row::Overwrite);
    r[2]->getChBox()->click();
    ASSERT_TRUE(dialog.getOkButton()->isEnabled());
    EXPECT_TRUE(voltage->exportProtocols(&dialog));
    EXPECT_EQ(fileProtocols(path, "voltageprotocols"),
              QStringList({"P -1 10", "B 1 2", "Q 2 30", "A 0 1", "C -1 3"}));
    EXPECT_EQ(fileProtocols(path, "currentprotocols"), QStringList({"I -1"}));

    // Again, B renamed and C not written: appended under the new name.
    ExportProtocolDialog again(voltage->getProtocolNames(), 0, nullptr);
    again.takeFile(path);
    r = again.getRows();
    r[1]->getChBox()->click();
    choose(r[1], Row::RenameTo);
    QTest::keyClicks(r[1]->getLnEdit(), "Q");
    EXPECT_FALSE(again.getOkButton()->isEnabled()) << "Q is in the file";
    r[1]->getLnEdit()->clear();
    QTest::keyClicks(r[1]->getLnEdit(), "B copy");
    ASSERT_TRUE(again.getOkButton()->isEnabled());
    EXPECT_TRUE(voltage->exportProtocols(&again));
    EXPECT_EQ(fileProtocols(path, "voltageprotocols"),
              QStringList({"P -1 10", "B 1 2", "Q 2 30", "A 0 1", "C -1 3", "B copy 1 2"}));
}

// One path does not exist and one file has only an empty current section. In both cases C alone is
// exported, and the current section is found empty rather than missing.
TEST_F(ListImpExp, ExportCreatesAFileOrTheListsSectionWhenMissing) {
    const QString fresh = dir.filePath("fresh.kryl");
    const QString currentOnly = file("current.kryl", "<?kryl version=\"1.1\" encoding=\"UTF-8\"?>\n"
                                                     "<currentprotocols>\n</currentprotocols>\n");
    for (const QString& path : {fresh, currentOnly}) {
        ModalScript script({[&](QDialog* d) {
            auto* dialog = qobject_cast<ExportProtocolDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            dialog->takeFile(path);
            // The dialog's rows follow the list, so row 2 is C.
            dialog->getRows().at(2)->getChBox()->click();
            dialog->getOkButton()->click();
        }});
        voltage->onExportProtocols();
        EXPECT_EQ(script.seen, QStringList({"Export voltage protocols"}));
        EXPECT_EQ(fileProtocols(path, "voltageprotocols"), QStringList({"C -1 3"})) << path.toStdString();
        EXPECT_EQ(fileProtocols(path, "currentprotocols"), QStringList()) << path.toStdString();
    }
}

} // namespace
