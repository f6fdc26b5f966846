/*
 * Declares the ramp item and its voltage and current kinds, which pass clamping modality 0 and 2
 * to the shared constructor.
 */
#ifndef PROTOCOLDROPXRAMPITEM_H
#define PROTOCOLDROPXRAMPITEM_H

#include "protocoldropstimulusitem.h"

// A level changing linearly from an initial to a final value over a duration.
class ProtocolDropXRampItem : public ProtocolDropStimulusItem {
public:
    ProtocolDropXRampItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                          int clampingModality, int typeId);

    double getX0() const;
    double getXFinal() const;
    double getT0() const;
    ProtocolDropItemDoubleParam* getX0Param() const;
    ProtocolDropItemDoubleParam* getXFinalParam() const;
    ProtocolDropItemDoubleParam* getT0Param() const;

    void onSetString() override;

protected:
    // The three parameter rows, in grid rows 2 to 4, are created by the constructor and returned
    // by the getters for the control manager.
    ProtocolDropItemDoubleParam* x0Param;
    ProtocolDropItemDoubleParam* xFinalParam;
    ProtocolDropItemDoubleParam* t0Param;
    // Edit widgets of the two level rows only; the duration row's edit is not kept.
    SteppedSpinBox* x0Edit;
    SteppedSpinBox* xFinalEdit;
};

class ProtocolDropVRampItem : public ProtocolDropXRampItem {
public:
    ProtocolDropVRampItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding, int typeId)
        : ProtocolDropXRampItem(lib, ctrlManager, holding, 0, typeId) {}
};

class ProtocolDropIRampItem : public ProtocolDropXRampItem {
public:
    ProtocolDropIRampItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding, int typeId);
};

#endif
