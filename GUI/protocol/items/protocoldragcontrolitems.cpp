/*
 * Builds the palette rows for the control kinds. Each constructor sets a clamp, which picks the
 * unit letter, and shows its own kind over the control group background.
 */
#include "protocoldragcontrolitems.h"

#include "protocolitemkinds.h"

ProtocolDragVoltageControlItem::ProtocolDragVoltageControlItem(int type) : ProtocolDragControlItem(0, type) {
    showKind(PaletteVoltageControl);
}

// Only the current control passes clamp 2, so its text gets the current unit letter; the other
// four pass clamp 0.
ProtocolDragCurrentControlItem::ProtocolDragCurrentControlItem(int type) : ProtocolDragControlItem(2, type) {
    showKind(PaletteCurrentControl);
}

ProtocolDragTimeControlItem::ProtocolDragTimeControlItem(int type) : ProtocolDragControlItem(0, type) {
    showKind(PaletteTimeControl);
}

ProtocolDragFrequencyControlItem::ProtocolDragFrequencyControlItem(int type) : ProtocolDragControlItem(0, type) {
    showKind(PaletteFrequencyControl);
}

ProtocolDragNaturalNumControlItem::ProtocolDragNaturalNumControlItem(int type) : ProtocolDragControlItem(0, type) {
    showKind(PaletteNaturalNumControl);
}
