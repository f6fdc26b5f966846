/*
 * Builds the sinusoid item's offset, amplitude and frequency rows on the stimulus base and writes
 * its row text. Voltage and current sinusoids differ only in clamping modality and in the current
 * one's default amplitude. Offset and amplitude link to the item's own stimulus kind and frequency
 * links to frequency controls. The getters read the values that onSetString prints.
 */
#include "protocoldropxsinitem.h"

#include "protocoldropitemdoubleparam.h"
#include "protocolitemkinds.h"

ProtocolDropXSinItem::ProtocolDropXSinItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager,
                                           double holding, int clampingModality, int typeId)
    : ProtocolDropStimulusItem(lib, ctrlManager, holding, clampingModality, typeId) {
    // Both kinds take their icon from the voltage sinusoid's palette entry.
    setLook(PaletteVSin, unitLetter + QStringLiteral(" sinusoid property panel"));
    const QString u = keyLetter();
    x0Param = addValueRow(2, u + QStringLiteral("0"), QStringLiteral("Offset ") + quantity.toLower(), holding,
                          stimulusRange, SteppedSpinBox::RangeSymmetric, stimulusCtrlType);
    // The default amplitude is derived from holding, so holding 0 gives an offset of 0 and an
    // amplitude of 100.
    xAmpParam = addValueRow(3, u + QStringLiteral("amp"), QStringLiteral("Oscillation amplitude"), holding + 100.0,
                            stimulusRange, SteppedSpinBox::RangeSymmetric, stimulusCtrlType);
    // Frequency starts at 10 within frequencyRange and uses the min-max range type, not the
    // symmetric type of the level rows.
    freqParam = addValueRow(4, QStringLiteral("freq"), QStringLiteral("Oscillation frequency"), 10.0, frequencyRange,
                            SteppedSpinBox::RangeMinMax, ProtocolItemCtrlFrequency);
    x0Edit = x0Param->getEditWidget();
    xAmpEdit = xAmpParam->getEditWidget();
    onSetString();
}

double ProtocolDropXSinItem::getX0() const {
    return x0Param->getValue();
}

double ProtocolDropXSinItem::getXAmp() const {
    return xAmpParam->getValue();
}

double ProtocolDropXSinItem::getFreq() const {
    return freqParam->getValue();
}

ProtocolDropItemDoubleParam* ProtocolDropXSinItem::getX0Param() const {
    return x0Param;
}

ProtocolDropItemDoubleParam* ProtocolDropXSinItem::getXAmpParam() const {
    return xAmpParam;
}

ProtocolDropItemDoubleParam* ProtocolDropXSinItem::getFreqParam() const {
    return freqParam;
}

void ProtocolDropXSinItem::onSetString() {
    const QString format = unitLetter + QStringLiteral("0: %1, ") + unitLetter + QStringLiteral(" amp: %2, freq: %3");
    setText(format.arg(number(getX0()), number(getXAmp()), number(getFreq())));
}

ProtocolDropISinItem::ProtocolDropISinItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager,
                                           double holding, int typeId)
    : ProtocolDropXSinItem(lib, ctrlManager, holding, 2, typeId) {
    // The current sinusoid's amplitude is holding plus one, so holding 0 gives 1. The text is
    // redrawn to show it.
    xAmpParam->setValue(holding + 1.0);
    onSetString();
}
