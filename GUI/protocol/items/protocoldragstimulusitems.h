#ifndef PROTOCOLDRAGSTIMULUSITEMS_H
#define PROTOCOLDRAGSTIMULUSITEMS_H

#include "protocoldragitem.h"

// Palette rows of the stimulus kinds. Each class shows its own kind, whatever type it carries.

class ProtocolDragXStepTStepItem : public ProtocolDragStimulusItem {
public:
    // Base of the step-like classes and also a kind of its own; each derived class shows its kind
    // over the one this constructor shows.
    ProtocolDragXStepTStepItem(int clamp, int type);
};

class ProtocolDragXStepItem : public ProtocolDragXStepTStepItem {
public:
    ProtocolDragXStepItem(int clamp, int type);
};

class ProtocolDragXTStepItem : public ProtocolDragXStepTStepItem {
public:
    ProtocolDragXTStepItem(int clamp, int type);
};

// Constant, hold and rest share the step-like base, so their rows are built through two showKind
// calls, like step and time step.
class ProtocolDragXConstItem : public ProtocolDragXStepTStepItem {
public:
    ProtocolDragXConstItem(int clamp, int type);
};

class ProtocolDragXHoldItem : public ProtocolDragXStepTStepItem {
public:
    ProtocolDragXHoldItem(int clamp, int type);
};

class ProtocolDragXRestItem : public ProtocolDragXStepTStepItem {
public:
    ProtocolDragXRestItem(int clamp, int type);
};

// Not under the step-like base, so its rows show the ramp kind after a single showKind call.
class ProtocolDragXRampItem : public ProtocolDragStimulusItem {
public:
    ProtocolDragXRampItem(int clamp, int type);
};

class ProtocolDragXSinItem : public ProtocolDragStimulusItem {
public:
    ProtocolDragXSinItem(int clamp, int type);
};

// Voltage (clamp 0) and current (clamp 2) leaves.

class ProtocolDragVStepTStepItem : public ProtocolDragXStepTStepItem {
public:
    explicit ProtocolDragVStepTStepItem(int type);
};

class ProtocolDragIStepTStepItem : public ProtocolDragXStepTStepItem {
public:
    explicit ProtocolDragIStepTStepItem(int type);
};

class ProtocolDragVStepItem : public ProtocolDragXStepItem {
public:
    explicit ProtocolDragVStepItem(int type);
};

class ProtocolDragIStepItem : public ProtocolDragXStepItem {
public:
    explicit ProtocolDragIStepItem(int type);
};

class ProtocolDragVTStepItem : public ProtocolDragXTStepItem {
public:
    explicit ProtocolDragVTStepItem(int type);
};

class ProtocolDragITStepItem : public ProtocolDragXTStepItem {
public:
    explicit ProtocolDragITStepItem(int type);
};

class ProtocolDragVConstItem : public ProtocolDragXConstItem {
public:
    explicit ProtocolDragVConstItem(int type);
};

class ProtocolDragIConstItem : public ProtocolDragXConstItem {
public:
    explicit ProtocolDragIConstItem(int type);
};

class ProtocolDragVHoldItem : public ProtocolDragXHoldItem {
public:
    explicit ProtocolDragVHoldItem(int type);
};

class ProtocolDragIHoldItem : public ProtocolDragXHoldItem {
public:
    explicit ProtocolDragIHoldItem(int type);
};

class ProtocolDragVRestItem : public ProtocolDragXRestItem {
public:
    explicit ProtocolDragVRestItem(int type);
};

class ProtocolDragIRestItem : public ProtocolDragXRestItem {
public:
    explicit ProtocolDragIRestItem(int type);
};

class ProtocolDragVRampItem : public ProtocolDragXRampItem {
public:
    explicit ProtocolDragVRampItem(int type);
};

class ProtocolDragIRampItem : public ProtocolDragXRampItem {
public:
    explicit ProtocolDragIRampItem(int type);
};

class ProtocolDragVSinItem : public ProtocolDragXSinItem {
public:
    explicit ProtocolDragVSinItem(int type);
};

class ProtocolDragISinItem : public ProtocolDragXSinItem {
public:
    explicit ProtocolDragISinItem(int type);
};

#endif
