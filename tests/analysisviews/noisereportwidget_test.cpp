/*
 * Tests the noise report view, which shows an "Average" and an "RMS" column with one row per
 * voltage channel followed by one row per current channel. Each test calls `init` with the channel
 * counts first, which builds the rows with empty cells, and then passes a result to `onResult` to
 * fill them. `resultTable` finds the table inside the view, and `makeResult` builds values whose
 * shown and exported texts are easy to predict. Other tests check how the view sizes itself at 1,
 * 4 and 8 channels, and how its CSV export follows the locale and the separator setting.
 */
#include "noisereportwidget.h"

#include "copyabletable.h"
#include "testview.h"
#include "viewtestvalues.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Reaches the view's private table through the widget tree.
CopyableTable* resultTable(NoiseReportWidget& view) {
    // `findChildren` searches the whole widget tree. The first table with exactly two columns is
    // taken as the result table, and nullptr is returned if there is none, which every caller
    // asserts against.
    for (CopyableTable* table : view.findChildren<CopyableTable*>()) {
        if (table->columnCount() == 2) {
            return table;
        }
    }
    return nullptr;
}

// Voltage channel k gets the mean 0.0123*(k+1) with prefix 5, so channel 1 shows "12.3 mV" and
// channel 4 shows "49.2 mV". Current channel k gets 1500+k with prefix 1, shown as "1.5 nA" for
// channel 1 and "1.503 nA" for channel 4. Each RMS value is the same on every channel except the
// voltage one, which is 0.5+k.
NoiseReportResult_t makeResult(int nV, int nI) {
    NoiseReportResult_t r;
    for (int k = 0; k < nV; ++k) {
        r.voltageMeans.push_back({0.0123 * (k + 1), 5, "V"});
        r.voltageStds.push_back({0.5 + k, 4, "V"});
    }
    for (int k = 0; k < nI; ++k) {
        r.currentMeans.push_back({1500.0 + k, 1, "A"});
        r.currentStds.push_back({2.0, 1, "A"});
    }
    return r;
}

// The toolbar must be shown and hold exactly two visible entries. A separator is listed as "|" so
// that a failing count prints a readable list.
TEST(NoiseReportWidget, TitleAndToolBar) {
    NoiseReportWidget view;
    view.init(1, 1);
    EXPECT_EQ(view.windowTitle(), "Noise Report");
    auto* toolBar = view.findChild<QToolBar*>();
    ASSERT_NE(toolBar, nullptr);
    EXPECT_FALSE(toolBar->isHidden());
    QStringList visible;
    for (QAction* action : toolBar->actions()) {
        if (action->isVisible()) {
            visible << (action->isSeparator() ? QStringLiteral("|") : action->toolTip());
        }
    }
    EXPECT_EQ(visible.size(), 2) << visible.join(", ").toStdString();
}

// Voltage rows come first, labelled "V Ch. n", and current rows follow, labelled "C Ch. n". Both
// columns stay empty until a result arrives.
TEST(NoiseReportWidget, RowsPerChannelCount) {
    const struct {
        int nV, nI;
        QStringList rows;
    } cases[] = {
        {1, 1, {"V Ch. 1", "C Ch. 1"}},
        {4, 4, {"V Ch. 1", "V Ch. 2", "V Ch. 3", "V Ch. 4", "C Ch. 1", "C Ch. 2", "C Ch. 3", "C Ch. 4"}},
    };
    for (const auto& c : cases) {
        NoiseReportWidget view;
        view.init(c.nV, c.nI);
        CopyableTable* table = resultTable(view);
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->rowCount(), c.rows.size());
        for (int row = 0; row < table->rowCount(); ++row) {
            EXPECT_EQ(table->verticalHeaderItem(row)->text(), c.rows.at(row));
            EXPECT_EQ(table->item(row, 0)->text(), "");
            EXPECT_EQ(table->item(row, 1)->text(), "");
        }
        EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "Average");
        EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "RMS");

        // Row nV is the first current row and row nV+nI-1 is the last one, so these checks hold
        // for any channel count in the table.
        view.onResult(makeResult(c.nV, c.nI));
        EXPECT_EQ(table->item(0, 0)->text(), "12.3 mV");
        EXPECT_EQ(table->item(0, 1)->text(), "500 uV");
        EXPECT_EQ(table->item(c.nV, 0)->text(), "1.5 nA");
        EXPECT_EQ(table->item(c.nV + c.nI - 1, 1)->text(), "2 pA");
        if (c.nV == 4) {
            EXPECT_EQ(table->item(3, 0)->text(), "49.2 mV");
            EXPECT_EQ(table->item(7, 0)->text(), "1.503 nA");
        }
    }
}

// The view is given a narrow width of 220 pixels at its minimum height hint. For 1 and 4 channels
// of each kind, neither scroll bar may appear, and the last cell must lie inside the viewport.
TEST(NoiseReportWidget, EveryChannelRowStaysInSightInANarrowColumn) {
    for (int channels : {1, 4}) {
        SCOPED_TRACE(channels);
        NoiseReportWidget view;
        view.init(channels, channels);
        view.onResult(makeResult(channels, channels));
        view.resize(220, view.minimumSizeHint().height());
        view.show();
        // Processing events lets the show and the layout run before any geometry is read.
        QCoreApplication::processEvents();
        CopyableTable* table = resultTable(view);
        ASSERT_NE(table, nullptr);
        EXPECT_FALSE(table->verticalScrollBar()->isVisible());
        EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
        // The voltage and current counts are equal here, so row 2*channels-1 is the last row.
        const QRect last = table->visualItemRect(table->item(2 * channels - 1, 1));
        EXPECT_LE(last.bottom(), table->viewport()->height());
        EXPECT_LE(last.right(), table->viewport()->width());
    }
}

