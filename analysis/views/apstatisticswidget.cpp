/*
 * Builds the action potential statistics view and takes in its results: a plot of step traces with
 * two threshold lines, a grid of threshold, step, statistic and percentage controls, and a results
 * table. Each onResult adds one step: its trace, plus curves drawn from statistics computed with
 * the current activation threshold and percentages. A result with pass index 0 first clears the
 * previous run. Curves are kept per step in parallel vectors that the selection code indexes by
 * step. The export, lab-book and fit slots do nothing, and their buttons are hidden.
 */
#include "apstatisticswidget.h"

#include "analysisplot.h"
#include "apviewparts.h"
#include "copyabletable.h"
#include "curve.h"

#include <qwt_plot_marker.h>

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QToolBar>

#include <cmath>

namespace {

const CurveType_t traceCurveType = 0;
const CurveType_t drawingCurveType = 2;

// The curve is attached to the plot but owned by the caller, which must detach and delete it, as
// deleteCurves does.
Curve* makeCurve(CurveType_t type, const QVector<QPointF>& points, AnalysisPlot* plot) {
    auto* curve = new Curve(type, 1.0);
    curve->setSamples(points);
    curve->attach(plot);
    return curve;
}

void deleteCurves(const QVector<Curve*>& curves) {
    for (Curve* curve : curves) {
        curve->detach();
        delete curve;
    }
}

QDoubleSpinBox* makeThresholdBox(double value) {
    auto* box = new QDoubleSpinBox;
    // setValue clamps into the ±100 range, so a threshold outside it shows at the limit.
    box->setRange(-100.0, 100.0);
    box->setSingleStep(1.0);
    box->setDecimals(2);
    box->setValue(value);
    return box;
}

} // namespace

ApStatisticsWidget::ApStatisticsWidget(unsigned int channels, QWidget* parent) :
    AnalysisWidget(parent) {
    analysisTitle = QStringLiteral("Action potential statistics");
    setWindowTitle(analysisTitle);
    setMinimumSize(960, 480);

    // The tool bar shows only with two or more channels, and then holds just the channel selector
    // and its separator; every other action stays hidden.
    const bool severalChannels = channels > 1;
    toolBar->setVisible(severalChannels);
    channelAction->setVisible(severalChannels);
    exportSeparator->setVisible(severalChannels);
    for (QAction* action : {viewDataAction, labbookAction, exportAction, linearFitAction, boltzmannFitAction,
                            gaussianFitAction, viewFormulaeAction, viewFitValuesAction, fitSeparator}) {
        action->setVisible(false);
    }
    addChannels(channels);

    // The plot must exist before buildControls, which places it in the control panel, and before
    // the markers are attached to it.
    plot = makeApPlot();
    buildControls();

    // The starting heights equal the boxes' starting values, 0 and -50, and the box handlers below
    // keep the lines in step with the boxes.
    detectionMarker = makeThresholdLine(QStringLiteral("AP detection"), 0.0, Qt::AlignRight | Qt::AlignTop);
    activationMarker = makeThresholdLine(QStringLiteral("Activation"), -50.0, Qt::AlignRight | Qt::AlignBottom);
    detectionMarker->attach(plot);
    activationMarker->attach(plot);

    connect(stepSelector, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ApStatisticsWidget::onStepSelected);
    connect(statisticSelector, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { onStatisticSelected(index, true); });
    // Moving a threshold only moves its line and replots; the activation value is read when the
    // next result arrives.
    connect(detectionBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this](double v) {
        detectionMarker->setYValue(v);
        plot->replot();
    });
    connect(activationBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this](double v) {
        activationMarker->setYValue(v);
        plot->replot();
    });
    connect(resultsTable, &QTableWidget::cellDoubleClicked, this, &ApStatisticsWidget::onResultsTableDobuleClicked);
}

void ApStatisticsWidget::buildControls() {
    QGridLayout* grid = addControlPanel(mainLayout, plot);
    detectionBox = makeThresholdBox(0.0);
    activationBox = makeThresholdBox(-50.0);
    detectionUnitLabel = new QLabel(QStringLiteral("mV"));
    activationUnitLabel = new QLabel(QStringLiteral("mV"));
    stepSelector = new QComboBox;
    stepSelector->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    statisticSelector = new QComboBox;
    statisticSelector->addItems({QStringLiteral("Freq/T"), QStringLiteral("APD"), QStringLiteral("Slope")});
    statisticSelector->setCurrentIndex(FrequencyStatistic);
    addControlRow(grid, 0, new QLabel(QStringLiteral("AP detection threshold")), detectionBox, detectionUnitLabel);
    addControlRow(grid, 1, new QLabel(QStringLiteral("Activation threshold")), activationBox, activationUnitLabel);
    addControlRow(grid, 2, new QLabel(QStringLiteral("Step selection")), stepSelector, nullptr);
    addControlRow(grid, 3, new QLabel(QStringLiteral("Statistic selection")), statisticSelector, nullptr);

    const struct {
        const char* label;
        int percent;
        double* fraction;
    } rows[] = {{"1st APD percentage", 30, &firstApdFraction},
                {"2nd APD percentage", 70, &secondApdFraction},
                {"Slope from", 10, &slopeFromFraction},
                {"to", 90, &slopeToFraction}};
    // Each box runs from 5 to 95 in steps of 5, and each change writes its fraction as value/100,
    // so 35 stores 0.35. The first two rows belong to APD and the last two to Slope; all start
    // hidden until onStatisticSelected shows their group.
    for (int r = 0; r < 4; ++r) {
        auto* label = new QLabel(QString::fromUtf8(rows[r].label));
        auto* box = new QSpinBox;
        box->setRange(5, 95);
        box->setSingleStep(5);
        box->setValue(rows[r].percent);
        auto* percent = new QLabel(QStringLiteral("%"));
        addControlRow(grid, 4 + r, label, box, percent);
        double* fraction = rows[r].fraction;
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, [fraction](int v) { *fraction = v / 100.0; });
        QVector<QWidget*>& group = r < 2 ? apdPercentageWidgets : slopePercentageWidgets;
        group << label << box << percent;
        for (QWidget* widget : {static_cast<QWidget*>(label), static_cast<QWidget*>(box), static_cast<QWidget*>(percent)}) {
            widget->hide();
        }
    }

    resultsTable = new CopyableTable;
    resultsTable->setRowCount(0);
    resultsTable->setColumnCount(4);
    resultsTable->verticalHeader()->hide();
    resultsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    resultsTable->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    installEventFilter(resultsTable);
    // Row 8 sits under the eight control rows and spans all three columns.
    grid->addWidget(resultsTable, 8, 0, 1, 3);
}

