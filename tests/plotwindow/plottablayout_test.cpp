// The plot window's layouts: frames, titles and channel indices per device, the plot-mode
// switch, protocol starts, durations and range estimates.
#include <gtest/gtest.h>

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>

#include "commlib.h"
#include "protocolsubplot.h"
#include "windowrig.h"
#include "qwt_text_label.h"

namespace {

// Title of a plot: the text of its top-left corner label.
QString titleOf(const ProtocolDataPlot* plot) {
    // Returns the first label whose text starts with Current or Voltage. If there is none it
    // returns an empty string, which fails every title comparison.
    for (const QwtTextLabel* label : plot->findChildren<QwtTextLabel*>()) {
        const QString text = label->text().text();
        if (text.startsWith("Current") || text.startsWith("Voltage")) {
            return text;
        }
    }
    return QString();
}

struct GridCell {
    int row;
    int column;
};

// The frame's parent widget must lay out its frames in a QGridLayout.
GridCell cellOf(const ProtocolSubPlot* subPlot) {
    auto* grid = qobject_cast<QGridLayout*>(subPlot->parentWidget()->layout());
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    // indexOf takes a non-const widget, hence the const_cast. The spans are read and then
    // discarded.
    grid->getItemPosition(grid->indexOf(const_cast<ProtocolSubPlot*>(subPlot)), &row, &column, &rowSpan, &columnSpan);
    return {row, column};
}

// One device size: its channel count and the expected grid cell of each frame, in frame order.
struct LayoutCase {
    int channels;
    std::vector<GridCell> cells;
};

class PlotTabLayout : public ::testing::TestWithParam<LayoutCase> {};

// Each layout (gap-free and episodic) and each kind (current and voltage) needs one frame per
// channel, placed as the case gives. A single channel gets a bare title such as "Current". With
// more channels titles are numbered from 1, so frame d = 2 reads "Voltage 3".
TEST_P(PlotTabLayout, FramesFillTwoRowsColumnByColumnWithNumberedTitles) {
    const LayoutCase& c = GetParam();
    WindowRig rig(c.channels, c.channels);
    for (bool episodic : {false, true}) {
        for (bool current : {true, false}) {
            const QVector<ProtocolSubPlot*>& frames =
                episodic ? rig.window->getEpisodicSubPlots(current) : rig.window->getGapFreeSubPlots(current);
            ASSERT_EQ(frames.size(), c.channels);
            for (int d = 0; d < c.channels; d++) {
                const GridCell cell = cellOf(frames[d]);
                EXPECT_EQ(cell.row, c.cells[d].row) << "frame " << d;
                EXPECT_EQ(cell.column, c.cells[d].column) << "frame " << d;
                const QString kind = current ? "Current" : "Voltage";
                EXPECT_EQ(titleOf(frames[d]->getPlot()), c.channels < 2 ? kind : kind + " " + QString::number(d + 1));
                if (!episodic) {
                    EXPECT_EQ(frames[d]->getPlot()->getXUnit(), "[s]");
                }
            }
        }
    }
}

// Frames fill two rows and then move one column right: 4 channels give (0,0),(1,0),(0,1),(1,1).
INSTANTIATE_TEST_SUITE_P(Devices, PlotTabLayout,
                         ::testing::Values(LayoutCase{1, {{0, 0}}},
                                           LayoutCase{4, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
                                           LayoutCase{8, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}}}));

