/*
 * Tests the membrane test view through its widgets: the mode and channel combo boxes, the red
 * warning label, the compensate button and the lab-book text it emits. The fixture gives the view
 * a controls status holding a current range and a sampling rate. It also gives a compensation
 * query that records the channel asked for and returns answers a test can change before each
 * result. Results are fed through onResult, and labbookText reads back the text the view would
 * store. Pressing the button moves the mode from cell attached to whole cell to compensated values
 * when the estimates allow sending.
 */
#include "membranetestwidget.h"

#include "controlsstatus.h"
#include "measurementtext.h"
#include "layoutrequests.h"
#include "qstringprinter.h"
#include "viewtestvalues.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolBar>

#include <cmath>
#include <gtest/gtest.h>

namespace {

const QString ohm = QString::fromUtf8(ohmUnit);
const QString header = "Estimation may be inaccurate for the\nfollowing reasons:";

struct Parts {
    // Widgets are found by content. The combo whose first item is "Cell attached" becomes mode and
    // any other combo becomes channel. The last label styled red becomes the warning.
    explicit Parts(MembraneTestWidget& view) {
        for (QComboBox* combo : view.findChildren<QComboBox*>()) {
            (combo->itemText(0) == "Cell attached" ? mode : channel) = combo;
        }
        for (QLabel* label : view.findChildren<QLabel*>()) {
            if (label->styleSheet().contains("color : red")) {
                warning = label;
            }
        }
        button = view.findChild<QPushButton*>();
    }
    QComboBox* mode = nullptr;
    QComboBox* channel = nullptr;
    QLabel* warning = nullptr;
    QPushButton* button = nullptr;
};

// The lab-book text shows what the view shows: mode, visible rows, warning.
QString labbookText(MembraneTestWidget& view) {
    QSignalSpy spy(&view, &AnalysisWidget::estimationPerformed);
    view.onStoreEstimationToLabbook();
    // The spy is read right after the call, so an empty spy means nothing was stored and a null
    // QString is returned.
    return spy.isEmpty() ? QString() : spy.at(0).at(0).toString();
}

class MembraneTest : public ::testing::Test {
protected:
    void SetUp() override {
        status.vcCurrentRange = {-200, 200, 1, 2, "A"};
        status.nominalSamplingRate = {20, 6, "Hz"};
        // The view gets a pointer to status, so later changes to status, such as a narrower range,
        // reach the next assessment.
        view.setControlsStatus(&status);
        // The query lambda captures this, so answers changed inside a test are returned for the
        // next result.
        view.setCompensationQuery([this](int channel) {
            queriedChannel = channel;
            return answers;
        });
    }

