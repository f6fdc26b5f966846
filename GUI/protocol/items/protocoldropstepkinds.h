#ifndef PROTOCOLDROPSTEPKINDS_H
#define PROTOCOLDROPSTEPKINDS_H

#include "protocoldropxsteptstepitem.h"

// The step kinds built on the general step; each relabels, fixes and hides rows and prints
// its own row text. A voltage leaf passes clamp 0, a current leaf clamp 2.

// A level and its step for one duration.
class ProtocolDropXStepItem : public ProtocolDropXStepTStepItem {
public:
    ProtocolDropXStepItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                          int clampingModality, int typeId);

    // Prints the level, its step and the duration.
    void onSetString() override;
};

class ProtocolDropVStepItem : public ProtocolDropXStepItem {
public:
    ProtocolDropVStepItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding, int typeId)
        : ProtocolDropXStepItem(lib, ctrlManager, holding, 0, typeId) {}
};

class ProtocolDropIStepItem : public ProtocolDropXStepItem {
public:
    ProtocolDropIStepItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding, int typeId)
        : ProtocolDropXStepItem(lib, ctrlManager, holding, 2, typeId) {
        // Runs after the X constructor has finished, including its first onSetString.
        useCurrentLevelDefault();
    }
};

// One level for a duration that advances by its step.
class ProtocolDropXTStepItem : public ProtocolDropXStepTStepItem {
public:
    ProtocolDropXTStepItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                           int clampingModality, int typeId);

    // Prints the level, the duration and the duration's step.
    void onSetString() override;
};

class ProtocolDropVTStepItem : public ProtocolDropXTStepItem {
public:
    ProtocolDropVTStepItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding, int typeId)
        : ProtocolDropXTStepItem(lib, ctrlManager, holding, 0, typeId) {}
};

class ProtocolDropITStepItem : public ProtocolDropXTStepItem {
public:
    ProtocolDropITStepItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding, int typeId)
        : ProtocolDropXTStepItem(lib, ctrlManager, holding, 2, typeId) {
        // Runs after the X constructor has finished, as for the step leaf.
        useCurrentLevelDefault();
    }
};

// One level for one duration.
class ProtocolDropXConstItem : public ProtocolDropXStepTStepItem {
public:
    ProtocolDropXConstItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                           int clampingModality, int typeId);

    // Prints the level and the duration.
    void onSetString() override;
};

class ProtocolDropVConstItem : public ProtocolDropXConstItem {
public:
    ProtocolDropVConstItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding, int typeId)
        : ProtocolDropXConstItem(lib, ctrlManager, holding, 0, typeId) {}
};

class ProtocolDropIConstItem : public ProtocolDropXConstItem {
public:
    ProtocolDropIConstItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding, int typeId)
        : ProtocolDropXConstItem(lib, ctrlManager, holding, 2, typeId) {
        useCurrentLevelDefault();
    }
};

// The holding level for one duration; the hidden level follows the protocol's holding level.
class ProtocolDropXHoldItem : public ProtocolDropXStepTStepItem {
public:
    ProtocolDropXHoldItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                          int clampingModality, int typeId);

    void onSetString() override;
    // Passes the value to the base, then sets the hidden level to it.
    void onUpdateHold(double value) override;
};

class ProtocolDropVHoldItem : public ProtocolDropXHoldItem {
public:
    ProtocolDropVHoldItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding, int typeId)
        : ProtocolDropXHoldItem(lib, ctrlManager, holding, 0, typeId) {}
};

class ProtocolDropIHoldItem : public ProtocolDropXHoldItem {
public:
    // No useCurrentLevelDefault: the level is the hidden holding level.
    ProtocolDropIHoldItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding, int typeId)
        : ProtocolDropXHoldItem(lib, ctrlManager, holding, 2, typeId) {}
};

// A level held while no data is received.
class ProtocolDropXRestItem : public ProtocolDropXStepTStepItem {
public:
    ProtocolDropXRestItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                          int clampingModality, int typeId);

    // Prints the level and the duration, like the const kind.
    void onSetString() override;
};

class ProtocolDropVRestItem : public ProtocolDropXRestItem {
public:
    ProtocolDropVRestItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding, int typeId)
        : ProtocolDropXRestItem(lib, ctrlManager, holding, 0, typeId) {}
};

class ProtocolDropIRestItem : public ProtocolDropXRestItem {
public:
    ProtocolDropIRestItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding, int typeId)
        : ProtocolDropXRestItem(lib, ctrlManager, holding, 2, typeId) {
        // Runs after the X constructor, which has already disabled data reception.
        useCurrentLevelDefault();
    }
};

#endif
