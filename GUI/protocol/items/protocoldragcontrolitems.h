/*
 * Declares one palette row class for each of the five control kinds, each a
 * ProtocolDragControlItem. Its constructor takes only the row type and fixes both the kind shown
 * and the clamp.
 */
#ifndef PROTOCOLDRAGCONTROLITEMS_H
#define PROTOCOLDRAGCONTROLITEMS_H

#include "protocoldragitem.h"

// Palette rows of the control kinds.

class ProtocolDragVoltageControlItem : public ProtocolDragControlItem {
public:
    explicit ProtocolDragVoltageControlItem(int type);
};

class ProtocolDragCurrentControlItem : public ProtocolDragControlItem {
public:
    // Differs from its siblings only in the clamp its constructor passes.
    explicit ProtocolDragCurrentControlItem(int type);
};

class ProtocolDragTimeControlItem : public ProtocolDragControlItem {
public:
    explicit ProtocolDragTimeControlItem(int type);
};

class ProtocolDragFrequencyControlItem : public ProtocolDragControlItem {
public:
    explicit ProtocolDragFrequencyControlItem(int type);
};

class ProtocolDragNaturalNumControlItem : public ProtocolDragControlItem {
public:
    explicit ProtocolDragNaturalNumControlItem(int type);
};

#endif
