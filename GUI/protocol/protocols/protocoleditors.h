/*
 * Declares the editors a protocol creates, one for each pairing of clamp and delivery. Each lists
 * its clamp part before its delivery part, so the holding, range and control columns are built
 * before the items column, and both parts share one ProtocolEditor through virtual inheritance.
 */
#ifndef PROTOCOLEDITORS_H
#define PROTOCOLEDITORS_H

#include "protocoleditorparts.h"

// The four editors a protocol creates, by clamp and delivery. Each adds its items list.

class GapfreeVoltageProtocolEditor : public VoltageProtocolEditor, public GapfreeProtocolEditor {
    Q_OBJECT

public:
    GapfreeVoltageProtocolEditor(dvkCommLib::CommLib* lib, ProtocolWidget* protocol, QString name);
};

class EpisodicVoltageProtocolEditor : public VoltageProtocolEditor, public EpisodicProtocolEditor {
    Q_OBJECT

public:
    EpisodicVoltageProtocolEditor(dvkCommLib::CommLib* lib, ProtocolWidget* protocol, QString name);
};

class GapfreeCurrentProtocolEditor : public CurrentProtocolEditor, public GapfreeProtocolEditor {
    Q_OBJECT

public:
    GapfreeCurrentProtocolEditor(dvkCommLib::CommLib* lib, ProtocolWidget* protocol, QString name);
};

class EpisodicCurrentProtocolEditor : public CurrentProtocolEditor, public EpisodicProtocolEditor {
    Q_OBJECT

public:
    EpisodicCurrentProtocolEditor(dvkCommLib::CommLib* lib, ProtocolWidget* protocol, QString name);
};

#endif
