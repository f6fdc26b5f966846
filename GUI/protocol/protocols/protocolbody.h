#ifndef PROTOCOLBODY_H
#define PROTOCOLBODY_H

#include <functional>

#include "kryltypes.h"

class KrylManager;
class ProtocolWidget;

// The body of a protocol in a protocol file, from "type" on, as the lists read and write
// it: the protocol keeps it as text until its editor is needed (ProtocolWidget::keepKryl).
// The one place the lists reach it.
bool readProtocolBody(ProtocolWidget* protocol, KrylManager* kryl, KrylStatus_t& status);
bool writeProtocolBody(ProtocolWidget* protocol, KrylManager* kryl, KrylStatus_t& status);

// Another reader and writer in place of the protocols' own, so the list level can be tested
// on its own; an empty one puts the protocols' own back.
struct ProtocolBodyIo {
    std::function<bool(ProtocolWidget*, KrylManager*, KrylStatus_t&)> read;
    std::function<bool(ProtocolWidget*, KrylManager*, KrylStatus_t&)> write;
};
void setProtocolBodyIo(ProtocolBodyIo io);

#endif
