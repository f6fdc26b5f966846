#include "protocoldragloopitems.h"

#include "protocolitemkinds.h"

ProtocolDragXRepSeqScaledItem::ProtocolDragXRepSeqScaledItem(int clamp, int type) : ProtocolDragLoopsItem(clamp, type) {
    showKind(PaletteVRepSeqScaled);
}

// The base constructor shows the scaled kind first; this call then replaces the icon and text, so
// each subclass ends up showing its own kind.
ProtocolDragXRepSeqItem::ProtocolDragXRepSeqItem(int clamp, int type) : ProtocolDragXRepSeqScaledItem(clamp, type) {
    showKind(PaletteVRepSeq);
}

ProtocolDragXRepSeqWithStepsItem::ProtocolDragXRepSeqWithStepsItem(int clamp, int type)
    : ProtocolDragXRepSeqScaledItem(clamp, type) {
    showKind(PaletteVRepSeqWithSteps);
}

ProtocolDragXInfRepSeqItem::ProtocolDragXInfRepSeqItem(int clamp, int type)
    : ProtocolDragXRepSeqScaledItem(clamp, type) {
    showKind(PaletteVInfRepSeq);
}

// Scaled leaves derive straight from the X scaled class, so they show the scaled kind after a
// single showKind call.
ProtocolDragVRepSeqScaledItem::ProtocolDragVRepSeqScaledItem(int type) : ProtocolDragXRepSeqScaledItem(0, type) {}

ProtocolDragIRepSeqScaledItem::ProtocolDragIRepSeqScaledItem(int type) : ProtocolDragXRepSeqScaledItem(2, type) {}

ProtocolDragVRepSeqItem::ProtocolDragVRepSeqItem(int type) : ProtocolDragXRepSeqItem(0, type) {}

ProtocolDragIRepSeqItem::ProtocolDragIRepSeqItem(int type) : ProtocolDragXRepSeqItem(2, type) {}

ProtocolDragVRepSeqWithStepsItem::ProtocolDragVRepSeqWithStepsItem(int type)
    : ProtocolDragXRepSeqWithStepsItem(0, type) {}

ProtocolDragIRepSeqWithStepsItem::ProtocolDragIRepSeqWithStepsItem(int type)
    : ProtocolDragXRepSeqWithStepsItem(2, type) {}

ProtocolDragVInfRepSeqItem::ProtocolDragVInfRepSeqItem(int type) : ProtocolDragXInfRepSeqItem(0, type) {}

ProtocolDragIInfRepSeqItem::ProtocolDragIInfRepSeqItem(int type) : ProtocolDragXInfRepSeqItem(2, type) {}
