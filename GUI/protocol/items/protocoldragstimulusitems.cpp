#include "protocoldragstimulusitems.h"

#include "protocolitemkinds.h"

ProtocolDragXStepTStepItem::ProtocolDragXStepTStepItem(int clamp, int type) : ProtocolDragStimulusItem(clamp, type) {
    showKind(PaletteVStepTStep);
}

// The base constructor shows the step-and-time-step kind first; this second showKind replaces it,
// so a row shows the kind of its most derived X class.
ProtocolDragXStepItem::ProtocolDragXStepItem(int clamp, int type) : ProtocolDragXStepTStepItem(clamp, type) {
    showKind(PaletteVStep);
}

ProtocolDragXTStepItem::ProtocolDragXTStepItem(int clamp, int type) : ProtocolDragXStepTStepItem(clamp, type) {
    showKind(PaletteVTStep);
}

ProtocolDragXConstItem::ProtocolDragXConstItem(int clamp, int type) : ProtocolDragXStepTStepItem(clamp, type) {
    showKind(PaletteVConst);
}

ProtocolDragXHoldItem::ProtocolDragXHoldItem(int clamp, int type) : ProtocolDragXStepTStepItem(clamp, type) {
    showKind(PaletteVHold);
}

ProtocolDragXRestItem::ProtocolDragXRestItem(int clamp, int type) : ProtocolDragXStepTStepItem(clamp, type) {
    showKind(PaletteVRest);
}

// Ramp and sine derive straight from the stimulus group, so they show their kind after a single
// showKind call.
ProtocolDragXRampItem::ProtocolDragXRampItem(int clamp, int type) : ProtocolDragStimulusItem(clamp, type) {
    showKind(PaletteVRamp);
}

ProtocolDragXSinItem::ProtocolDragXSinItem(int clamp, int type) : ProtocolDragStimulusItem(clamp, type) {
    showKind(PaletteVSin);
}

ProtocolDragVStepTStepItem::ProtocolDragVStepTStepItem(int type) : ProtocolDragXStepTStepItem(0, type) {}

ProtocolDragIStepTStepItem::ProtocolDragIStepTStepItem(int type) : ProtocolDragXStepTStepItem(2, type) {}

ProtocolDragVStepItem::ProtocolDragVStepItem(int type) : ProtocolDragXStepItem(0, type) {}

ProtocolDragIStepItem::ProtocolDragIStepItem(int type) : ProtocolDragXStepItem(2, type) {}

ProtocolDragVTStepItem::ProtocolDragVTStepItem(int type) : ProtocolDragXTStepItem(0, type) {}

ProtocolDragITStepItem::ProtocolDragITStepItem(int type) : ProtocolDragXTStepItem(2, type) {}

ProtocolDragVConstItem::ProtocolDragVConstItem(int type) : ProtocolDragXConstItem(0, type) {}

ProtocolDragIConstItem::ProtocolDragIConstItem(int type) : ProtocolDragXConstItem(2, type) {}

ProtocolDragVHoldItem::ProtocolDragVHoldItem(int type) : ProtocolDragXHoldItem(0, type) {}

ProtocolDragIHoldItem::ProtocolDragIHoldItem(int type) : ProtocolDragXHoldItem(2, type) {}

ProtocolDragVRestItem::ProtocolDragVRestItem(int type) : ProtocolDragXRestItem(0, type) {}

ProtocolDragIRestItem::ProtocolDragIRestItem(int type) : ProtocolDragXRestItem(2, type) {}

ProtocolDragVRampItem::ProtocolDragVRampItem(int type) : ProtocolDragXRampItem(0, type) {}

ProtocolDragIRampItem::ProtocolDragIRampItem(int type) : ProtocolDragXRampItem(2, type) {}

ProtocolDragVSinItem::ProtocolDragVSinItem(int type) : ProtocolDragXSinItem(0, type) {}

ProtocolDragISinItem::ProtocolDragISinItem(int type) : ProtocolDragXSinItem(2, type) {}
