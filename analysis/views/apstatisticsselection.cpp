// Choosing the step and the statistic shown by the AP statistics view, its results table and
// the zoom onto a table row.
#include "apstatisticswidget.h"

#include "analysisplot.h"
#include "copyabletable.h"
#include "curve.h"

#include <QBrush>
#include <QComboBox>
#include <QLabel>
#include <QTableWidgetItem>

#include <algorithm>
#include <cmath>

namespace {

// Rounds to the nearest whole percent, halves away from zero: 0.3 gives 30 and 0.125 gives 13.
int percent(double fraction) {
    return static_cast<int>(std::lround(fraction * 100.0));
}

} // namespace

// Shows only the chosen step's trace, then reruns the statistic selection with a table reset, so
// the drawings and the table follow the new step.
void ApStatisticsWidget::onStepSelected(int selectedStepIdx) {
    for (int s = 0; s < traceCurves.size(); ++s) {
        traceCurves[s]->setVisible(s == selectedStepIdx);
    }
    onStatisticSelected(statisticSelector->currentIndex(), true);
}

void ApStatisticsWidget::onStatisticSelected(int selectedStatisticsIdx, bool resetTables) {
    if (resetTables) {
        clearTables();
    }
    // After clearCurves empties the step selector the index is -1, and nothing more is drawn or
    // filled.
    const int step = stepSelector->currentIndex();
    if (step < 0 || step >= steps.size()) {
        return;
    }
    // A zoom left over from the previous step or statistic is undone before the new curves show.
    if (!plot->isEmptyZoomStack()) {
        plot->onZoomResetRequest(false);
    }
    setVisibleStatistics(step, selectedStatisticsIdx);
    // An index outside the three statistics, such as -1 from an empty selector, stops here after
    // every drawing has been hidden.
    if (selectedStatisticsIdx < FrequencyStatistic || selectedStatisticsIdx > SlopeStatistic) {
        return;
    }
    for (QWidget* widget : apdPercentageWidgets) {
        widget->setVisible(selectedStatisticsIdx == ApdStatistic);
    }
    for (QWidget* widget : slopePercentageWidgets) {
        widget->setVisible(selectedStatisticsIdx == SlopeStatistic);
    }
    fillTable(step, selectedStatisticsIdx, resetTables);
}

// Columns 0 and 1 take the current step's two lists, and columns 2 and 3 take every step's means,
// read through pointers to members. Periods and APDs are scaled by 1000 to match the ms headers,
// and slopes by 0.001 to match the per-ms headers.
void ApStatisticsWidget::fillTable(int step, int statistic, bool resetTables) {
    // Per statistic: the current step's two lists, the means of every step, and whether values
    // of 0 or less are shown (only frequencies are).
    const ApStepStatistics& current = steps[step];
    const QVector<double>* columns[2] = {&current.frequencies, &current.periods};
    double scale[2] = {1.0, 1000.0};
    double ApStepStatistics::*means[2] = {&ApStepStatistics::meanFrequency, &ApStepStatistics::meanPeriod};
    bool keep[2] = {true, false};
    QString tips[2] = {QStringLiteral("Average frequency of the selected step"),
                       QStringLiteral("Average period of the selected step")};
    if (statistic == ApdStatistic) {
        columns[0] = &current.firstApds;
        columns[1] = &current.secondApds;
        scale[0] = scale[1] = 1000.0;
        means[0] = &ApStepStatistics::meanFirstApd;
        means[1] = &ApStepStatistics::meanSecondApd;
        keep[0] = false;
        tips[0] = QStringLiteral("Average APD%1 of the selected step").arg(percent(firstApdFraction));
        tips[1] = QStringLiteral("Average APD%1 of the selected step").arg(percent(secondApdFraction));
    } else if (statistic == SlopeStatistic) {
        columns[0] = &current.slopes;
        columns[1] = &current.maxSlopes;
        scale[0] = scale[1] = 0.001;
        means[0] = &ApStepStatistics::meanSlope;
        means[1] = &ApStepStatistics::meanMaxSlope;
        keep[0] = false;
        tips[0] = QStringLiteral("Average %1-%2 slope of the selected step")
                      .arg(percent(slopeFromFraction))
                      .arg(percent(slopeToFraction));
        tips[1] = QStringLiteral("Average max slope of the selected step");
    }

    // Rows fit the longer of the two: 12 APs over 3 steps give 12 rows, and 2 APs over 5 steps
    // give 5, so every step mean gets a row.
    resultsTable->setRowCount(std::max(columns[0]->size(), steps.size()));
    // Headers change only on a reset; a refill with the same statistic keeps them.
    if (resetTables) {
        resultsTable->setColumnCount(4);
        resultsTable->setHorizontalHeaderLabels(headerLabels(statistic));
    }
    for (int c = 0; c < 2; ++c) {
        for (int row = 0; row < columns[c]->size(); ++row) {
            setCell(row, c, columns[c]->at(row) * scale[c], keep[c]);
        }
        for (int s = 0; s < steps.size(); ++s) {
            // With Slope, row s gets steps[s].meanSlope times 0.001 in column 2.
            setCell(s, 2 + c, steps[s].*means[c] * scale[c], keep[c]);
        }
        // This item always exists, because the means loop just filled row step, which is below
        // steps.size().
        QTableWidgetItem* selected = resultsTable->item(step, 2 + c);
        selected->setBackground(QBrush(Qt::green, Qt::SolidPattern));
        selected->setToolTip(tips[c]);
    }
    resultsTable->updateGeometry();
}

