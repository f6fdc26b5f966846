/*
 * Lets the user set a tracked voltage and applies each analysis result to a current holding
 * control. The spin box holds millivolts from -150 to 150, starting at -70. Its value goes to the
 * analysis through the target function once when the target is set, and again each time an edit
 * finishes. Each result is a change of holding current in picoamperes. onResult reads the control,
 * adds the change through trackedHoldingValue, switches the control on if it is off and writes the
 * new value back. Results do nothing until setIHoldCtrl has supplied a control.
 */
#include "voltagetrackingwidget.h"

#include "estimateparts.h"
#include "holdingcontrolwidget.h"
#include "trackedholding.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const double lowestTrackedVoltage = -150.0;
const double highestTrackedVoltage = 150.0;
const double startTrackedVoltage = -70.0;

} // namespace

VoltageTrackingWidget::VoltageTrackingWidget(unsigned int channels, QWidget* parent) :
    AnalysisWidget(parent) {
    analysisTitle = QStringLiteral("Voltage Tracking");
    setWindowTitle(analysisTitle);

    // With one channel there is nothing to choose, so no tool bar at all.
    toolBar->setVisible(channels > 1);
    channelAction->setVisible(channels > 1);
    for (QAction* action : {viewDataAction, labbookAction, exportAction, exportSeparator, linearFitAction,
                            boltzmannFitAction, gaussianFitAction, viewFormulaeAction, viewFitValuesAction,
                            fitSeparator}) {
        action->setVisible(false);
    }
    addChannels(channels);

    frameEstimateArea(mainFrame);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    trackedVoltageBox = new QDoubleSpinBox;
    trackedVoltageBox->setRange(lowestTrackedVoltage, highestTrackedVoltage);
    trackedVoltageBox->setSingleStep(1.0);
    trackedVoltageBox->setValue(startTrackedVoltage);
    auto* filler = new QWidget;
    filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(new QLabel(QStringLiteral("Tracked voltage")));
    row->addWidget(trackedVoltageBox);
    row->addWidget(new QLabel(QStringLiteral("mV")));
    row->addWidget(filler);
    mainLayout->addLayout(row);

    // Arrow steps and keystrokes are not sent, only the value an edit ends with.
    connect(trackedVoltageBox, &QDoubleSpinBox::editingFinished, this, &VoltageTrackingWidget::sendTrackedVoltage);
}

void VoltageTrackingWidget::setTrackedVoltageTarget(TrackedVoltageTarget target) {
    trackedVoltageTarget = std::move(target);
    // Sent at once, so the analysis tracks the box's value from the start, even before any edit.
    sendTrackedVoltage();
}

void VoltageTrackingWidget::sendTrackedVoltage() {
    if (trackedVoltageTarget) {
        trackedVoltageTarget(trackedVoltageBox->value());
    }
}

void VoltageTrackingWidget::setIHoldCtrl(HoldingControlWidget* control) {
    holdingControl = control;
}

// The change is added to the control's present value, not to a stored one. For example, 200 pA
// shown and a change of 15 gives 215 pA.
void VoltageTrackingWidget::onResult(VoltageTrackingResult_t change) {
    if (holdingControl == nullptr) {
        return;
    }
    dvkCommLib::Measurement held;
    holdingControl->getValue(held);
    const dvkCommLib::Measurement next = trackedHoldingValue(held, change);
    // The control is switched on before the value is written, so the new current goes to an active
    // control.
    if (!holdingControl->isActivated()) {
        holdingControl->activate(true);
    }
    holdingControl->setValue(next);
    showOnFirstResult();
}

QString VoltageTrackingWidget::getCsvData() {
    return QString();
}

void VoltageTrackingWidget::onStoreEstimationToLabbook() {}

void VoltageTrackingWidget::onLinearFit() {}

void VoltageTrackingWidget::onBoltzmannSigmoidFit() {}

void VoltageTrackingWidget::onGaussianFit() {}