ApStatisticsWidget::~ApStatisticsWidget() {
    clearCurves();
    clearTables();
    // Markers are detached before they are deleted, as the curves are.
    detectionMarker->detach();
    activationMarker->detach();
    delete detectionMarker;
    delete activationMarker;
}

void ApStatisticsWidget::onApThresholdsChanged(double apDetectionTh, double activationTh) {
    // A NaN detection threshold leaves the box as it was.
    if (!std::isnan(apDetectionTh)) {
        detectionBox->setValue(apDetectionTh);
    }
    // Also refuses NaN and minus infinity: neither is a threshold.
    if (activationTh > NoActivationThreshold) {
        activationBox->setValue(activationTh);
    }
}

void ApStatisticsWidget::onResult(ApStatisticsResult_t res) {
    // Pass index 0 starts a new run: curves, tables, steps and the selector are cleared, and the
    // voltage unit goes to the plot and both labels.
    if (res.passIndex == 0) {
        clearCurves();
        clearTables();
        plot->setYUnit(res.voltageUnit);
        detectionUnitLabel->setText(res.voltageUnit);
        activationUnitLabel->setText(res.voltageUnit);
        steps.clear();
    }
    traceCurves.append(makeCurve(traceCurveType, res.trace, plot));
    // Uses the activation box and percentage fractions as they stand now, so later edits affect
    // only later results.
    const ApStepStatistics statistics = apStepStatistics(res, activationBox->value(), slopeFromFraction,
                                                         slopeToFraction, firstApdFraction, secondApdFraction);
    // The step is stored before its selector item is added: the first item added to an empty combo
    // already emits currentIndexChanged, and onStepSelected then needs steps and the curve vectors
    // to hold it.
    addStep(statistics);
    stepSelector->addItem(QStringLiteral("Step %1").arg(res.passIndex + 1));
    // The entry just added; in pass order it is the entry of the pass index.
    stepSelector->setCurrentIndex(stepSelector->count() - 1);
    showOnFirstResult();
}

// Appends one entry to each curve vector and to steps, keeping them indexed alike; slope drawings
// come in pairs, and each odd one is drawn dark green.
void ApStatisticsWidget::addStep(const ApStepStatistics& statistics) {
    frequencyCurves.append(makeCurve(drawingCurveType, statistics.frequencyPoints, plot));
    QVector<Curve*> apds;
    apds.reserve(statistics.apdDrawings.size());
    for (const QVector<QPointF>& drawing : statistics.apdDrawings) {
        apds.append(makeCurve(drawingCurveType, drawing, plot));
    }
    QVector<Curve*> slopes;
    slopes.reserve(statistics.slopeDrawings.size());
    for (int i = 0; i < statistics.slopeDrawings.size(); ++i) {
        Curve* curve = makeCurve(drawingCurveType, statistics.slopeDrawings[i], plot);
        if (i % 2 == 1) {
            curve->setColor(QColor(Qt::darkGreen));
        }
        slopes.append(curve);
    }
    apdCurves.append(apds);
    slopeCurves.append(slopes);
    steps.append(statistics);
}

// The vectors are emptied before the selector, because clearing the combo emits index -1 and the
// handlers that run then must find no deleted curves.
void ApStatisticsWidget::clearCurves() {
    deleteCurves(traceCurves);
    deleteCurves(frequencyCurves);
    for (const QVector<Curve*>& curves : apdCurves) {
        deleteCurves(curves);
    }
    for (const QVector<Curve*>& curves : slopeCurves) {
        deleteCurves(curves);
    }
    traceCurves.clear();
    frequencyCurves.clear();
    apdCurves.clear();
    slopeCurves.clear();
    stepSelector->clear();
}

// Always empty; this view's export button is hidden.
QString ApStatisticsWidget::getCsvData() {
    return QString();
}

void ApStatisticsWidget::onStoreEstimationToLabbook() {}

void ApStatisticsWidget::onLinearFit() {}

void ApStatisticsWidget::onBoltzmannSigmoidFit() {}

void ApStatisticsWidget::onGaussianFit() {}
