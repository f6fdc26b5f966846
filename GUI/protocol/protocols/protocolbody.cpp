/*
 * Sends each read or write of a protocol body to the installed replacement when that function is
 * set, and otherwise to the protocol's own keepKryl or exportKryl.
 */
#include "protocolbody.h"

#include <utility>

#include "krylmanager.h"
#include "protocolwidget.h"

namespace {

// Built on first call, so the replacement exists before any read, write or setProtocolBodyIo
// reaches it.
ProtocolBodyIo& replacement() {
    static ProtocolBodyIo io;
    return io;
}

} // namespace

bool readProtocolBody(ProtocolWidget* protocol, KrylManager* kryl, KrylStatus_t& status) {
    // Read and write are checked apart: a replacement with only `read` set still writes through
    // exportKryl.
    if (replacement().read) {
        return replacement().read(protocol, kryl, status);
    }
    return protocol->keepKryl(kryl, status);
}

bool writeProtocolBody(ProtocolWidget* protocol, KrylManager* kryl, KrylStatus_t& status) {
    if (replacement().write) {
        return replacement().write(protocol, kryl, status);
    }
    return protocol->exportKryl(kryl, status);
}

void setProtocolBodyIo(ProtocolBodyIo io) {
    replacement() = std::move(io);
}
