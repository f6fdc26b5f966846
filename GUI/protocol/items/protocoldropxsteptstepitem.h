#ifndef PROTOCOLDROPXSTEPTSTEPITEM_H
#define PROTOCOLDROPXSTEPTSTEPITEM_H

#include "protocoldropstimulusitem.h"

// The general step: a level and a duration, each with the step it advances by in every
// repetition of a stepping loop. The step, time step, constant, holding and rest kinds are
// this item with rows relabelled, fixed and hidden.
class ProtocolDropXStepTStepItem : public ProtocolDropStimulusItem {
public:
    ProtocolDropXStepTStepItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                               int clampingModality, int typeId);

    double getX0() const;
    double getXStep() const;
    double getT0() const;
    double getTStep() const;
    ProtocolDropItemDoubleParam* getX0Param() const;
    ProtocolDropItemDoubleParam* getXStepParam() const;
    ProtocolDropItemDoubleParam* getT0Param() const;
    ProtocolDropItemDoubleParam* getTStepParam() const;

    void onSetString() override;

protected:
    // A row the kind does not show: fixed at `value` and neither accepted nor written.
    static void hideRow(ProtocolDropItemDoubleParam* param, double value);
    // Current leaves start their level one unit above the holding level.
    void useCurrentLevelDefault();

    ProtocolDropItemDoubleParam* x0Param;
    ProtocolDropItemDoubleParam* xStepParam;
    ProtocolDropItemDoubleParam* t0Param;
    ProtocolDropItemDoubleParam* tStepParam;
    SteppedSpinBox* x0Edit;
    SteppedSpinBox* xStepEdit;
};

class ProtocolDropVStepTStepItem : public ProtocolDropXStepTStepItem {
public:
    ProtocolDropVStepTStepItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                               int typeId)
        : ProtocolDropXStepTStepItem(lib, ctrlManager, holding, 0, typeId) {}
};

class ProtocolDropIStepTStepItem : public ProtocolDropXStepTStepItem {
public:
    ProtocolDropIStepTStepItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                               int typeId)
        : ProtocolDropXStepTStepItem(lib, ctrlManager, holding, 2, typeId) {
        useCurrentLevelDefault();
    }
};

#endif
