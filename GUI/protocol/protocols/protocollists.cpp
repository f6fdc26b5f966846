/*
 * Adds the two clamp kinds to the shared list. Each constructor passes loadProgramFiles its own
 * section key, so the list's program files are read when it is built. Each pair of factories
 * returns the gap-free or episodic widget for its clamp, and importProtocolAs picks between them
 * while reading.
 */
#include "protocollists.h"

#include "protocolwidgets.h"

VoltageProtocolList::VoltageProtocolList(dvkCommLib::CommLib* lib, ProtocolPropertyDialog* panel,
                                         QWidget* dialogParent)
    : ProtocolList(lib, panel, dialogParent) {
    loadProgramFiles({0, "voltageprotocols"});
}

// The caller owns the returned widget; importProtocolAs keeps it in a unique_ptr until it is
// placed or stored.
ProtocolWidget* VoltageProtocolList::newGapfreeProtocol(QString name) {
    return new GapfreeVoltageProtocolWidget(lib, name, panel);
}

ProtocolWidget* VoltageProtocolList::newEpisodicProtocol(QString name) {
    return new EpisodicVoltageProtocolWidget(lib, name, panel);
}

CurrentProtocolList::CurrentProtocolList(dvkCommLib::CommLib* lib, ProtocolPropertyDialog* panel,
                                         QWidget* dialogParent)
    : ProtocolList(lib, panel, dialogParent) {
    loadProgramFiles({2, "currentprotocols"});
}

ProtocolWidget* CurrentProtocolList::newGapfreeProtocol(QString name) {
    return new GapfreeCurrentProtocolWidget(lib, name, panel);
}

ProtocolWidget* CurrentProtocolList::newEpisodicProtocol(QString name) {
    return new EpisodicCurrentProtocolWidget(lib, name, panel);
}
