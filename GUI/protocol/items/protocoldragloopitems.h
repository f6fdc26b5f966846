#ifndef PROTOCOLDRAGLOOPITEMS_H
#define PROTOCOLDRAGLOOPITEMS_H

#include "protocoldragitem.h"

// Palette rows of the loop kinds.

class ProtocolDragXRepSeqScaledItem : public ProtocolDragLoopsItem {
public:
    ProtocolDragXRepSeqScaledItem(int clamp, int type);
};

class ProtocolDragXRepSeqItem : public ProtocolDragXRepSeqScaledItem {
public:
    ProtocolDragXRepSeqItem(int clamp, int type);
};

// Derives from the scaled class, so constructing it shows the scaled kind before its own kind
// replaces it.
class ProtocolDragXRepSeqWithStepsItem : public ProtocolDragXRepSeqScaledItem {
public:
    ProtocolDragXRepSeqWithStepsItem(int clamp, int type);
};

class ProtocolDragXInfRepSeqItem : public ProtocolDragXRepSeqScaledItem {
public:
    ProtocolDragXInfRepSeqItem(int clamp, int type);
};

// Voltage (clamp 0) and current (clamp 2) leaves.

class ProtocolDragVRepSeqScaledItem : public ProtocolDragXRepSeqScaledItem {
public:
    explicit ProtocolDragVRepSeqScaledItem(int type);
};

class ProtocolDragIRepSeqScaledItem : public ProtocolDragXRepSeqScaledItem {
public:
    explicit ProtocolDragIRepSeqScaledItem(int type);
};

class ProtocolDragVRepSeqItem : public ProtocolDragXRepSeqItem {
public:
    explicit ProtocolDragVRepSeqItem(int type);
};

class ProtocolDragIRepSeqItem : public ProtocolDragXRepSeqItem {
public:
    explicit ProtocolDragIRepSeqItem(int type);
};

class ProtocolDragVRepSeqWithStepsItem : public ProtocolDragXRepSeqWithStepsItem {
public:
    explicit ProtocolDragVRepSeqWithStepsItem(int type);
};

class ProtocolDragIRepSeqWithStepsItem : public ProtocolDragXRepSeqWithStepsItem {
public:
    explicit ProtocolDragIRepSeqWithStepsItem(int type);
};

class ProtocolDragVInfRepSeqItem : public ProtocolDragXInfRepSeqItem {
public:
    explicit ProtocolDragVInfRepSeqItem(int type);
};

class ProtocolDragIInfRepSeqItem : public ProtocolDragXInfRepSeqItem {
public:
    explicit ProtocolDragIInfRepSeqItem(int type);
};

#endif
