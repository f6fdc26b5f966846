/*
 * A dock widget that shows membrane test estimates in three mode-dependent rows. It keeps the
 * latest estimates per mode and the values last sent for compensation. onResult stores the fields
 * of the current mode, fills the rows, then asks the assessment for reasons and row markings. The
 * compensate button sends the stored estimates, records them as compensated and switches the mode
 * combo. The connected onAnalysisSelected then redraws the rows for the new mode. The controls
 * status and compensation query are optional; without them the assessment skips the reasons that
 * need them.
 */
#include "membranetestwidget.h"

#include "controlsstatus.h"
#include "estimateparts.h"
#include "measurementtext.h"
#include "readoutcell.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include <limits>

namespace {

// Shared by the warning label and the marking of doubtful values.
const QString warningStyle = QStringLiteral("background-color : rgb(248, 187, 187)");

dvkCommLib::Measurement unknown(const char* unit) {
    // A NaN value shows as "-" until a result arrives, and it blocks compensation.
    return {std::numeric_limits<double>::quiet_NaN(), dvkCommLib::UnitPfxNone, unit};
}

} // namespace

MembraneTestWidget::MembraneTestWidget(unsigned int channelCount, QWidget* parent) :
    AnalysisWidget(parent),
    channels(channelCount),
    sealResistance(unknown(ohmUnit)),
    pipetteCapacitance(unknown("F")),
    accessResistance(unknown(ohmUnit)),
    membraneCapacitance(unknown("F")),
    membraneResistance(unknown(ohmUnit)),
    compensatedPipetteCapacitance(unknown("F")),
    compensatedMembraneCapacitance(unknown("F")),
    compensatedAccessResistance(unknown(ohmUnit)) {
    analysisTitle = QStringLiteral("Membrane Test");
    setWindowTitle(analysisTitle);

    toolBar->show();
    // The channel picker appears only when there is more than one channel to choose from.
    channelAction->setVisible(channels > 1);
    exportSeparator->setVisible(channels > 1);
    labbookAction->setVisible(true);
    for (QAction* action : {viewDataAction, exportAction, linearFitAction, boltzmannFitAction, gaussianFitAction,
                            viewFormulaeAction, viewFitValuesAction, fitSeparator}) {
        action->setVisible(false);
    }
    addChannels(channels);

    frameEstimateArea(mainFrame);
    pulses = addPulsesRow(mainLayout);
    modeCombo = new QComboBox;
    modeCombo->addItems({QStringLiteral("Cell attached"), QStringLiteral("Whole cell"),
                         QStringLiteral("Compensated values")});
    mainLayout->addWidget(modeCombo);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(6);
    // These match the cell-attached layout, which is the combo's first entry.
    const QString initialNames[] = {QStringLiteral("RSeal: "), QStringLiteral("CPipette: "), QStringLiteral("-")};
    for (int row = 0; row < 3; ++row) {
        nameLabels[row] = makeEstimateLabel(initialNames[row], Qt::AlignRight);
        valueLabels[row] = makeEstimateLabel(QStringLiteral("-"), Qt::AlignLeft);
        grid->addWidget(nameLabels[row], row, 0);
        grid->addWidget(new ReadoutCell(valueLabels[row]), row, 1);
    }
    mainLayout->addLayout(grid);
    compensateButton = new QPushButton(QStringLiteral("Compensate pipette"));
    mainLayout->addWidget(compensateButton);
    warningLabel = makeWarningLabel("QLabel { " + warningStyle + "; color : red }");
    mainLayout->addWidget(warningLabel);

    connect(modeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MembraneTestWidget::onAnalysisSelected);
    // addItems set the index before the connect, so no signal reached the slot; it is called once
    // by hand. The hide below must follow, because this call shows the warning label.
    onAnalysisSelected(ModeCellAttached);
    connect(compensateButton, &QPushButton::clicked, this, &MembraneTestWidget::onCompensateClicked);
    warningLabel->hide();
}

void MembraneTestWidget::setControlsStatus(ControlsStatus* status) {
    controlsStatus = status;
}

void MembraneTestWidget::setCompensationQuery(CompensationQuery query) {
    compensationQuery = std::move(query);
}

QSpinBox* MembraneTestWidget::pulsesBox() const {
    return pulses;
}

void MembraneTestWidget::setValueOk(QLabel* label, bool ok) {
    const QString sheet =
        ok ? QStringLiteral("QLabel { ") + "background-color : none" + "; " + "color : black" + " }"
           : QStringLiteral("QLabel { ") + warningStyle + "; " + "color : rgb(140, 140, 140)" + " }";
    // Every sheet set repolishes the label, its font and its size: only a new marking is set.
    if (label->styleSheet() != sheet) {
        label->setStyleSheet(sheet);
    }
}

void MembraneTestWidget::showRow(int row, const QString& name, const dvkCommLib::Measurement& value) {
    nameLabels[row]->setText(name);
    valueLabels[row]->setText(measurementText(value));
    nameLabels[row]->show();
    valueLabels[row]->show();
}

