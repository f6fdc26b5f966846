/*
 * Shows the total resistance estimated from test pulses in one readout cell, with a pulse-count
 * spin box above it and a warning label below. The constructor keeps only the channel choice in
 * the tool bar, and shows it only when there are several channels. onResult writes each value into
 * the measurement held in totalResistance, so the prefix and unit set at construction stay the
 * same for every result. It then clears any warning and shows the view. Export, lab book and fits
 * do nothing here.
 */
#include "resistanceestimationwidget.h"

#include "estimateparts.h"
#include "measurementtext.h"
#include "readoutcell.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include <limits>

// The value starts as NaN, with no prefix and the ohm unit, while the label shows "-" until a
// result arrives.
ResistanceEstimationWidget::ResistanceEstimationWidget(unsigned int channels, QWidget* parent) :
    AnalysisWidget(parent),
    totalResistance{std::numeric_limits<double>::quiet_NaN(), dvkCommLib::UnitPfxNone, ohmUnit} {
    analysisTitle = QStringLiteral("Resistance Estimation");
    setWindowTitle(analysisTitle);

    // With one channel there is nothing to choose, so no tool bar at all.
    toolBar->setVisible(channels > 1);
    channelAction->setVisible(channels > 1);
    exportSeparator->setVisible(channels > 1);
    for (QAction* action : {viewDataAction, labbookAction, exportAction, linearFitAction, boltzmannFitAction,
                            gaussianFitAction, viewFormulaeAction, viewFitValuesAction, fitSeparator}) {
        action->setVisible(false);
    }
    addChannels(channels);

    frameEstimateArea(mainFrame);
    pulses = addPulsesRow(mainLayout);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(6);
    nameLabel = makeEstimateLabel(QStringLiteral("RTot: "), Qt::AlignRight);
    valueLabel = makeEstimateLabel(QStringLiteral("-"), Qt::AlignLeft);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(new ReadoutCell(valueLabel), 0, 1);
    mainLayout->addLayout(grid);
    warningLabel = makeWarningLabel(QStringLiteral("color: red"));
    mainLayout->addWidget(warningLabel);
}

QSpinBox* ResistanceEstimationWidget::pulsesBox() const {
    return pulses;
}

// Only the value is replaced, so a result is always read as ohms with no prefix.
void ResistanceEstimationWidget::onResult(ResistanceEstimationResult_t r) {
    totalResistance.value = r;
    valueLabel->setText(measurementText(totalResistance));
    // Clearing an empty label would still lay the view out again.
    if (!warningLabel->text().isEmpty()) {
        warningLabel->clear();
    }
    showOnFirstResult();
}

QString ResistanceEstimationWidget::getCsvData() {
    return QString();
}

void ResistanceEstimationWidget::onStoreEstimationToLabbook() {}

void ResistanceEstimationWidget::onLinearFit() {}

void ResistanceEstimationWidget::onBoltzmannSigmoidFit() {}

void ResistanceEstimationWidget::onGaussianFit() {}
