// The live current plots follow the current range chosen in the controls: after a range change
// and a run of the shipped "Steps", the episodic plot shows the same physical span in the new
// unit, and the gap-free plot, idle meanwhile, speaks that unit too; on both demos, every range.
#include <QtMath>

#include "commlib.h"
#include "controlsdockwidget.h"
#include "mainwindowaccess.h"
#include "mainwindowfixture.h"
#include "measurement.h"
#include "plottab.h"
#include "protocoldataplot.h"
#include "protocoldockwidget.h"
#include "protocollist.h"
#include "protocolsubplot.h"
#include "protocolwidget.h"

namespace {

class LivePlotUnitTest : public MainWindowTest, public testing::WithParamInterface<const char*> {};

QString unitOf(const dvkCommLib::RangedMeasurement_t& range) {
    return "[" + QString::fromStdString(dvkCommLib::unitPrefixes[range.prefix] + range.unit) + "]";
}

TEST_P(LivePlotUnitTest, CurrentPlotsTakeEveryRangesUnit) {
    auto window = shownWindowOn(GetParam());
    MainWindowAccess access{*window};
    std::vector<dvkCommLib::RangedMeasurement_t> ranges;
    ASSERT_EQ(access.commLib()->getVCCurrentRanges(ranges), dvkCommLib::Success);
    ASSERT_GE(ranges.size(), 2u);
    ProtocolList* voltageList = access.voltageList();
    ProtocolWidget* steps = voltageList->findProtocolByName("Steps");
    ASSERT_NE(steps, nullptr);
    ProtocolDataPlot* plot = access.plotWindow()->getEpisodicSubPlots(true).first()->getPlot();
    ProtocolDataPlot* gapFree = access.plotWindow()->getGapFreeSubPlots(true).first()->getPlot();

    // A run on the first range, each other range once, and back to the first.
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(ranges.size()); i++) {
        order.push_back(i);
    }
    order.push_back(0);
    int previous = 0;
    for (int index : order) {
        SCOPED_TRACE(ranges[index].max);
        const QwtInterval before = plot->axisInterval(QwtPlot::yLeft);
        access.controls()->onRequestCurrentRange(index);
        voltageList->setCurrentItem(steps);
        voltageList->onStartProtocol(false);
        const QString unit = unitOf(ranges[index]);
        EXPECT_TRUE(processUntil([&] { return plot->getYUnit() == unit; }, 20000))
            << plot->getYUnit().toStdString() << " instead of " << unit.toStdString();
        // The same physical span as before the change.
        const double scale = qPow(1000.0, ranges[previous].prefix - ranges[index].prefix);
        const QwtInterval after = plot->axisInterval(QwtPlot::yLeft);
        EXPECT_NEAR(after.minValue(), before.minValue() * scale, 1e-9 * std::fabs(before.minValue() * scale));
        EXPECT_NEAR(after.maxValue(), before.maxValue() * scale, 1e-9 * std::fabs(before.maxValue() * scale));
        voltageList->onStopProtocol();
        // The gap-free plot shown after the run speaks the same unit.
        EXPECT_TRUE(processUntil([&] { return gapFree->getYUnit() == unit; }, 20000))
            << "gap-free " << gapFree->getYUnit().toStdString() << " instead of " << unit.toStdString();
        previous = index;
    }
}

INSTANTIATE_TEST_SUITE_P(EachDemo, LivePlotUnitTest, testing::Values("Dravik Demo", "Dravik4 Demo"));

} // namespace
