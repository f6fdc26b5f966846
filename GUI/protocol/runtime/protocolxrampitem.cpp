/*
 * Builds ramp items from editor items or from other items, and gives their duration and P/N
 * scaling. A copy from a source that is not a ramp keeps the base item's fields and its given
 * link, but starts both levels and the time at zero.
 */
#include "protocolxrampitem.h"

#include "editoritemview.h"

ProtocolXRampItem::ProtocolXRampItem(const EditorItemView& item, double offset, int nextItem)
    : ProtocolItem(ProtocolItemRamp, nextItem, item.visible), x0(item.x0 + offset), xFinal(item.xFinal + offset),
      t0(item.t0) {}

ProtocolXRampItem::ProtocolXRampItem(const ProtocolItem* source) : ProtocolXRampItem(source, source->nextItem) {}

ProtocolXRampItem::ProtocolXRampItem(const ProtocolItem* source, int nextItem)
    : ProtocolItem(*source), x0(0.0), xFinal(0.0), t0(0.0) {
    this->nextItem = nextItem;
    if (const auto* ramp = dynamic_cast<const ProtocolXRampItem*>(source)) {
        x0 = ramp->x0;
        xFinal = ramp->xFinal;
        t0 = ramp->t0;
    }
}

double ProtocolXRampItem::duration(bool force) const {
    return counts(force) ? t0 : 0.0;
}

// Both ends map alike: shifted from hold, scaled by a/b, then offset by leak; x0 = -60 with hold
// -80, a/b = -1/4 and leak -80 gives -85.
void ProtocolXRampItem::applyPNScaling(double a, double b, double hold, double leak) {
    x0 = (x0 - hold) * a / b + leak;
    xFinal = (xFinal - hold) * a / b + leak;
}