// With 2 voltages and 2 currents, the gap-free list holds the voltages at 0..1 and the currents at
// 2..3.
TEST(PlotTab, ChannelIndicesPutVoltagesFirstAndCurrentsAfterThem) {
    WindowRig rig(2, 2);
    const QVector<ProtocolDataPlot*>& byChannel = rig.window->getGapFreePlotsByChannel();
    ASSERT_EQ(byChannel.size(), 4);
    EXPECT_EQ(byChannel[2], rig.window->getGapFreeSubPlots(true)[0]->getPlot());
    EXPECT_EQ(byChannel[0], rig.window->getGapFreeSubPlots(false)[0]->getPlot());
    // The episodic list holds the currents first.
    EXPECT_EQ(rig.window->getEpisodicPlots()[0], rig.window->getEpisodicSubPlots(true)[0]->getPlot());
    // In the episodic list the two currents come first, so the first voltage is at index 2.
    EXPECT_EQ(rig.window->getEpisodicPlots()[2], rig.window->getEpisodicSubPlots(false)[0]->getPlot());
    // Each gap-free plot carries the consumer's curve of its channel.
    EXPECT_EQ((*rig.gapFree->getCurrentCurves())[1]->plot(), rig.window->getGapFreeSubPlots(true)[1]->getPlot());
    // The consumer's first voltage curve belongs to channel index 0, the first entry of the
    // gap-free list.
    EXPECT_EQ((*rig.gapFree->getVoltageCurves())[0]->plot(), byChannel[0]);
}

// Connects to the demo device and builds the consumers and the window from the channel counts it
// reports. The window must get one plot per channel and unnumbered titles.
TEST(PlotTab, DemoDeviceGivesOneCurrentAndOneVoltagePlot) {
    dvkCommLib::CommLib lib;
    ASSERT_EQ(lib.connect("Dravik Demo"), dvkCommLib::Success);
    unsigned int currents = 0, voltages = 0;
    EXPECT_EQ(lib.getChannelsNumber(currents, voltages), dvkCommLib::Success);
    {
        auto gapFree = std::make_unique<GapFreePlotConsumer>(nullptr, currents, voltages);
        auto episodic = std::make_unique<EpisodicPlotConsumer>(nullptr, currents, voltages);
        auto window = std::make_unique<PlotTab>(&lib, gapFree.get(), episodic.get());
        ASSERT_EQ(window->getGapFreePlotsByChannel().size(), static_cast<int>(currents + voltages));
        EXPECT_EQ(titleOf(window->getGapFreeSubPlots(true)[0]->getPlot()), "Current");
        EXPECT_EQ(titleOf(window->getGapFreeSubPlots(false)[0]->getPlot()), "Voltage");
        // As at a disconnection: the consumers, with their curves, before the window.
        gapFree.reset();
        // Without these resets, reverse declaration order would destroy the window first. Here the
        // window is destroyed at the closing brace, after both consumers are gone.
        episodic.reset();
    }
    (void)lib.disconnect(); // teardown: nothing left to check
}

// The state of the controls after a mode switch. The two trigger fields are true only when the
// button is both visible and enabled.
struct ModeView {
    bool gapFreeShown, episodicShown, trigger, removeTrigger, boxesShown, persistenceShown, persistenceEnabled,
        visibilityEnabled, sweepShotEnabled;
};

ModeView viewOf(const WindowRig& rig) {
    // isVisibleTo judges against the window, so the result does not depend on the window itself
    // being shown.
    return {rig.window->getGapFreeSubPlots(true)[0]->isVisibleTo(rig.window.get()),
            rig.window->getEpisodicSubPlots(true)[0]->isVisibleTo(rig.window.get()),
            rig.button("triggerButton")->isVisibleTo(rig.window.get()) && rig.button("triggerButton")->isEnabled(),
            rig.button("removeTriggerButton")->isVisibleTo(rig.window.get()) &&
                rig.button("removeTriggerButton")->isEnabled(),
            rig.find<QDoubleSpinBox>("xBox")->isVisibleTo(rig.window.get()),
            rig.find<QSpinBox>("persistenceBox")->isVisibleTo(rig.window.get()),
            rig.find<QSpinBox>("persistenceBox")->isEnabled(),
            rig.find<QComboBox>("visibilityCombo")->isEnabled(),
            rig.button("sweepShotButton")->isEnabled()};
}