    ControlsStatus status;
    CompensationAnswers answers{false, false, false, false, false};
    int queriedChannel = -1;
    // Declaration order matters: view is built before parts, whose constructor searches the view's
    // children.
    MembraneTestWidget view{4};
    Parts parts{view};
};

TEST_F(MembraneTest, StartsInCellAttachedWithDashes) {
    EXPECT_EQ(view.windowTitle(), "Membrane Test");
    ASSERT_NE(parts.mode, nullptr);
    EXPECT_EQ(parts.mode->currentIndex(), 0);
    EXPECT_EQ(parts.button->text(), "Compensate pipette");
    EXPECT_TRUE(parts.warning->isHidden());
    EXPECT_EQ(labbookText(view), "Membrane test: Cell attached\nRSeal: -\nCPipette: -");
    EXPECT_EQ(view.pulsesBox()->value(), 16);
}

TEST_F(MembraneTest, ToolBarHoldsLabbookAndSelectorWithSeveralChannels) {
    for (unsigned int channels : {1u, 3u}) {
        MembraneTestWidget other(channels);
        QStringList visible;
        for (QAction* action : other.findChild<QToolBar*>()->actions()) {
            if (action->isVisible()) {
                QWidget* widget = other.findChild<QToolBar*>()->widgetForAction(action);
                visible << (action->isSeparator() ? QString("|") : widget ? widget->toolTip() : QString("?"));
            }
        }
        // With several channels the channel selector shows first with an empty tool tip, then the
        // lab-book action and a separator. One channel shows only the lab-book action.
        const QStringList expected = channels > 1 ? QStringList({"", "Copy analysis results to lab-book", "|"})
                                                  : QStringList({"Copy analysis results to lab-book"});
        EXPECT_EQ(visible, expected);
    }
}

TEST_F(MembraneTest, CellAttachedResultShowsSealAndPipette) {
    // The fields are total, access and membrane resistance, then capacitance. Cell attached shows
    // the first as RSeal and the last as CPipette.
    view.onResult({1.5e9, 1e6, 1e9, 3e-12});
    EXPECT_EQ(labbookText(view), "Membrane test: Cell attached\nRSeal: 1.5 G" + ohm + "\nCPipette: 3 pF");
    EXPECT_TRUE(parts.warning->isHidden());
}

TEST_F(MembraneTest, LowSealGivesOneReasonAndMarksRowOne) {
    // A 1e8 seal is low, giving a single reason and a single greyed value label.
    view.onResult({1e8, 1e6, 1e9, 3e-12});
    EXPECT_FALSE(parts.warning->isHidden());
    EXPECT_EQ(parts.warning->text(), header + lowResistance);
    const QList<QLabel*> values = view.findChildren<QLabel*>();
    int marked = 0;
    for (QLabel* label : values) {
        marked += label->styleSheet().contains("rgb(140, 140, 140)") ? 1 : 0;
    }
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(labbookText(view), "Membrane test: Cell attached\nRSeal: 100 M" + ohm + "\nCPipette: 3 pF\n" + header +
                                     lowResistance);
}

TEST_F(MembraneTest, NegativeAndNanShowDashOnResultButNegativeShowsOnReselect) {
    view.onResult({-5e6, 1e6, 1e9, nan});
    EXPECT_EQ(labbookText(view).section('\n', 1, 2), "RSeal: -\nCPipette: -");
    // Leaving the mode and returning redraws from the stored values. The stored negative seal is
    // then shown, while the NaN capacitance still shows a dash.
    parts.mode->setCurrentIndex(1);
    parts.mode->setCurrentIndex(0);
    EXPECT_EQ(labbookText(view).section('\n', 1, 2), "RSeal: -5 M" + ohm + "\nCPipette: -");
}

TEST_F(MembraneTest, CompensationQuestionsUseTheSelectedChannel) {
    parts.channel->setCurrentIndex(2);
    answers.pipetteCompensated = true;
    view.onResult({2e9, 1e6, 1e9, 3e-12});
    EXPECT_EQ(queriedChannel, 2);
    EXPECT_TRUE(parts.warning->text().endsWith("\n- active pipette compensation affects\n  current traces"));
}

TEST_F(MembraneTest, WithoutControlsStatusRangeAndRateAreNoReason) {
    // A view without a controls status finds no range or rate reason. The fixture's view sees the
    // narrowed range at once through its status pointer.
    MembraneTestWidget bare(1);
    Parts p(bare);
    bare.onResult({2e9, 1e6, 1e9, 3e-12});
    EXPECT_TRUE(p.warning->isHidden());
    status.vcCurrentRange = {-2, 2, 1, 2, "A"};
    view.onResult({2e9, 1e6, 1e9, 3e-12});
    EXPECT_FALSE(parts.warning->isHidden());
}

TEST_F(MembraneTest, CompensateFlowThroughTheModes) {
    // Registration lets QSignalSpy keep Measurement arguments.
    qRegisterMetaType<dvkCommLib::Measurement>();
    QSignalSpy pipette(&view, &MembraneTestWidget::compensatePipette);
    QSignalSpy membrane(&view, &MembraneTestWidget::compensateMembrane);
    parts.channel->setCurrentIndex(1);

    view.onResult({2e9, 1e6, 1e9, 3e-12});
    // A press in cell attached sends the channel and the pipette capacitance, then switches to
    // whole cell. The warning then stays shown with no text.
    parts.button->click();
    ASSERT_EQ(pipette.size(), 1);
    EXPECT_EQ(pipette.at(0).at(0).toInt(), 1);
    const auto cp = pipette.at(0).at(1).value<dvkCommLib::Measurement>();
    EXPECT_DOUBLE_EQ(cp.value, 3e-12);
    EXPECT_EQ(cp.prefix, 5);
    EXPECT_EQ(cp.unit, "F");
    EXPECT_EQ(parts.mode->currentIndex(), 1);
    EXPECT_EQ(parts.button->text(), "Compensate membrane");
    EXPECT_FALSE(parts.warning->isHidden());
    EXPECT_EQ(parts.warning->text(), "");

    answers.pipetteCompensated = true;
    // Pipette compensation is now reported on, so this whole-cell result raises no pipette-off
    // reason.
    view.onResult({30e6, 10e6, 20e6, 25e-12});
    EXPECT_EQ(labbookText(view), "Membrane test: Whole cell\nRAccess: 10 M" + ohm + "\nCMembrane: 25 pF\nRMembrane: 20 M" +
                                     ohm);
    // A press in whole cell sends the membrane capacitance and then the access resistance. It
    // moves to compensated values and hides the button and the warning. The lab-book then lists
    // the values that were sent.
    parts.button->click();
    ASSERT_EQ(membrane.size(), 1);
    EXPECT_EQ(membrane.at(0).at(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(membrane.at(0).at(1).value<dvkCommLib::Measurement>().value, 25e-12);
    EXPECT_DOUBLE_EQ(membrane.at(0).at(2).value<dvkCommLib::Measurement>().value, 10e6);
    EXPECT_EQ(parts.mode->currentIndex(), 2);
    EXPECT_TRUE(parts.button->isHidden());
    EXPECT_TRUE(parts.warning->isHidden());
    EXPECT_EQ(labbookText(view), "Membrane test: Compensated values\nCPipette: 3 pF\nCMembrane: 25 pF\nRAccess: 10 M" + ohm);

    // Results in "Compensated values" change no stored value.
    view.onResult({1, 1, 1, 1});
    EXPECT_EQ(labbookText(view), "Membrane test: Compensated values\nCPipette: 3 pF\nCMembrane: 25 pF\nRAccess: 10 M" + ohm);
    parts.button->click();
    EXPECT_EQ(pipette.size(), 1);
    EXPECT_EQ(membrane.size(), 1);
}

TEST_F(MembraneTest, NothingIsSentForNanOrNegativeEstimates) {
    QSignalSpy pipette(&view, &MembraneTestWidget::compensatePipette);
    QSignalSpy membrane(&view, &MembraneTestWidget::compensateMembrane);
    parts.button->click(); // nothing measured yet
    // A negative capacitance is not sent, and the mode stays cell attached.
    view.onResult({2e9, 1e6, 1e9, -3e-12});
    parts.button->click();
    EXPECT_EQ(pipette.size(), 0);
    EXPECT_EQ(parts.mode->currentIndex(), 0);

    parts.mode->setCurrentIndex(1);
    // A NaN access resistance and then a negative capacitance each block sending. The lab-book
    // shows the latest access resistance and a dash for the negative capacitance.
    view.onResult({30e6, nan, 20e6, 25e-12});
    parts.button->click();
    view.onResult({30e6, 10e6, 20e6, -25e-12});
    parts.button->click();
    EXPECT_EQ(membrane.size(), 0);
    EXPECT_EQ(parts.mode->currentIndex(), 1);
    EXPECT_EQ(labbookText(view).section('\n', 0, 3),
              "Membrane test: Whole cell\nRAccess: 10 M" + ohm + "\nCMembrane: -\nRMembrane: 20 M" + ohm);
}

TEST_F(MembraneTest, WholeCellWithPipetteOffMarksAllRows) {
    parts.mode->setCurrentIndex(1);
    // With pipette compensation reported off in whole cell, the pipette-off reason appears and all
    // three value labels turn grey.
    view.onResult({30e6, 10e6, 20e6, 25e-12});
    EXPECT_EQ(parts.warning->text(), header + pipetteOff);
    int marked = 0;
    for (QLabel* label : view.findChildren<QLabel*>()) {
        marked += label->styleSheet().contains("rgb(140, 140, 140)") ? 1 : 0;
    }
    EXPECT_EQ(marked, 3);
    EXPECT_TRUE(labbookText(view).endsWith("\n" + header + pipetteOff));
    // A sound result clears the markings and hides the warning again.
    answers.pipetteCompensated = true;
    view.onResult({30e6, 10e6, 20e6, 25e-12});
    EXPECT_TRUE(parts.warning->isHidden());
    for (QLabel* label : view.findChildren<QLabel*>()) {
        EXPECT_FALSE(label->styleSheet().contains("rgb(140, 140, 140)"));
    }
}

TEST_F(MembraneTest, SetValueOkStyleSheets) {
    QLabel label;
    view.setValueOk(&label, true);
    EXPECT_EQ(label.styleSheet(), "QLabel { background-color : none; color : black }");
    view.setValueOk(&label, false);
    // The grey text colour of the failing style is the marker that other tests count.
    EXPECT_EQ(label.styleSheet(), "QLabel { background-color : rgb(248, 187, 187); color : rgb(140, 140, 140) }");
}

} // namespace

// Results come a few times a second: new values repaint the value labels, they neither
// restyle them nor lay out the view (and with it the main window) again.
TEST_F(MembraneTest, ResultsOfTheSameMarkingNeitherRestyleNorLayOutTheView) {
    struct Restyles : QObject {
        int count = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            // Counts style-change events on any label while the filter sits on the application.
            count += event->type() == QEvent::StyleChange && qobject_cast<QLabel*>(watched) != nullptr ? 1 : 0;
            return false;
        }
    } restyles;
    view.resize(300, 400);
    view.show();
    // A first low-seal result sets the marking before counting starts, so later results with the
    // same marking must not restyle.
    view.onResult({1e8, 1e6, 1e9, 1e-12});
    LayoutRequests requests;
    requests.settle();
    qApp->installEventFilter(&restyles);
    for (int i = 0; i < 20; i++) {
        // i % 9 cycles the seal from 100 to 180 M ohm and the capacitance from 1 to 9 pF. Each
        // pass processes events so that any restyle or layout would show up.
        view.onResult({(10 + i % 9) * 1e7, 1e6, 1e9, (1 + i % 9) * 1e-12});
        QApplication::processEvents();
    }
    qApp->removeEventFilter(&restyles);
    // After settling, none of the loop's results may raise a layout request.
    EXPECT_EQ(requests.layouts, 0);
    EXPECT_EQ(restyles.count, 0);
    // The last pass, i = 19, gives 19 % 9 = 1, so the seal is (10+1)*1e7 = 110 M ohm and the
    // capacitance is 2 pF.
    EXPECT_EQ(labbookText(view).section('\n', 1, 2), "RSeal: 110 M" + ohm + "\nCPipette: 2 pF");
}
