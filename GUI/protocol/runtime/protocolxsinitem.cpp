/*
 * Builds one-period sine items from editor items or from copies of other items; P/N scaling shifts
 * and scales the offset level but only scales the amplitude.
 */
#include "protocolxsinitem.h"

#include "editoritemview.h"

// Hz over 1000 gives cycles per ms, so 50 Hz becomes 0.05 and duration() answers a 20 ms period.
ProtocolXSinItem::ProtocolXSinItem(const EditorItemView& item, double offset, int nextItem)
    : ProtocolItem(ProtocolItemSin, nextItem, item.visible), x0(item.x0 + offset), xAmp(item.xAmp),
      freq(item.freq / 1000.0) {}

ProtocolXSinItem::ProtocolXSinItem(const ProtocolItem* source) : ProtocolXSinItem(source, source->nextItem) {}

ProtocolXSinItem::ProtocolXSinItem(const ProtocolItem* source, int nextItem)
    : ProtocolItem(*source), x0(0.0), xAmp(0.0), freq(0.0) {
    this->nextItem = nextItem;
    if (const auto* sine = dynamic_cast<const ProtocolXSinItem*>(source)) {
        x0 = sine->x0;
        xAmp = sine->xAmp;
        freq = sine->freq;
    }
}

double ProtocolXSinItem::duration(bool force) const {
    return counts(force) ? 1.0 / freq : 0.0;
}

void ProtocolXSinItem::applyPNScaling(double a, double b, double hold, double leak) {
    x0 = (x0 - hold) * a / b + leak;
    xAmp = a * xAmp / b;
}
