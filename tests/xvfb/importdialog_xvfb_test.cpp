// The import dialog on a file of thousands of protocols, opened from the protocol dock of the
// connected window: it stays within the screen, the rows scroll, and a row ticked far down comes
// into the list with its body as the file holds it.
#include <QCheckBox>
#include <QFile>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>

#include "impexpprotocolsactionselector.h"
#include "impexprowsview.h"
#include "importprotocoldialog.h"
#include "keptprotocolfiles.h"
#include "mainwindowaccess.h"
#include "mainwindowfixture.h"
#include "protocoldockwidget.h"
#include "protocollist.h"
#include "windowdriver.h"

using namespace windowdriver;

namespace {

// The sections of the shipped voltage protocols, as the file holds them.
QList<QByteArray> shippedVoltageSections() {
    // Reads the program's own resource copy of the shipped file. If it cannot be opened, the
    // EXPECT fails and the list comes back empty, which the caller's ASSERT then stops on.
    QFile shipped(QStringLiteral(":/protocols/default.kryl"));
    EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray text = shipped.readAll();
    // Sections are taken only while they start before the end of the voltage list, so the current
    // protocols that follow are left out.
    const int end = text.indexOf("</voltageprotocols>");
    QList<QByteArray> sections;
    for (int at = text.indexOf("\t<protocol>\n"); at >= 0 && at < end;) {
        // 13 is the length of "\t</protocol>\n", so close points just past the section's closing
        // line, and the next search starts there.
        const int close = text.indexOf("\t</protocol>\n", at) + 13;
        sections << text.mid(at, close - at);
        at = text.indexOf("\t<protocol>\n", close);
    }
    return sections;
}

// A section's body: from its "type" key to its end.
QByteArray bodyOf(const QByteArray& section) {
    // The body leaves out the name, so a section can be compared by the rest of its text whatever
    // it is called.
    return section.mid(section.indexOf("\t\t<type>\n"));
}

// The section of the protocol `name` in a file's voltage list, as the file holds it.
QByteArray sectionNamed(const QByteArray& text, const QByteArray& name) {
    // The name line is matched with its tabs and its trailing newline, so "X no. 22" does not
    // match "X no. 222".
    const int nameAt = text.indexOf("\t\t<name>\n\t\t\t" + name + "\n");
    if (nameAt < 0) {
        return QByteArray();
    }
    // The section starts at the nearest opening line before the name and ends at the first closing
    // line after it, plus that line's 13 characters.
    const int start = text.lastIndexOf("\t<protocol>\n", nameAt);
    return text.mid(start, text.indexOf("\t</protocol>\n", nameAt) + 13 - start);
}

class ImportDialogXvfb : public FreshProtocolFilesTest {
protected:
    ImportDialogXvfb() : FreshProtocolFilesTest("import") {}
};

TEST_F(ImportDialogXvfb, AFileOfThousandsOfProtocolsOpensWithinTheScreenAndARowFarDownImportsWhole) {
    // Row 2222 of 3000 lies far below any screenful, so it can only be reached by scrolling.
    constexpr int Count = 3000;
    constexpr int Chosen = 2222;
    const QList<QByteArray> sections = shippedVoltageSections();
    ASSERT_FALSE(sections.isEmpty());
    QByteArray text = "<?kryl version=\"1.1\" encoding=\"UTF-8\"?>\n<voltageprotocols>\n";
    QByteArray chosenName;
    QByteArray chosenSection;
    for (int i = 0; i < Count; ++i) {
        // The shipped sections repeat in turn, and each copy gets its index appended to its name,
        // e.g. "Holding no. 2222", so all 3000 names differ.
        QByteArray section = sections.at(i % sections.size());
        // The name text starts after the three tabs that follow "<name>" and ends at its newline.
        const int nameAt = section.indexOf("\t\t\t", section.indexOf("<name>")) + 3;
        const int nameEnd = section.indexOf('\n', nameAt);
        const QByteArray name = section.mid(nameAt, nameEnd - nameAt) + " no. " + QByteArray::number(i);
        section.replace(nameAt, nameEnd - nameAt, name);
        if (i == Chosen) {
            chosenName = name;
            chosenSection = section;
        }
        text += section;
    }
    // Closes the voltage list and adds an empty current list, so the file has both roots.
    text += "</voltageprotocols>\n<currentprotocols>\n</currentprotocols>\n";
    QTemporaryDir dir;
    const QString path = dir.filePath("colleague.kryl");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    auto window = makeWindow();
    window->show();
    list(*window, {"Dravik Demo", "Dravik4 Demo"});
    choose(deviceCombo(*window), QStringLiteral("Dravik Demo"));
    click(connectButton(*window));
    MainWindowAccess access{*window};
    ASSERT_NE(access.protocolDock(), nullptr);

    bool answered = false;
    // Answers the modal dialog that the "Import protocols" click opens. The lambda runs inside
    // that modal loop, so the test waits on `answered` afterwards.
    ModalAnswerer answerer([&](QDialog* d) {
        auto* dialog = qobject_cast<ImportProtocolDialog*>(d);
        ASSERT_NE(dialog, nullptr) << d->windowTitle().toStdString();
        answered = true;
        dialog->takeFile(path);
        ASSERT_EQ(dialog->getRows().size(), Count);
        // A predicate that never holds makes this a plain 100 ms wait, letting the dialog be laid
        // out and placed before its geometry is checked.
        processUntil([] { return false; }, 100);
        const QRect area = dialog->screen()->availableGeometry();
        EXPECT_TRUE(area.contains(dialog->frameGeometry()))
            << "dialog at " << dialog->frameGeometry().y() << ", " << dialog->frameGeometry().height()
            << " px tall; screen " << area.height() << " px";
        snapshot(QStringLiteral("import_dialog_thousands"));
        ImpExpRowsView* view = dialog->getRowsView();
        // Row 2222 times the row pitch scrolls that row into view. The events processed next let
        // the view lay it out before its check box is read and clicked.
        view->verticalScrollBar()->setValue(Chosen * view->rowPitch());
        QCoreApplication::processEvents();
        ImpExpProtocolsActionSelector* row = dialog->getRows().at(Chosen);
        EXPECT_EQ(row->getChBox()->text(), QString::fromUtf8(chosenName));
        click(row->getChBox());
        snapshot(QStringLiteral("import_dialog_thousands_scrolled"));
        click(dialog->getOkButton());
    });
    click(buttonWithTooltip(access.protocolDock(), QStringLiteral("Import protocols")));
    ASSERT_TRUE(processUntil([&] { return answered; }));
    ASSERT_NE(access.voltageList()->findProtocolByName(QString::fromUtf8(chosenName)), nullptr);

    QFile last(programfiles::path(programfiles::LastFile));
    ASSERT_TRUE(last.open(QIODevice::ReadOnly));
    // Reads the list back from the file the program keeps and compares only the bodies, so any
    // change to the imported protocol's text shows.
    const QByteArray kept = sectionNamed(last.readAll(), chosenName);
    ASSERT_FALSE(kept.isEmpty()) << "not in " << last.fileName().toStdString();
    EXPECT_EQ(bodyOf(kept).toStdString(), bodyOf(chosenSection).toStdString());
}

} // namespace
