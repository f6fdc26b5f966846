/*
 * Builds the I/V graph item on the shared analysis item: the panel gains an interval-count spin
 * box, and the time-point count follows it at two points per interval. Changes from the box and
 * from a file both go through updateTimePointsNum, which appends or trims time-point rows. It then
 * lets the housekeeping step bring lists, cursors, the box and the row text back in line with the
 * new count.
 */
#include "protocoldropivgraphitem.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include "protocolitemkinds.h"

namespace {

// The kind's look: consumer, palette entry, starting count, pairwise check of time points and the
// panel texts.
const ProtocolDropAnalysisItem::AnalysisKindLook_t ivGraph = {
    ProtocolConsumerIvGraph, PaletteIvGraph, ProtocolDropIvGraphItem::NewItemTimePoints,
    ProtocolDropAnalysisItem::CheckShape_t::Pairwise, "", "I/V graph property panel",
    "Plots an I/V graph of the current and voltage\nvalues sampled within specific intervals.\n\nThe number of "
    "intervals can be modified, and\neach pair of consecutive time point must enclose\none of the intervals in which "
    "I/V samples are collected:\n\ne.g.Time points 1 and 2 must enclose an interval I0."};

constexpr int IntervalsRow = 1;

} // namespace

ProtocolDropIvGraphItem::ProtocolDropIvGraphItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager,
                                                 double holding, int type)
    : ProtocolDropAnalysisItem(lib, ctrlManager, holding, 0, type), intervalsBox(nullptr) {
    defineKind(ivGraph);
}

void ProtocolDropIvGraphItem::initializeWidgets() {
    propertyGrid->addWidget(new QLabel(QStringLiteral("Intervals #")), IntervalsRow, 0, 1, 2, Qt::AlignRight);
    intervalsBox = new QSpinBox;
    intervalsBox->setRange(1, MaxIntervals);
    // For example, a new item's 2 time points show as 1 interval.
    intervalsBox->setValue(timePointsNum / 2);
    propertyGrid->addWidget(intervalsBox, IntervalsRow, 2, 1, 3);
    // The guard stops a second rebuild when housekeeping sets the box to a value that already
    // matches the count.
    connect(intervalsBox, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int intervals) {
        if (2 * intervals != timePointsNum) {
            updateTimePointsNum(2 * intervals);
        }
    });
    ProtocolDropAnalysisItem::initializeWidgets();
}

void ProtocolDropIvGraphItem::updateTimePointsNum(int count) {
    if (count < 0) {
        count = NewItemTimePoints;
    }
    // For example, a count of 20 read from a file becomes 16, which is 8 intervals.
    count = qMin(count, 2 * MaxIntervals);
    const int old = timePointsNum;
    if (count == old) {
        return;
    }
    timePointsNum = count;
    if (count > old) {
        // Time points are numbered from 1; going from 4 to 6 appends numbers 5 and 6.
        for (int number = old + 1; number <= count; ++number) {
            appendTimePoint(number);
        }
    } else {
        // The first count time points stay with their choices.
        removeTimePointsFrom(count);
    }
    updateTimePointsNumHouseKeeping();
}

// Setting the box may change its value, which sets an even count again (a count of 7 ends at
// 6); setting it to the value it holds changes nothing.
void ProtocolDropIvGraphItem::updateTimePointsNumHouseKeeping() {
    removeTimePointsFrom(timePointsNum);
    // One cursor choice per time point; the choices of the points that stay are kept.
    chosenCursors.resize(timePointsNum);
    listCursors();
    intervalsBox->setValue(timePointsNum / 2);
    onSetString();
}
