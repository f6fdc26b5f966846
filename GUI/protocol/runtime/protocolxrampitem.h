#ifndef PROTOCOLXRAMPITEM_H
#define PROTOCOLXRAMPITEM_H

#include "protocolitem.h"

struct EditorItemView;

// A linear change of level from x0 to xFinal over t0.
class ProtocolXRampItem : public ProtocolItem {
public:
    // From a ramp editor item, both ends shifted by the holding offset.
    ProtocolXRampItem(const EditorItemView& item, double offset, int nextItem);
    // Copies of a ramp; the second one with its own link.
    explicit ProtocolXRampItem(const ProtocolItem* source);
    ProtocolXRampItem(const ProtocolItem* source, int nextItem);

    using ProtocolItem::duration;
    double duration(bool force) const override;
    void applyPNScaling(double a, double b, double hold, double leak) override;

    double x0;
    double xFinal;
    double t0;
};

#endif