void ApStatisticsWidget::setCell(int row, int column, double value, bool keepNonPositive) {
    // Six significant digits, so 0.0123456789 shows as 0.0123457; a value of 0 or less with
    // keepNonPositive false leaves the cell empty.
    const QString text = keepNonPositive || value > 0.0 ? QString::number(value, 'g', 6) : QString();
    QTableWidgetItem* item = resultsTable->item(row, column);
    // New items are read-only; an existing item keeps its background and tooltip and changes only
    // its text.
    if (item == nullptr) {
        item = new QTableWidgetItem(text);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        resultsTable->setItem(row, column, item);
    } else {
        item->setText(text);
    }
}

QStringList ApStatisticsWidget::headerLabels(int statistic) const {
    // The unit is the voltage unit that onResult puts on the detection label, so slope headers
    // read like "[mV/ms]".
    const QString unit = detectionUnitLabel->text();
    switch (statistic) {
    case ApdStatistic: {
        const int p1 = percent(firstApdFraction);
        const int p2 = percent(secondApdFraction);
        return {QStringLiteral("Current step\nAPD%1 [ms]").arg(p1), QStringLiteral("Current step\nAPD%1 [ms]").arg(p2),
                QStringLiteral("Steps average\nAPD%1 [ms]").arg(p1), QStringLiteral("Steps average\nAPD%1 [ms]").arg(p2)};
    }
    case SlopeStatistic: {
        const int f1 = percent(slopeFromFraction);
        const int f2 = percent(slopeToFraction);
        return {QStringLiteral("Current step\n%1-%2 slope\n[").arg(f1).arg(f2) + unit + "/ms]",
                QStringLiteral("Current step\nmax slope\n[") + unit + "/ms]",
                QStringLiteral("Steps average\n%1-%2 slope\n[").arg(f1).arg(f2) + unit + "/ms]",
                QStringLiteral("Steps average\nmax slope\n[") + unit + "/ms]"};
    }
    // Frequency and any other index get the frequency and period headers.
    default:
        return {QStringLiteral("Current step\nfrequency\n[Hz]"), QStringLiteral("Current step\nperiod\n[ms]"),
                QStringLiteral("Steps average\nfrequency\n[Hz]"), QStringLiteral("Steps average\nperiod\n[ms]")};
    }
}

// The curve vectors are indexed by step in parallel, with one entry each per result, so the trace
// count also bounds the others; only the selected step's trace and its drawings for the chosen
// statistic stay visible.
void ApStatisticsWidget::setVisibleStatistics(int step, int statistic) {
    for (int s = 0; s < traceCurves.size(); ++s) {
        const bool selected = s == step;
        traceCurves[s]->setVisible(selected);
        frequencyCurves[s]->setVisible(selected && statistic == FrequencyStatistic);
        for (Curve* curve : apdCurves[s]) {
            curve->setVisible(selected && statistic == ApdStatistic);
        }
        for (Curve* curve : slopeCurves[s]) {
            curve->setVisible(selected && statistic == SlopeStatistic);
        }
    }
    plot->replot();
}

void ApStatisticsWidget::clearTables() {
    // Keeps the header labels, which clear() would delete.
    resultsTable->clearContents();
    resultsTable->setRowCount(1);
    resultsTable->setColumnCount(4);
}

// Gives the x range of one table row's drawing and returns false when that row has none, leaving
// start and end untouched.
bool ApStatisticsWidget::rowSpan(int step, int statistic, int row, double& start, double& end) const {
    if (step < 0 || step >= traceCurves.size() || row < 0) {
        return false;
    }
    switch (statistic) {
    case FrequencyStatistic: {
        const Curve* curve = frequencyCurves[step];
        // The frequency curve holds two points per row, so row r spans samples 2r and 2r+1, and 6
        // points serve rows 0 to 2.
        if (row >= static_cast<int>(curve->dataSize()) / 2) {
            return false;
        }
        start = curve->sample(2 * row).x();
        end = curve->sample(2 * row + 1).x();
        return true;
    }
    case ApdStatistic: {
        // One drawing per row; only a drawing with at least nine samples counts, and it spans
        // sample 0 to sample 8.
        if (row >= apdCurves[step].size() || apdCurves[step][row]->dataSize() < 9) {
            return false;
        }
        start = apdCurves[step][row]->sample(0).x();
        end = apdCurves[step][row]->sample(8).x();
        return true;
    }
    case SlopeStatistic: {
        // Two curves per row, at 2r and 2r+1; addStep draws the odd one in dark green.
        if (row >= slopeCurves[step].size() / 2) {
            return false;
        }
        // The triangle or the tangent may be missing (an AP without a rise); the span covers those
        // drawn.
        bool found = false;
        for (const Curve* curve : {slopeCurves[step][2 * row], slopeCurves[step][2 * row + 1]}) {
            if (curve->dataSize() < 2) {
                continue;
            }
            const double first = curve->sample(0).x();
            const double second = curve->sample(1).x();
            // The first usable curve sets the span, and the second can only widen it.
            start = found ? std::min(start, first) : first;
            end = found ? std::max(end, second) : second;
            found = true;
        }
        return found;
    }
    default:
        return false;
    }
}

void ApStatisticsWidget::onResultsTableDobuleClicked(int row, int column) {
    // Only the left half of the columns, the current-step columns 0 and 1 of 4, zooms; double
    // clicks on the means columns do nothing.
    if (column >= resultsTable->columnCount() / 2) {
        return;
    }
    double start = 0.0;
    double end = 0.0;
    if (!rowSpan(stepSelector->currentIndex(), statisticSelector->currentIndex(), row, start, end)) {
        return;
    }
    // Adds 5 % of the span on each side: from 1.0 to 1.2 the margin is 0.01, so the zoom starts at
    // 0.99 with a width of 0.22.
    const double margin = 0.05 * (end - start);
    plot->onHorzZoomInRequest(QRectF(start - margin, 0.0, (end + margin) - (start - margin), 0.0), false);
}
