#ifndef PROTOCOLLISTS_H
#define PROTOCOLLISTS_H

#include "protocollist.h"

// The voltage-clamp protocols: section "voltageprotocols", offset compensation from "vhold0".
class VoltageProtocolList : public ProtocolList {
    Q_OBJECT

public:
    VoltageProtocolList(dvkCommLib::CommLib* lib, ProtocolPropertyDialog* panel, QWidget* dialogParent);

    ProtocolWidget* newGapfreeProtocol(QString name) override;
    ProtocolWidget* newEpisodicProtocol(QString name) override;
};

// The current-clamp protocols: section "currentprotocols", resting potential from "ihold0".
class CurrentProtocolList : public ProtocolList {
    Q_OBJECT

public:
    CurrentProtocolList(dvkCommLib::CommLib* lib, ProtocolPropertyDialog* panel, QWidget* dialogParent);

    ProtocolWidget* newGapfreeProtocol(QString name) override;
    ProtocolWidget* newEpisodicProtocol(QString name) override;
};

#endif