// Mode 0 shows the gap-free frames, the trigger buttons and the x box. Mode 1 shows the episodic
// frames and an enabled persistence box. In both modes the visibility combo and the sweep-shot
// button stay disabled. The last row switches back to 0.
TEST(PlotTab, ModeSwitchShowsOneLayoutAndItsControls) {
    WindowRig rig(2, 2);
    rig.window->show();
    const struct {
        int mode;
        ModeView view;
    } table[] = {
        {0, {true, false, true, true, true, false, false, false, false}},
        {1, {false, true, false, false, false, true, true, false, false}},
        {0, {true, false, true, true, true, false, false, false, false}},
    };
    // Estimates on both layouts, so the switch has buttons to turn off.
    for (int mode : {0, 1}) {
        rig.window->onPlotModeChanged(mode);
        // This estimate enables the range button of channel 0 on the current layout. Each switch
        // must disable it again, which is checked at the end of every row.
        rig.window->onCurrentRangeEstimated(0, 0.0, 1.0);
    }
    for (const auto& row : table) {
        rig.window->onPlotModeChanged(row.mode);
        const ModeView v = viewOf(rig);
        SCOPED_TRACE(row.mode);
        EXPECT_EQ(rig.window->getPlotMode(), row.mode);
        EXPECT_EQ(v.gapFreeShown, row.view.gapFreeShown);
        EXPECT_EQ(v.episodicShown, row.view.episodicShown);
        EXPECT_EQ(v.trigger, row.view.trigger);
        EXPECT_EQ(v.removeTrigger, row.view.removeTrigger);
        EXPECT_EQ(v.boxesShown, row.view.boxesShown);
        EXPECT_EQ(v.persistenceShown, row.view.persistenceShown);
        EXPECT_EQ(v.persistenceEnabled, row.view.persistenceEnabled);
        EXPECT_EQ(v.visibilityEnabled, row.view.visibilityEnabled);
        EXPECT_EQ(v.sweepShotEnabled, row.view.sweepShotEnabled);
        const QVector<ProtocolSubPlot*>& shown =
            row.mode ? rig.window->getEpisodicSubPlots(true) : rig.window->getGapFreeSubPlots(true);
        EXPECT_FALSE(shown[0]->getEstimatedRangeBtn()->isEnabled());
    }
}

// The lambda records the mode at the moment the visibility list is refilled. A value of 1 shows
// that the layout switched to episodic first.
TEST(PlotTab, StartOfTheOtherTypeSwitchesLayoutsBeforeTheVisibilityList) {
    WindowRig rig(1, 1);
    int modeWhenListRebuilt = -1;
    auto* combo = rig.find<QComboBox>("visibilityCombo");
    QObject::connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged),
                     [&]() { modeWhenListRebuilt = rig.window->getPlotMode(); });
    auto episodic = startedProtocol(ProtocolTypeEpisodic, 5);
    rig.window->onProtocolStarted(1, episodic.get());
    EXPECT_EQ(modeWhenListRebuilt, 1);
    // Five sweeps give six entries, "All sweeps" followed by Sweep 1..5, with the first entry
    // selected.
    ASSERT_EQ(combo->count(), 6);
    EXPECT_EQ(combo->itemText(0), "All sweeps");
    EXPECT_EQ(combo->itemText(5), "Sweep 5");
    EXPECT_EQ(combo->currentIndex(), 0);

    // A start of the same type runs no switch; a gap-free one switches back.
    int switches = 0;
    // Counts index changes of the mode combo, which any layout switch produces.
    QObject::connect(rig.find<QComboBox>("modeCombo"), QOverload<int>::of(&QComboBox::currentIndexChanged),
                     [&]() { switches++; });
    rig.window->onProtocolStarted(2, episodic.get());
    EXPECT_EQ(switches, 0);
    auto gapFree = startedProtocol(ProtocolTypeGapFree);
    rig.window->onProtocolStarted(3, gapFree.get());
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(rig.window->getPlotMode(), 0);

    // A protocol without duration leaves the list as it was.
    auto empty = startedProtocol(ProtocolTypeEpisodic, 2, 0.0);
    // With zero duration the list keeps its six entries instead of being rebuilt for two sweeps.
    rig.window->onProtocolStarted(4, empty.get());
    EXPECT_EQ(combo->count(), 6);
}

