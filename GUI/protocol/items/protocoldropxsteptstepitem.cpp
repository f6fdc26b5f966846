/*
 * Builds the general step item's four rows on the stimulus base and writes its row text. It also
 * provides the helpers that the narrower step kinds use to fix rows and to set current defaults.
 * The level rows link to the item's stimulus kind and the duration rows link to time controls.
 * Each getter reads a row's current value.
 */
#include "protocoldropxsteptstepitem.h"

#include "protocoldropitemdoubleparam.h"
#include "protocolitemkinds.h"

ProtocolDropXStepTStepItem::ProtocolDropXStepTStepItem(dvkCommLib::CommLib* lib,
                                                       ProtocolItemCtrlManager* ctrlManager, double holding,
                                                       int clampingModality, int typeId)
    : ProtocolDropStimulusItem(lib, ctrlManager, holding, clampingModality, typeId) {
    setLook(PaletteVStepTStep, unitLetter + QStringLiteral(" step t step property panel"));
    const QString u = keyLetter();
    // Defaults with holding 0: first level 100, level step 0, first duration 100 and duration step
    // 0. A stepping loop therefore repeats the same pulse until a step is changed.
    x0Param = addValueRow(2, u + QStringLiteral("0"), QStringLiteral("First ") + quantity.toLower(), holding + 100.0,
                          stimulusRange, SteppedSpinBox::RangeSymmetric, stimulusCtrlType);
    xStepParam = addValueRow(3, u + QStringLiteral("step"), quantity + QStringLiteral(" step"), 0.0, stimulusRange,
                             SteppedSpinBox::RangeSymmetric, stimulusCtrlType);
    t0Param = addValueRow(4, QStringLiteral("t0"), QStringLiteral("First duration"), 100.0, timeRange,
                          SteppedSpinBox::RangeMinMax, ProtocolItemCtrlTime);
    // The duration step uses the symmetric range type like the level rows, not the min-max type of
    // the first duration.
    tStepParam = addValueRow(5, QStringLiteral("tstep"), QStringLiteral("Duration step"), 0.0, timeRange,
                             SteppedSpinBox::RangeSymmetric, ProtocolItemCtrlTime);
    x0Edit = x0Param->getEditWidget();
    xStepEdit = xStepParam->getEditWidget();
    onSetString();
}

double ProtocolDropXStepTStepItem::getX0() const {
    return x0Param->getValue();
}

double ProtocolDropXStepTStepItem::getXStep() const {
    return xStepParam->getValue();
}

double ProtocolDropXStepTStepItem::getT0() const {
    return t0Param->getValue();
}

double ProtocolDropXStepTStepItem::getTStep() const {
    return tStepParam->getValue();
}

ProtocolDropItemDoubleParam* ProtocolDropXStepTStepItem::getX0Param() const {
    return x0Param;
}

ProtocolDropItemDoubleParam* ProtocolDropXStepTStepItem::getXStepParam() const {
    return xStepParam;
}

ProtocolDropItemDoubleParam* ProtocolDropXStepTStepItem::getT0Param() const {
    return t0Param;
}

ProtocolDropItemDoubleParam* ProtocolDropXStepTStepItem::getTStepParam() const {
    return tStepParam;
}

void ProtocolDropXStepTStepItem::onSetString() {
    const QString format = unitLetter + QStringLiteral("0: %1, ") + unitLetter +
                           QStringLiteral(" step: %2, t0: %3, t step: %4");
    setText(format.arg(number(getX0()), number(getXStep()), number(getT0()), number(getTStep())));
}

void ProtocolDropXStepTStepItem::hideRow(ProtocolDropItemDoubleParam* param, double value) {
    // The value is set before the row is hidden, so the fixed value still feeds the getters and
    // the row text.
    param->setValue(value);
    param->setVisible(false);
}

void ProtocolDropXStepTStepItem::useCurrentLevelDefault() {
    // Holding 0 gives a first level of 1 instead of 100; the text is redrawn to show it.
    x0Param->setValue(holding + 1.0);
    onSetString();
}
