/*
 * Configures the five step kinds on the general step item, which offers a level row x0, its step,
 * a duration t0 and its step. Each constructor sets the icon and title, renames the rows it shows
 * and hides the others with a fixed value. It then builds the row text once, so a new item is
 * labelled before any accept. The onSetString overrides print only the values their kind shows,
 * with unitLetter and quantity taken from the base.
 */
#include "protocoldropstepkinds.h"

#include <QLabel>

#include "protocoldropitemdoubleparam.h"
#include "protocolitemkinds.h"

namespace {

const QString durationLabel = QStringLiteral("Duration");

} // namespace

ProtocolDropXStepItem::ProtocolDropXStepItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager,
                                             double holding, int clampingModality, int typeId)
    : ProtocolDropXStepTStepItem(lib, ctrlManager, holding, clampingModality, typeId) {
    // The title joins unitLetter and the panel name; with unitLetter "V" it reads "V step property
    // panel".
    setLook(PaletteVStep, unitLetter + QStringLiteral(" step property panel"));
    t0Param->setName(durationLabel);
    // The duration's step is hidden at 0, so only the level advances.
    hideRow(tStepParam, 0.0);
    // A virtual call made from the base constructor cannot reach this override, so the text is
    // built here.
    onSetString();
}

void ProtocolDropXStepItem::onSetString() {
    // With unitLetter "V", x0 -80, step 10 and t 50, the text reads "V0: -80, V step: 10, t: 50".
    const QString format = unitLetter + QStringLiteral("0: %1, ") + unitLetter + QStringLiteral(" step: %2, t: %3");
    setText(format.arg(number(getX0()), number(getXStep()), number(getT0())));
}

ProtocolDropXTStepItem::ProtocolDropXTStepItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager,
                                               double holding, int clampingModality, int typeId)
    : ProtocolDropXStepTStepItem(lib, ctrlManager, holding, clampingModality, typeId) {
    setLook(PaletteVTStep, QStringLiteral("t step property panel"));
    x0Param->setName(quantity);
    // The level's step is hidden at 0, so only the duration advances.
    hideRow(xStepParam, 0.0);
    onSetString();
}

void ProtocolDropXTStepItem::onSetString() {
    const QString format = unitLetter + QStringLiteral(": %1, t0: %2, t step: %3");
    setText(format.arg(number(getX0()), number(getT0()), number(getTStep())));
}

ProtocolDropXConstItem::ProtocolDropXConstItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager,
                                               double holding, int clampingModality, int typeId)
    : ProtocolDropXStepTStepItem(lib, ctrlManager, holding, clampingModality, typeId) {
    setLook(PaletteVConst, unitLetter + QStringLiteral(" const panel"));
    x0Param->setName(quantity);
    // Both steps are hidden at 0, so every pass uses the same level and duration.
    hideRow(xStepParam, 0.0);
    t0Param->setName(durationLabel);
    hideRow(tStepParam, 0.0);
    onSetString();
}

void ProtocolDropXConstItem::onSetString() {
    setText((unitLetter + QStringLiteral(": %1, t: %2")).arg(number(getX0()), number(getT0())));
}

ProtocolDropXHoldItem::ProtocolDropXHoldItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager,
                                             double holding, int clampingModality, int typeId)
    : ProtocolDropXStepTStepItem(lib, ctrlManager, holding, clampingModality, typeId) {
    setLook(PaletteVHold, unitLetter + QStringLiteral(" hold property panel"));
    // The level row is hidden and starts at the holding level passed in; onUpdateHold keeps it in
    // step afterwards.
    hideRow(x0Param, holding);
    hideRow(xStepParam, 0.0);
    t0Param->setName(durationLabel);
    hideRow(tStepParam, 0.0);
    onSetString();
}

void ProtocolDropXHoldItem::onSetString() {
    setText(QStringLiteral("t: %1").arg(number(getT0())));
}

// The hidden level is the protocol's holding level; the row text does not show it.
void ProtocolDropXHoldItem::onUpdateHold(double value) {
    ProtocolDropXStepTStepItem::onUpdateHold(value);
    // The hidden level takes the new holding level, since the user has no row for it.
    x0Param->setValue(value);
}

ProtocolDropXRestItem::ProtocolDropXRestItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager,
                                             double holding, int clampingModality, int typeId)
    : ProtocolDropXStepTStepItem(lib, ctrlManager, holding, clampingModality, typeId) {
    setLook(PaletteVRest, QStringLiteral("Rest property panel"));
    x0Param->setName(quantity);
    hideRow(xStepParam, 0.0);
    t0Param->setName(durationLabel);
    hideRow(tStepParam, 0.0);
    // For example, a quantity of "Voltage" reads as "voltage" inside the sentence.
    descriptionLabel->setText(QStringLiteral("Add a rest time at a fixed ") + quantity.toLower() +
                              QStringLiteral(" while not receiving data"));
    descriptionLabel->show();
    // After this call the stimulus item's accept and reject leave the visible-data flag as it is.
    disableReceiveData();
    onSetString();
}

void ProtocolDropXRestItem::onSetString() {
    // Prints the same values as the const kind: the level and the duration.
    setText((unitLetter + QStringLiteral(": %1, t: %2")).arg(number(getX0()), number(getT0())));
}
