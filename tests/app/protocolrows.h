#ifndef PROTOCOLROWS_H
#define PROTOCOLROWS_H

// Whether a protocol list's rows refuse starts, as a clamp switch or a guarded flow leaves them.
#include "protocollist.h"
#include "protocolwidget.h"

// Every row of a list that has rows.
inline bool rowsInhibited(ProtocolList* list) {
    for (ProtocolWidget* protocol : list->getProtocols()) {
        if (!protocol->isInhibited()) {
            return false;
        }
    }
    return !list->getProtocols().isEmpty();
}

inline bool noRowInhibited(ProtocolList* list) {
    for (ProtocolWidget* protocol : list->getProtocols()) {
        if (protocol->isInhibited()) {
            return false;
        }
    }
    return true;
}

#endif
