// A protocol's editor cancelled on a display, in each way a person cancels it: the protocol
// stays in its row with its shortcut and selected, and the lists' file keeps its order; a new
// protocol whose editor is cancelled goes, and the row selected before is selected again.
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include "keptprotocolfiles.h"
#include "krylmanager.h"
#include "mainwindowaccess.h"
#include "mainwindowfixture.h"
#include "newprotocoldialog.h"
#include "programfiles.h"
#include "protocoldockwidget.h"
#include "protocoleditor.h"
#include "protocollist.h"
#include "windowdriver.h"

using namespace windowdriver;

namespace {

// The three ways a person closes the editor without keeping it.
enum class Cancel { Button, Escape, WindowClose };

// The editor is modal, so this runs from the modal answerer while the editor's own event loop is
// running.
void cancel(ProtocolEditor* editor, Cancel how) {
    switch (how) {
    case Cancel::Button:
        click(buttonWithText(editor, QStringLiteral("Cancel")));
        break;
    case Cancel::Escape: {
        // Where a person's key goes: the widget with the focus, which passes it on.
        QWidget* focus = editor->focusWidget();
        QTest::keyClick(focus != nullptr ? focus : editor, Qt::Key_Escape);
        break;
    }
    case Cancel::WindowClose:
        // close() sends a close event, as the window's close button does.
        editor->close();
        break;
    }
}

// The voltage names of the lists' file, in file order.
QStringList voltageNamesOnDisk() {
    // Reads back the file the program keeps its lists in, to check its order after each cancel.
    KrylManager last(programfiles::path(programfiles::LastFile), QIODevice::ReadOnly);
    return last.getProtocolsList(QStringLiteral("voltageprotocols"));
}

QStringList shippedVoltageNames() {
    // The shipped lists from the resources, which the fresh list is expected to match.
    KrylManager shipped(QStringLiteral(":/protocols/default.kryl"), QIODevice::ReadOnly);
    return shipped.getProtocolsList(QStringLiteral("voltageprotocols"));
}

class CancelledEditXvfb : public FreshProtocolFilesTest, public ::testing::WithParamInterface<Cancel> {
protected:
    CancelledEditXvfb() : FreshProtocolFilesTest("cancelled") {}
};

TEST_P(CancelledEditXvfb, ChangesNothing) {
    const Cancel how = GetParam();
    QStringList boxes;
    int editors = 0;
    // Answers each modal dialog as it opens: names a new protocol, cancels each editor and counts
    // it, and records any message box before pressing its first button, so no box blocks the test;
    // the recorded texts must be empty at the end.
    ModalAnswerer answerer([how, &boxes, &editors](QDialog* dialog) {
        if (auto* naming = qobject_cast<NewProtocolDialog*>(dialog)) {
            typeInto(naming->getNameEdit(), QStringLiteral("Never kept"));
            click(naming->getOkButton());
        } else if (auto* editor = qobject_cast<ProtocolEditor*>(dialog)) {
            editors++;
            cancel(editor, how);
            // The editor must be hidden straight after the cancel, before control goes back to the
            // list.
            EXPECT_FALSE(editor->isVisible()) << "the editor stayed open";
        } else if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            boxes << box->text();
            click(box->buttons().value(0));
        }
    });
    auto window = makeWindow();
    showAndConnectByClicks(*window);
    MainWindowAccess access{*window};
    ASSERT_NE(access.protocolDock(), nullptr);
    ProtocolList* list = access.voltageList();
    const QStringList shipped = shippedVoltageNames();
    // At least three rows are needed, because the row at index 2 is selected later.
    ASSERT_GE(shipped.size(), 3);
    ASSERT_EQ(list->getProtocolNames(), shipped);
    ASSERT_EQ(shipped.at(1), QStringLiteral("Steps"));
    ASSERT_EQ(list->getShortCutByProtocol(list->findProtocolByName(QStringLiteral("Steps"))), 1);

    ASSERT_NO_FATAL_FAILURE(selectProtocol(list, QStringLiteral("Steps")));
    // The click returns only after the modal editor was answered, so the count and the list can be
    // checked at once.
    click(buttonWithTooltip(access.protocolDock(), QStringLiteral("Edit the selected protocol")));
    EXPECT_EQ(editors, 1);
    EXPECT_EQ(list->getProtocolNames(), shipped);
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Steps (1)"));
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(list->getShortCutByProtocol(list->findProtocolByName(QStringLiteral("Steps"))), 1);
    EXPECT_EQ(voltageNamesOnDisk(), shipped);

    // A new protocol cancelled: the selection goes back to the row selected before.
    ASSERT_NO_FATAL_FAILURE(selectProtocol(list, shipped.at(2)));
    // A new protocol opens the naming dialog and then the editor, so the editor count goes to 2;
    // the list keeps its rows and row 2 is selected again.
    click(buttonWithTooltip(access.protocolDock(), QStringLiteral("Create a new protocol")));
    EXPECT_EQ(editors, 2);
    EXPECT_EQ(list->getProtocolNames(), shipped);
    EXPECT_EQ(list->currentRow(), 2);

    // Clicking the connect button again disconnects, which removes the protocol dock.
    click(connectButton(*window));
    ASSERT_EQ(access.protocolDock(), nullptr);
    // The window is destroyed before the file is read, so anything written on closing is already
    // on disk.
    window.reset();
    EXPECT_EQ(voltageNamesOnDisk(), shipped);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ways, CancelledEditXvfb,
                         ::testing::Values(Cancel::Button, Cancel::Escape, Cancel::WindowClose),
                         [](const ::testing::TestParamInfo<Cancel>& info) {
                             switch (info.param) {
                             case Cancel::Button:
                                 return "CancelButton";
                             case Cancel::Escape:
                                 return "EscapeKey";
                             case Cancel::WindowClose:
                                 return "WindowClose";
                             }
                             // Reached only by a value outside the three ways.
                             return "";
                         });

} // namespace