// Switching mode shows the stored values of that mode but leaves the row markings as the last
// result set them.
void MembraneTestWidget::onAnalysisSelected(int mode) {
    switch (mode) {
    case ModeCellAttached:
        showRow(0, QStringLiteral("RSeal: "), sealResistance);
        showRow(1, QStringLiteral("CPipette: "), pipetteCapacitance);
        nameLabels[2]->hide();
        valueLabels[2]->hide();
        compensateButton->setText(QStringLiteral("Compensate pipette"));
        compensateButton->show();
        break;
    case ModeWholeCell:
        showRow(0, QStringLiteral("RAccess: "), accessResistance);
        showRow(1, QStringLiteral("CMembrane: "), membraneCapacitance);
        showRow(2, QStringLiteral("RMembrane: "), membraneResistance);
        compensateButton->setText(QStringLiteral("Compensate membrane"));
        compensateButton->show();
        break;
    case ModeCompensatedValues:
        showRow(0, QStringLiteral("CPipette: "), compensatedPipetteCapacitance);
        showRow(1, QStringLiteral("CMembrane: "), compensatedMembraneCapacitance);
        showRow(2, QStringLiteral("RAccess: "), compensatedAccessResistance);
        compensateButton->hide();
        warningLabel->hide();
        return;
    default:
        return;
    }
    // The two estimate modes show an empty warning area, which the next result fills or hides.
    warningLabel->clear();
    warningLabel->show();
}

MembraneTestConditions MembraneTestWidget::conditions() const {
    MembraneTestConditions c;
    if (controlsStatus != nullptr) {
        const dvkCommLib::RangedMeasurement_t& range = controlsStatus->vcCurrentRange;
        // The current range's maximum stands for the range in the limit check.
        c.currentRange = dvkCommLib::Measurement{range.max, range.prefix, range.unit};
        c.samplingRate = controlsStatus->nominalSamplingRate;
    }
    if (compensationQuery) {
        // Asked for the channel chosen now, so changing channels changes the compensation reasons
        // of the next result.
        c.compensations = compensationQuery(channelCombo->currentIndex());
    }
    return c;
}

void MembraneTestWidget::onResult(MembraneTestResult_t res) {
    const int mode = modeCombo->currentIndex();
    // The mode is read when the result arrives. The result's capacitance goes to the pipette field
    // here and to the membrane field in whole-cell mode, and the other mode's stored values stay
    // untouched.
    if (mode == ModeCellAttached) {
        sealResistance.value = res.totalResistance;
        pipetteCapacitance.value = res.membraneCapacitance;
        valueLabels[0]->setText(nonNegativeMeasurementText(sealResistance));
        valueLabels[1]->setText(nonNegativeMeasurementText(pipetteCapacitance));
    } else if (mode == ModeWholeCell) {
        accessResistance.value = res.accessResistance;
        membraneCapacitance.value = res.membraneCapacitance;
        membraneResistance.value = res.membraneResistance;
        valueLabels[0]->setText(nonNegativeMeasurementText(accessResistance));
        valueLabels[1]->setText(nonNegativeMeasurementText(membraneCapacitance));
        valueLabels[2]->setText(nonNegativeMeasurementText(membraneResistance));
    }
    // In compensated-values mode nothing is stored, but this still runs: it unmarks all rows and
    // hides the warning.
    const MembraneTestAssessment assessment = assessMembraneTest(mode, res, conditions());
    for (int row = 0; row < 3; ++row) {
        setValueOk(valueLabels[row], assessment.rowsOk[row]);
    }
    if (assessment.reasons.isEmpty()) {
        warningLabel->clear();
        warningLabel->hide();
    } else {
        warningLabel->setText(membraneTestReasonsHeader + assessment.reasons);
        warningLabel->show();
    }
    showOnFirstResult();
}

void MembraneTestWidget::onCompensateClicked() {
    const int channel = channelCombo->currentIndex();
    // The decision uses the stored estimates of both modes, but only those of the current mode can
    // pass.
    switch (compensateDecision(modeCombo->currentIndex(), pipetteCapacitance, membraneCapacitance, accessResistance)) {
    case CompensatePipette:
        emit compensatePipette(channel, pipetteCapacitance);
        compensatedPipetteCapacitance = pipetteCapacitance;
        // Changing the combo index fires onAnalysisSelected, so the rows switch to the next step's
        // values right away.
        modeCombo->setCurrentIndex(ModeWholeCell);
        break;
    case CompensateMembrane:
        emit compensateMembrane(channel, membraneCapacitance, accessResistance);
        compensatedMembraneCapacitance = membraneCapacitance;
        compensatedAccessResistance = accessResistance;
        modeCombo->setCurrentIndex(ModeCompensatedValues);
        break;
    case CompensateNothing:
        break;
    }
}

void MembraneTestWidget::onStoreEstimationToLabbook() {
    QString text = QStringLiteral("Membrane test: ") + modeCombo->currentText();
    for (int row = 0; row < 3; ++row) {
        // The hidden flag is set explicitly by hide(), so row 2 is left out in cell-attached mode
        // whether or not the dock is visible.
        if (!nameLabels[row]->isHidden()) {
            text += "\n" + nameLabels[row]->text() + valueLabels[row]->text();
        }
    }
    if (!warningLabel->isHidden()) {
        // The warning text already carries the reasons header.
        text += "\n" + warningLabel->text();
    }
    emit estimationPerformed(text);
}

QString MembraneTestWidget::getCsvData() {
    // The export action is hidden in this view, so there is nothing to export.
    return QString();
}

void MembraneTestWidget::onLinearFit() {}

void MembraneTestWidget::onBoltzmannSigmoidFit() {}

void MembraneTestWidget::onGaussianFit() {}
