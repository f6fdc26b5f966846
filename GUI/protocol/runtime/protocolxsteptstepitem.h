#ifndef PROTOCOLXSTEPTSTEPITEM_H
#define PROTOCOLXSTEPTSTEPITEM_H

#include "protocolitem.h"

struct EditorItemView;

// A level held for a time; both grow by their steps from one sweep (or pass of a run with
// steps) to the next.
class ProtocolXStepTStepItem : public ProtocolItem {
public:
    // From a step-family editor item, its level shifted by the holding offset.
    ProtocolXStepTStepItem(const EditorItemView& item, double offset, int nextItem);
    ProtocolXStepTStepItem(double x0, double xStep, double t0, double tStep, ProtocolItemType_t type, int nextItem,
                           bool visible);
    // Copies of a step-kind item (step, hold or rest); the second one with its own link.
    explicit ProtocolXStepTStepItem(const ProtocolItem* source);
    ProtocolXStepTStepItem(const ProtocolItem* source, int nextItem);

    using ProtocolItem::duration;
    double duration(bool force) const override;
    double duration(int n, bool force) const override;
    double maxDuration(int n, bool force) const override;
    double totalDuration(int n, bool force) const override;
    void applyPNScaling(double a, double b, double hold, double leak) override;

    double x0;
    double xStep;
    double t0;
    double tStep;
};

// A step whose level is absolute: never shifted by the holding offset.
class ProtocolXHoldItem : public ProtocolXStepTStepItem {
public:
    ProtocolXHoldItem(const EditorItemView& item, int nextItem);
};

// The pause that a repeat or P/N item puts after the items it covers; never shown.
class ProtocolXRestItem : public ProtocolXStepTStepItem {
public:
    ProtocolXRestItem(double level, double duration, int nextItem);
};

#endif
