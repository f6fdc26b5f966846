/*
 * Checks AnalysisWidget's base behaviour through TestView: the toolbar's order, tooltips and first
 * states, the view buttons that swap the main area for the data, formula or fit area, the clear
 * methods that reset the tables, and the signal and slots tied to the channel combo and the record
 * file. TestView counts calls to the fit and lab-book handlers, so button clicks can be traced to
 * them. Each test builds a new view, so no state carries over between cases.
 */
#include "testview.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The tooltip and checkable flag that one toolbar button is expected to have.
struct ToolEntry {
    const char* tooltip;
    bool checkable;
};

TEST(AnalysisWidget, ToolBarEntriesInOrderWithTooltipsAndFirstStates) {
    TestView view;
    const QList<QAction*> actions = view.toolBar->actions();
    // The channel combo's action comes first, and two separators close the export group and the
    // fit group.
    const QList<QAction*> expected = {view.channelAction,     view.viewDataAction,     view.labbookAction,
                                      view.exportAction,      view.exportSeparator,    view.linearFitAction,
                                      view.boltzmannFitAction, view.gaussianFitAction, view.viewFormulaeAction,
                                      view.viewFitValuesAction, view.fitSeparator};
    EXPECT_EQ(actions, expected);
    EXPECT_TRUE(view.exportSeparator->isSeparator());
    EXPECT_TRUE(view.fitSeparator->isSeparator());

    const std::pair<QToolButton*, ToolEntry> buttons[] = {
        {view.viewDataButton, {"View analysis data", true}},
        {view.labbookButton, {"Copy analysis results to lab-book", false}},
        {view.exportButton, {"Export analysis data to .csv", false}},
        {view.linearFitButton, {"Linear fit", false}},
        {view.boltzmannFitButton, {"Boltzmann sigmoid fit", false}},
        {view.gaussianFitButton, {"Gaussian fit", false}},
        {view.viewFormulaeButton, {"View fit formulae", true}},
        {view.viewFitValuesButton, {"View fit values", true}},
    };
    for (const auto& [button, entry] : buttons) {
        SCOPED_TRACE(entry.tooltip);
        EXPECT_EQ(button->toolTip(), QString(entry.tooltip));
        EXPECT_EQ(button->isCheckable(), entry.checkable);
        EXPECT_FALSE(button->isChecked());
        // A null icon means the resource file lacks the image.
        EXPECT_FALSE(button->icon().isNull()) << "icon missing from the resources";
    }

    // A new view hides the toolbar, disables the three fit actions and leaves the channel combo
    // empty.
    EXPECT_TRUE(view.toolBar->isHidden());
    EXPECT_FALSE(view.linearFitAction->isEnabled());
    EXPECT_FALSE(view.boltzmannFitAction->isEnabled());
    EXPECT_FALSE(view.gaussianFitAction->isEnabled());
    EXPECT_TRUE(view.viewDataAction->isEnabled());
    EXPECT_EQ(view.channelCombo->count(), 0);

    EXPECT_FALSE(view.mainFrame->isHidden());
    EXPECT_TRUE(view.dataFrame->isHidden());
    EXPECT_TRUE(view.formulaFrame->isHidden());
    EXPECT_TRUE(view.fitFrame->isHidden());
    // Both tables start at 6 rows by 5 columns, and the formula layout holds only the spacer.
    EXPECT_EQ(view.dataTable->columnCount(), 5);
    EXPECT_EQ(view.dataTable->rowCount(), 6);
    EXPECT_EQ(view.fitTable->columnCount(), 5);
    EXPECT_EQ(view.fitTable->rowCount(), 6);
    EXPECT_EQ(view.formulaLayout->count(), 1);
    EXPECT_EQ(view.formulaLayout->itemAt(0)->widget(), view.formulaSpacer);

    EXPECT_EQ(view.seriesName, "Series");
    EXPECT_EQ(view.csvSeparator, ",");
    EXPECT_FALSE(view.recording);
    EXPECT_EQ(view.dataRows, 0);
    EXPECT_EQ(view.dataColumns, 0);
    EXPECT_EQ(view.fitRows, 0);
    ASSERT_NE(view.exportDialog, nullptr);
    // The export dialog has no parent even though the view owns the pointer.
    EXPECT_EQ(view.exportDialog->parent(), nullptr);
}

TEST(AnalysisWidget, ButtonsCallTheViewsHandlers) {
    TestView view;
    // The fit actions start disabled, and a disabled button ignores click(), so they are enabled
    // first.
    view.linearFitAction->setEnabled(true);
    view.boltzmannFitAction->setEnabled(true);
    view.gaussianFitAction->setEnabled(true);
    view.labbookButton->click();
    view.linearFitButton->click();
    view.boltzmannFitButton->click();
    view.boltzmannFitButton->click();
    view.gaussianFitButton->click();
    EXPECT_EQ(view.labbookCalls, 1);
    EXPECT_EQ(view.linearCalls, 1);
    EXPECT_EQ(view.boltzmannCalls, 2);
    EXPECT_EQ(view.gaussianCalls, 1);
}

TEST(AnalysisWidget, ExportButtonShowsTheModalDialogWithoutBlocking) {
    AnalysisViewsEnvironment environment;
    TestView view;
    view.exportButton->click();
    // The click returns with the dialog still visible, so it is shown without a local event loop;
    // hide closes it before the view is destroyed.
    EXPECT_TRUE(view.exportDialog->isVisible());
    EXPECT_TRUE(view.exportDialog->isModal());
    view.exportDialog->hide();
}

enum Area_t { Main, Data, Formula, Fit };

