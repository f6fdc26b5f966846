#ifndef PROTOCOLXSINITEM_H
#define PROTOCOLXSINITEM_H

#include "protocolitem.h"

struct EditorItemView;

// One period of a sinusoid of amplitude xAmp around x0; freq in cycles per ms.
class ProtocolXSinItem : public ProtocolItem {
public:
    // From a sine editor item (frequency in Hz), its offset level shifted by the holding
    // offset, the amplitude not.
    ProtocolXSinItem(const EditorItemView& item, double offset, int nextItem);
    // Copies of a sine; the second one with its own link.
    explicit ProtocolXSinItem(const ProtocolItem* source);
    ProtocolXSinItem(const ProtocolItem* source, int nextItem);

    using ProtocolItem::duration;
    double duration(bool force) const override;
    void applyPNScaling(double a, double b, double hold, double leak) override;

    double x0;
    double xAmp;
    double freq;
};

#endif
