// The copyable table: what Ctrl+C puts on the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QWidget>
#include <gtest/gtest.h>

#include "copyabletable.h"

namespace {

class CopyableTableTest : public ::testing::Test {
protected:
    // The table acts as an event filter on a separate host widget. The clipboard is seeded with a
    // marker text, so a copy that did not happen shows up as the marker staying in place.
    void SetUp() override {
        table.setRowCount(3);
        table.setColumnCount(3);
        host.installEventFilter(&table);
        QApplication::clipboard()->setText("untouched");
    }

    void set(int row, int column, QString text) { table.setItem(row, column, new QTableWidgetItem(text)); }

    void select(int top, int left, int bottom, int right) {
        table.setRangeSelected(QTableWidgetSelectionRange(top, left, bottom, right), true);
    }

    // Sends the key to the watched widget and checks that it still reached it.
    QString press(Qt::KeyboardModifiers modifiers, int key = Qt::Key_C) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        // Calling the filter directly checks its return value. Sending the event afterwards routes
        // it through the installed filter, as a real key press would.
        EXPECT_FALSE(table.eventFilter(&host, &event)) << "the key is never consumed";
        QCoreApplication::sendEvent(&host, &event);
        return QApplication::clipboard()->text();
    }

    QWidget host;
    CopyableTable table;
};

// Expected numbers are built with the system locale and six significant digits, so the tests hold
// under any locale.
QString systemNumber(double value) {
    return QLocale::system().toString(value, 'g', 6);
}

} // namespace

TEST_F(CopyableTableTest, CopiesTheFirstSelectedRangeAsTabSeparatedRows) {
    set(0, 0, "a");
    set(0, 2, "c");
    set(1, 0, "12.5 mV");
    set(1, 1, "two    words");
    set(1, 2, "   ");
    set(2, 0, "not selected");
    // Over rows 0 to 1 and columns 0 to 2, a missing cell becomes an empty field and a run of
    // spaces collapses to one. A cell of only spaces gives an empty field, every row ends in a
    // newline, and row 2 stays out.
    select(0, 0, 1, 2);
    const QString expected = "a\t\tc\n" + systemNumber(12.5) + " mV\ttwo words\t\n";
    EXPECT_EQ(press(Qt::ControlModifier), expected);
}

TEST_F(CopyableTableTest, NumbersTakeTheSystemLocale) {
    set(0, 0, "1000");
    set(0, 1, "0.1234567");
    set(0, 2, "1e3 x2");
    select(0, 0, 0, 2);
    // Only a cell's leading number is reformatted and the rest is kept: "1e3 x2" becomes 1000 in
    // locale form followed by " x2".
    const QString expected = systemNumber(1000) + "\t" + systemNumber(0.1234567) + "\t" + systemNumber(1000) + " x2\n";
    EXPECT_EQ(press(Qt::ControlModifier), expected);
}

TEST_F(CopyableTableTest, OtherKeysAndEmptySelectionsCopyNothing) {
    set(0, 0, "a");
    // Ctrl+C with nothing selected leaves the clipboard unchanged. The later presses show that
    // added Shift, a missing Ctrl, or another key copy nothing either.
    EXPECT_EQ(press(Qt::ControlModifier), "untouched") << "nothing selected";
    select(0, 0, 0, 0);
    EXPECT_EQ(press(Qt::ControlModifier | Qt::ShiftModifier), "untouched");
    EXPECT_EQ(press(Qt::NoModifier), "untouched");
    EXPECT_EQ(press(Qt::ControlModifier, Qt::Key_V), "untouched");
    EXPECT_EQ(press(Qt::ControlModifier), "a\n");
}

TEST_F(CopyableTableTest, SizeHintIsTheColumnsAndHeaderWidth) {
    table.verticalHeader()->hide();
    int columns = 0;
    for (int column = 0; column < table.columnCount(); ++column) {
        columns += table.columnWidth(column);
    }
    // With the vertical header hidden, the width hint is the sum of the column widths plus 2.
    EXPECT_EQ(table.sizeHint().width(), 2 + columns);
}
