/*
 * Declares the sinusoid item and its voltage and current kinds, which pass clamping modality 0 and
 * 2 to the shared constructor.
 */
#ifndef PROTOCOLDROPXSINITEM_H
#define PROTOCOLDROPXSINITEM_H

#include "protocoldropstimulusitem.h"

// A level oscillating around an offset with an amplitude and a frequency.
class ProtocolDropXSinItem : public ProtocolDropStimulusItem {
public:
    ProtocolDropXSinItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                         int clampingModality, int typeId);

    double getX0() const;
    double getXAmp() const;
    double getFreq() const;
    ProtocolDropItemDoubleParam* getX0Param() const;
    ProtocolDropItemDoubleParam* getXAmpParam() const;
    ProtocolDropItemDoubleParam* getFreqParam() const;

    void onSetString() override;

protected:
    // The offset, amplitude and frequency rows sit in grid rows 2 to 4. The getters expose them so
    // the control manager can unlink them.
    ProtocolDropItemDoubleParam* x0Param;
    ProtocolDropItemDoubleParam* xAmpParam;
    ProtocolDropItemDoubleParam* freqParam;
    // Edits of the two level rows only; the frequency edit is not kept.
    SteppedSpinBox* x0Edit;
    SteppedSpinBox* xAmpEdit;
};

class ProtocolDropVSinItem : public ProtocolDropXSinItem {
public:
    ProtocolDropVSinItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding, int typeId)
        : ProtocolDropXSinItem(lib, ctrlManager, holding, 0, typeId) {}
};

class ProtocolDropISinItem : public ProtocolDropXSinItem {
public:
    ProtocolDropISinItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding, int typeId);
};

#endif