// clicks holds indexes into the three view buttons; checked is each button's expected state
// afterwards.
struct ClickCase {
    const char* name;
    std::vector<int> clicks; // 0 data, 1 formulae, 2 fit values
    Area_t shown;
    std::array<bool, 3> checked;
};

// Checking one view button unchecks the others and shows only its area; unchecking the checked one
// brings back the main area.
TEST(AnalysisWidget, ViewButtonsShowAtMostOneAlternativeArea) {
    const ClickCase cases[] = {
        {"nothing", {}, Main, {false, false, false}},
        {"data", {0}, Data, {true, false, false}},
        {"data twice", {0, 0}, Main, {false, false, false}},
        {"formulae", {1}, Formula, {false, true, false}},
        {"fit values", {2}, Fit, {false, false, true}},
        {"data then formulae", {0, 1}, Formula, {false, true, false}},
        {"data then formulae then off", {0, 1, 1}, Main, {false, false, false}},
        {"formulae then fit then data", {1, 2, 0}, Data, {true, false, false}},
        {"fit then fit off then formulae", {2, 2, 1}, Formula, {false, true, false}},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestView view;
        // Same order as the indexes used in clicks.
        QToolButton* buttons[] = {view.viewDataButton, view.viewFormulaeButton, view.viewFitValuesButton};
        for (int index : c.clicks) {
            buttons[index]->click();
        }
        EXPECT_EQ(!view.mainFrame->isHidden(), c.shown == Main);
        EXPECT_EQ(!view.dataFrame->isHidden(), c.shown == Data);
        EXPECT_EQ(!view.formulaFrame->isHidden(), c.shown == Formula);
        EXPECT_EQ(!view.fitFrame->isHidden(), c.shown == Fit);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(buttons[i]->isChecked(), c.checked[i]) << "button " << i;
        }
    }
}

TEST(AnalysisWidget, ClearDataTableEmptiesFilledCellsAndResetsCounters) {
    TestView view;
    view.dataTable->setRowCount(10);
    view.dataTable->setColumnCount(8);
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 8; ++column) {
            view.dataTable->setItem(row, column, new QTableWidgetItem(QStringLiteral("x")));
        }
    }
    // A cell widget is included because clearDataTable must remove those as well as items.
    view.dataTable->setCellWidget(1, 1, new QLabel(QStringLiteral("widget")));
    view.dataRows = 10;
    view.dataColumns = 8;

    view.clearDataTable();

    EXPECT_EQ(view.dataRows, 0);
    EXPECT_EQ(view.dataColumns, 0);
    // The table goes back to 6 by 5 no matter how large it was.
    EXPECT_EQ(view.dataTable->rowCount(), 6);
    EXPECT_EQ(view.dataTable->columnCount(), 5);
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 5; ++column) {
            EXPECT_EQ(view.dataTable->item(row, column), nullptr);
            EXPECT_EQ(view.dataTable->cellWidget(row, column), nullptr);
        }
    }
}

TEST(AnalysisWidget, ClearFormulaeDeletesFormulaWidgetsAndFitRows) {
    TestView view;
    QPointer<QLabel> first = new QLabel(QStringLiteral("a"));
    QPointer<QLabel> second = new QLabel(QStringLiteral("b"));
    // Inserting before the spacer keeps the spacer last, where clearFormulae expects it.
    view.formulaLayout->insertWidget(view.formulaLayout->indexOf(view.formulaSpacer), first);
    view.formulaLayout->insertWidget(view.formulaLayout->indexOf(view.formulaSpacer), second);
    ASSERT_EQ(view.formulaLayout->indexOf(second), 1);
    view.fitTable->setColumnCount(3);
    view.fitTable->setRowCount(9);
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 3; ++column) {
            view.fitTable->setItem(row, column, new QTableWidgetItem(QStringLiteral("p")));
        }
    }
    view.fitRows = 9;

    view.clearFormulae();

    // QPointer becomes null when its widget is deleted, so this shows that clearFormulae deleted
    // both labels.
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(view.formulaLayout->count(), 1);
    EXPECT_EQ(view.formulaLayout->itemAt(0)->widget(), view.formulaSpacer);
    EXPECT_EQ(view.fitRows, 0);
    EXPECT_EQ(view.fitTable->rowCount(), 6);
    // Rows return to 6, but the column count set above is kept.
    EXPECT_EQ(view.fitTable->columnCount(), 3);
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(view.fitTable->item(row, column), nullptr);
        }
    }
}

TEST(AnalysisWidget, ChannelSelectedFollowsTheComboEvenWhenItsActionIsHidden) {
    TestView view;
    view.channelAction->setVisible(false);
    QSignalSpy spy(&view, &AnalysisWidget::channelSelected);
    view.channelCombo->addItems({"Ch 1", "Ch 2", "Ch 3"});
    view.channelCombo->setCurrentIndex(2);
    view.channelCombo->setCurrentIndex(1);
    // Adding items to an empty combo makes index 0 current and emits once; the two later changes
    // emit 2 and 1, even with the action hidden.
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 0);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 2);
    EXPECT_EQ(spy.at(2).at(0).toInt(), 1);
}

TEST(AnalysisWidget, RecordFileSlotsKeepSeriesNameAndRecordingFlag) {
    TestView view;
    // onNewRecordFile replaces the default series name "Series", and onRecording sets the flag
    // both ways.
    view.onNewRecordFile(QStringLiteral("cell_007"));
    view.onRecording(true);
    EXPECT_EQ(view.seriesName, "cell_007");
    EXPECT_TRUE(view.recording);
    view.onRecording(false);
    EXPECT_FALSE(view.recording);
}

} // namespace
