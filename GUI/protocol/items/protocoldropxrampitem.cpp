/*
 * Builds the ramp item's three rows on the stimulus base and writes its row text. The voltage and
 * current ramps differ only in clamping modality and in the current ramp's default final level.
 * The constructor lays out the rows and keeps the two level edits. It then writes the text once
 * all rows exist; the getters read the current values that onSetString prints.
 */
#include "protocoldropxrampitem.h"

#include "protocoldropitemdoubleparam.h"
#include "protocolitemkinds.h"

ProtocolDropXRampItem::ProtocolDropXRampItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager,
                                             double holding, int clampingModality, int typeId)
    : ProtocolDropStimulusItem(lib, ctrlManager, holding, clampingModality, typeId) {
    // Both ramp kinds take their icon from the voltage ramp's palette entry.
    setLook(PaletteVRamp, unitLetter + QStringLiteral(" ramp property panel"));
    const QString u = keyLetter();
    const QString q = quantity.toLower();
    // Level keys are the unit letter plus "0" and "final". With holding 0 the ramp starts at 0 and
    // ends at 100.
    x0Param = addValueRow(2, u + QStringLiteral("0"), QStringLiteral("Initial ") + q, holding, stimulusRange,
                          SteppedSpinBox::RangeSymmetric, stimulusCtrlType);
    xFinalParam = addValueRow(3, u + QStringLiteral("final"), QStringLiteral("Final ") + q, holding + 100.0,
                              stimulusRange, SteppedSpinBox::RangeSymmetric, stimulusCtrlType);
    t0Param = addValueRow(4, QStringLiteral("t0"), QStringLiteral("Ramp duration"), 100.0, timeRange,
                          SteppedSpinBox::RangeMinMax, ProtocolItemCtrlTime);
    x0Edit = x0Param->getEditWidget();
    xFinalEdit = xFinalParam->getEditWidget();
    // setLook left the row text empty; this fills it now that all three rows exist.
    onSetString();
}

double ProtocolDropXRampItem::getX0() const {
    return x0Param->getValue();
}

double ProtocolDropXRampItem::getXFinal() const {
    return xFinalParam->getValue();
}

double ProtocolDropXRampItem::getT0() const {
    return t0Param->getValue();
}

ProtocolDropItemDoubleParam* ProtocolDropXRampItem::getX0Param() const {
    return x0Param;
}

ProtocolDropItemDoubleParam* ProtocolDropXRampItem::getXFinalParam() const {
    return xFinalParam;
}

ProtocolDropItemDoubleParam* ProtocolDropXRampItem::getT0Param() const {
    return t0Param;
}

void ProtocolDropXRampItem::onSetString() {
    const QString format = unitLetter + QStringLiteral("0: %1, ") + unitLetter + QStringLiteral(" final: %2, t: %3");
    setText(format.arg(number(getX0()), number(getXFinal()), number(getT0())));
}

ProtocolDropIRampItem::ProtocolDropIRampItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager,
                                             double holding, int typeId)
    : ProtocolDropXRampItem(lib, ctrlManager, holding, 2, typeId) {
    // The current ramp ends one unit above holding instead of 100, so holding 0 gives a ramp from
    // 0 to 1. The text is rebuilt to show it.
    xFinalParam->setValue(holding + 1.0);
    onSetString();
}
