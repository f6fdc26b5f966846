/*
 * Shows each step's voltage trace as results arrive. Firing steps are drawn in green. Steps that
 * did not fire set the activation threshold to their highest maximum, marked by a red ring and a
 * line, and the sub-threshold current to their highest current at the maximum. A result with pass
 * index 0 starts a new run: it clears the traces, takes the units and resets both values to
 * NoActivationThreshold. The step selector's entry 0 shows all traces, and entry k shows the k-th
 * trace added. Both thresholds are emitted after each result.
 */
#include "apthresholdwidget.h"

#include "analysisplot.h"
#include "curve.h"

#include <qwt_plot_marker.h>
#include <qwt_symbol.h>

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QTextStream>
#include <QToolBar>

namespace {

// Curve type used for every step trace.
const CurveType_t thresholdTraceCurveType = 0;

// Six significant digits for the threshold and current labels.
QString valueText(double value) {
    return QString::number(value, 'g', 6);
}

// Hollow red circle, 10 pixels across, placed at the threshold step's maximum.
QwtPlotMarker* makeThresholdPoint() {
    auto* point = new QwtPlotMarker;
    QPen pen(Qt::red, 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    point->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, QBrush(Qt::NoBrush), pen, QSize(10, 10)));
    return point;
}

} // namespace

ApThresholdWidget::ApThresholdWidget(unsigned int channels, QWidget* parent) :
    AnalysisWidget(parent) {
    analysisTitle = QStringLiteral("Action potential threshold");
    setWindowTitle(analysisTitle);
    setMinimumSize(640, 320);

    toolBar->show();
    // Channel choice is offered only when there is more than one channel.
    channelAction->setVisible(channels > 1);
    exportAction->setVisible(true);
    exportSeparator->setVisible(true);
    // Actions this view does not use stay hidden; their slots are empty.
    for (QAction* action : {viewDataAction, labbookAction, linearFitAction, boltzmannFitAction, gaussianFitAction,
                            viewFormulaeAction, viewFitValuesAction, fitSeparator}) {
        action->setVisible(false);
    }
    addChannels(channels);

    plot = makeApPlot();
    QGridLayout* grid = addControlPanel(mainLayout, plot);
    detectionBox = new QDoubleSpinBox;
    detectionBox->setRange(-100.0, 100.0);
    detectionBox->setSingleStep(1.0);
    detectionBox->setValue(0.0);
    detectionUnitLabel = new QLabel(QStringLiteral("mV"));
    subThresholdCurrentLabel = new QLabel(QStringLiteral("-"));
    currentUnitLabel = new QLabel(QStringLiteral("pA"));
    activationThresholdLabel = new QLabel(QStringLiteral("-"));
    activationUnitLabel = new QLabel(QStringLiteral("mV"));
    stepSelector = new QComboBox;
    stepSelector->addItem(QStringLiteral("All steps"));
    addControlRow(grid, 0, new QLabel(QStringLiteral("AP detection threshold")), detectionBox, detectionUnitLabel);
    addControlRow(grid, 1, new QLabel(QStringLiteral("Sub threshold current")), subThresholdCurrentLabel,
                  currentUnitLabel);
    addControlRow(grid, 2, new QLabel(QStringLiteral("Activation threshold")), activationThresholdLabel,
                  activationUnitLabel);
    addControlRow(grid, 3, new QLabel(QStringLiteral("Step selection")), stepSelector, nullptr);
    // Stretches vertically to push the control rows to the top of the panel.
    auto* spare = new QWidget;
    spare->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    grid->addWidget(spare, 4, 0);

    // The detection line follows the detection box; the activation line moves only when a
    // non-firing step raises the threshold.
    detectionLine = makeThresholdLine(QStringLiteral("AP detection"), 0.0, Qt::AlignRight | Qt::AlignTop);
    activationLine = makeThresholdLine(QStringLiteral("Activation"), -50.0, Qt::AlignRight | Qt::AlignBottom);
    detectionLine->attach(plot);
    activationLine->attach(plot);

    // The detection box also drives the analysis once setConsumer links it.
    connect(detectionBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ApThresholdWidget::onDetectionThresholdChanged);
    connect(stepSelector, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ApThresholdWidget::onStepSelected);
}

// The two lines are detached before they are deleted, so the plot no longer holds them.
ApThresholdWidget::~ApThresholdWidget() {
    clearCurves();
    detectionLine->detach();
    activationLine->detach();
    delete detectionLine;
    delete activationLine;
}