// With 16 rows, the table's minimum height is the header height, plus the bottom edge of row index
// 7, plus two frame widths. This height fits exactly eight rows, so the remaining rows scroll and
// the window does not grow.
TEST(NoiseReportWidget, EightChannelsOfEachKindScrollInsteadOfGrowingPastTheScreen) {
    NoiseReportWidget view;
    view.init(8, 8);
    view.onResult(makeResult(8, 8));
    CopyableTable* table = resultTable(view);
    ASSERT_NE(table, nullptr);
    const QHeaderView* rows = table->verticalHeader();
    EXPECT_EQ(table->minimumHeight(), table->horizontalHeader()->sizeHint().height() +
                                          rows->sectionPosition(7) + rows->sectionSize(7) + 2 * table->frameWidth());
    view.resize(220, view.minimumSizeHint().height());
    view.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(table->verticalScrollBar()->isVisible());
    // After scrolling to the bottom, the last row, index 15, must lie inside the viewport.
    table->scrollToBottom();
    QCoreApplication::processEvents();
    const QRect last = table->visualItemRect(table->item(15, 1));
    EXPECT_LE(last.bottom(), table->viewport()->height());
}

// The CSV holds only channel 1, even with four channels of each kind. Each header unit follows the
// prefix of its value: 0.5 with prefix 4 is exported as 0.5 under "[mV]", and 1500 with prefix 1
// as 1500 under "[pA]".
TEST(NoiseReportWidget, CsvHoldsChannelOneOnly) {
    AnalysisViewsEnvironment environment;
    NoiseReportWidget view;
    view.setSystemLocale(enUS);
    view.init(4, 4);
    // Before any result the header and layout stay, the values are empty cells.
    EXPECT_EQ(view.getCsvData(), "Channel:,1\nVmean [ V],Vrms [ V],Imean [ A],Irms [ A]\n,,,\n");
    // The unit headers change with the result, as the expected string below shows.
    view.onResult(makeResult(4, 4));
    EXPECT_EQ(view.getCsvData(), "Channel:,1\nVmean [ V],Vrms [mV],Imean [pA],Irms [pA]\n0.0123,0.5,1500,2\n");
}

// A NaN mean is shown as "-" and exported as an empty cell at the start of the row. The other
// cells of that row are unaffected.
TEST(NoiseReportWidget, NanShowsDashAndExportsAnEmptyCell) {
    AnalysisViewsEnvironment environment;
    NoiseReportWidget view;
    view.setSystemLocale(enUS);
    view.init(1, 1);
    NoiseReportResult_t r = makeResult(1, 1);
    r.voltageMeans[0].value = nan;
    view.onResult(r);
    EXPECT_EQ(resultTable(view)->item(0, 0)->text(), "-");
    EXPECT_EQ(resultTable(view)->item(0, 1)->text(), "500 uV");
    EXPECT_TRUE(view.getCsvData().endsWith("\n,0.5,1500,2\n")) << view.getCsvData().toStdString();
}

// A separator setting of 0 gives commas and 1 gives semicolons. The German decimal comma appears
// only together with the semicolon. With the comma separator, de_DE exports decimal points, as
// en_US does. 1500.25 is never grouped into thousands.
TEST(NoiseReportWidget, ExportedNumbersFollowTheLocaleWithoutGrouping) {
    const struct {
        const char* name;
        QLocale system;
        int separator;
        const char* lastLine;
    } cases[] = {
        {"en_US comma", enUS, 0, "0.0123,0.5,1500.25,2"},
        {"de_DE semicolon", deDE, 1, "0,0123;0,5;1500,25;2"},
        {"de_DE comma", deDE, 0, "0.0123,0.5,1500.25,2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnalysisViewsEnvironment environment;
        QTemporaryDir temp;
        // These settings tell `onExportAccepted` where to write, so the export lands in `temp` as
        // "noise.csv".
        setExportSettings(temp.path() + "/", "noise", c.separator);
        NoiseReportWidget view;
        view.setSystemLocale(c.system);
        view.init(1, 1);
        NoiseReportResult_t r = makeResult(1, 1);
        r.currentMeans[0].value = 1500.25;
        view.onResult(r);
        view.onExportAccepted();
        const QString text = readFile(temp.path() + "/noise.csv");
        // The file starts with an "Analysis:" line that uses the same separator, followed by the
        // channel line.
        EXPECT_TRUE(text.startsWith("Analysis:" + QString(c.separator == 0 ? "," : ";") + "Noise Report\nChannel:"));
        EXPECT_TRUE(text.endsWith("\n" + QString(c.lastLine) + "\n")) << text.toStdString();
    }
}

// A result with fewer entries than rows fills only the rows it has. Every other row keeps its
// empty text.
TEST(NoiseReportWidget, ShorterResultKeepsTheOtherRows) {
    NoiseReportWidget view;
    view.init(2, 2);
    view.onResult(makeResult(1, 0));
    EXPECT_EQ(resultTable(view)->item(0, 0)->text(), "12.3 mV");
    EXPECT_EQ(resultTable(view)->item(1, 0)->text(), "");
    EXPECT_EQ(resultTable(view)->item(2, 0)->text(), "");
}

} // namespace