// The gap-free plots receive 2.0 before the switch and keep it; the later 0.3 reaches only the
// episodic plots.
TEST(PlotTab, DurationGoesToThePlotsOfThePresentModeOnly) {
    WindowRig rig(1, 1);
    rig.window->setDuration(2.0);
    rig.window->onPlotModeChanged(1);
    rig.window->setDuration(0.3);
    for (ProtocolDataPlot* plot : rig.window->getGapFreePlotsByChannel()) {
        EXPECT_DOUBLE_EQ(plot->axisInterval(QwtPlot::xBottom).maxValue(), 2.0);
    }
    for (ProtocolDataPlot* plot : rig.window->getEpisodicPlots()) {
        EXPECT_DOUBLE_EQ(plot->axisInterval(QwtPlot::xBottom).maxValue(), 0.3);
    }
}

// An estimate of 2e-12..5e-12 given in plain amperes reads 2..5 in the range's unit. Clicking the
// button widens it by a tenth of its span, 0.3, on each side, giving 1.7..5.3 for both the stored
// estimate and the y axis, and then disables the button.
TEST(PlotTab, EstimateInPlainUnitsBecomesTheRangeUnitAndZoomsWithAMargin) {
    WindowRig rig(1, 1);
    rig.window->onCurrentRangeChanged(testRange(1, "A"));
    rig.window->onCurrentRangeEstimated(0, 2e-12, 5e-12);
    ProtocolSubPlot* frame = rig.window->getGapFreeSubPlots(true)[0];
    double lower = 0.0, upper = 0.0;
    frame->getEstimatedRange(lower, upper);
    EXPECT_NEAR(lower, 2.0, 1e-9);
    EXPECT_NEAR(upper, 5.0, 1e-9);
    ASSERT_TRUE(frame->getEstimatedRangeBtn()->isEnabled());
    frame->getEstimatedRangeBtn()->click();
    frame->getEstimatedRange(lower, upper);
    EXPECT_NEAR(lower, 1.7, 1e-9);
    EXPECT_NEAR(upper, 5.3, 1e-9);
    const QwtInterval y = frame->getPlot()->axisInterval(QwtPlot::yLeft);
    EXPECT_NEAR(y.minValue(), 1.7, 1e-9);
    EXPECT_NEAR(y.maxValue(), 5.3, 1e-9);
    EXPECT_FALSE(frame->getEstimatedRangeBtn()->isEnabled());
}

// With one current and one voltage frame, only channel 0 exists, so -1, 1 and 7 must leave both
// buttons disabled.
TEST(PlotTab, EstimateForAChannelBeyondTheFramesIsIgnored) {
    WindowRig rig(1, 1);
    for (int channel : {-1, 1, 7}) {
        rig.window->onCurrentRangeEstimated(channel, 0.0, 1.0);
        rig.window->onVoltageRangeEstimated(channel, 0.0, 1.0);
    }
    EXPECT_FALSE(rig.window->getGapFreeSubPlots(true)[0]->getEstimatedRangeBtn()->isEnabled());
    EXPECT_FALSE(rig.window->getGapFreeSubPlots(false)[0]->getEstimatedRangeBtn()->isEnabled());
}

// A second setPlot leaves the first plot and the four buttons in place. The test deletes the
// rejected plot itself.
TEST(ProtocolSubPlot, KeepsItsFirstPlotAndItsButtons) {
    ProtocolSubPlot frame;
    auto* first = new ProtocolDataPlot(0, nullptr, "", "");
    frame.setPlot(first);
    const int buttons = frame.findChildren<QPushButton*>().size();
    auto* second = new ProtocolDataPlot(1, nullptr, "", "");
    frame.setPlot(second);
    EXPECT_EQ(frame.getPlot(), first);
    EXPECT_EQ(frame.findChildren<QPushButton*>().size(), buttons);
    EXPECT_EQ(buttons, 4);
    delete second;
}

} // namespace