void ApThresholdWidget::onDetectionThresholdChanged(double value) {
    detectionLine->setYValue(value);
    plot->replot();
}

// Leaves the selector with only "All steps", which matches the empty curve list.
void ApThresholdWidget::clearCurves() {
    for (Curve* curve : stepCurves) {
        curve->detach();
        delete curve;
    }
    stepCurves.clear();
    if (thresholdPoint != nullptr) {
        thresholdPoint->detach();
        delete thresholdPoint;
        thresholdPoint = nullptr;
    }
    stepSelector->clear();
    stepSelector->addItem(QStringLiteral("All steps"));
}

void ApThresholdWidget::onResult(ApThresholdResult_t result) {
    // Pass index 0 marks the first step of a run, so the previous run's traces and values are
    // dropped.
    if (result.passIndex == 0) {
        clearCurves();
        plot->setYUnit(result.voltageUnit);
        detectionUnitLabel->setText(result.voltageUnit);
        activationUnitLabel->setText(result.voltageUnit);
        currentUnitLabel->setText(result.currentUnit);
        // The lowest double is smaller than any maximum, so the first non-firing step always sets
        // both values.
        activationThreshold = NoActivationThreshold;
        subThresholdCurrent = NoActivationThreshold;
    }
    // currentIndex is -1 when the combo is empty; the export then uses channel 0.
    resultChannel = qMax(channelCombo->currentIndex(), 0);

    auto* curve = new Curve(thresholdTraceCurveType, 1.0);
    curve->setSamples(result.trace);
    curve->attach(plot);
    stepCurves.append(curve);
    // Curves and selector entries are appended together, so entry i + 1 always shows
    // stepCurves[i].
    stepSelector->addItem(QStringLiteral("Step %1").arg(result.passIndex + 1));

    if (result.detected) {
        curve->setColor(QColor(Qt::green));
    } else {
        takeNonFiringStep(result);
    }
    // Also emitted while no step has stayed below the threshold; the activation value is then
    // NoActivationThreshold.
    emit apThresholdsChanged(detectionBox->value(), activationThreshold);
    plot->replot();
    showOnFirstResult();
}

void ApThresholdWidget::takeNonFiringStep(const ApThresholdResult_t& result) {
    // The ring is created on the first non-firing step and survives until clearCurves.
    if (thresholdPoint == nullptr) {
        thresholdPoint = makeThresholdPoint();
        thresholdPoint->attach(plot);
    }
    // Strictly greater, so on a tie the earlier step keeps the ring.
    if (result.maximum.y() > activationThreshold) {
        activationThreshold = result.maximum.y();
        thresholdPoint->setValue(result.maximum);
        activationLine->setYValue(activationThreshold);
        activationThresholdLabel->setText(valueText(activationThreshold));
        // Stored so that selecting a single step shows the ring only with its own step.
        thresholdStep = result.passIndex;
    }
    // Tracked separately from the threshold, so it can come from a different non-firing step.
    if (result.currentAtMaximum > subThresholdCurrent) {
        subThresholdCurrent = result.currentAtMaximum;
        subThresholdCurrentLabel->setText(valueText(subThresholdCurrent));
    }
}

void ApThresholdWidget::onStepSelected(int index) {
    for (int step = 0; step < stepCurves.size(); ++step) {
        // An index of 0 ("All steps") or -1 (cleared combo) shows every trace.
        stepCurves[step]->setVisible(index <= 0 || step == index - 1);
    }
    if (thresholdPoint != nullptr) {
        thresholdPoint->setVisible(index <= 0 || thresholdStep == index - 1);
    }
    plot->replot();
}

// Three lines: the one-based channel (the same one for current and voltage), a header, then the
// values, which stay the lowest double until a non-firing step arrives.
QString ApThresholdWidget::getCsvData() {
    const QString& s = csvSeparator;
    QString text;
    QTextStream stream(&text);
    stream.setLocale(csvStreamLocale());
    stream << "Current Channel:" << s << resultChannel + 1 << s << "Voltage Channel:" << s << resultChannel + 1 << "\n";
    stream << "Sub-threshold current [" << currentUnitLabel->text() << "]" << s << "Activation threshold "
           << plot->getYUnit() << s << "\n";
    stream << subThresholdCurrent << s << activationThreshold << s << "\n";
    stream.flush();
    return text;
}

void ApThresholdWidget::onStoreEstimationToLabbook() {}

void ApThresholdWidget::onLinearFit() {}

void ApThresholdWidget::onBoltzmannSigmoidFit() {}

void ApThresholdWidget::onGaussianFit() {}
