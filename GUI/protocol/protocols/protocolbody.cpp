#include "protocolbody.h"

#include <type_traits>
#include <utility>

#include "krylmanager.h"
#include "protocolwidget.h"

namespace {

// The protocols' body reader and writer are still being written. Until they exist the lists
// pass over each body, so every list-level behaviour works on well-formed files, and refuse
// a malformed one, and write no body at all, so no file that holds bodies is replaced by one
// without; once ProtocolWidget offers importKryl and exportKryl they are used.
template <class P, class = void>
struct HasBody : std::false_type {};
template <class P>
struct HasBody<P, std::void_t<decltype(std::declval<P&>().importKryl(std::declval<KrylManager*>(),
                                                                     std::declval<KrylStatus_t&>())),
                              decltype(std::declval<P&>().exportKryl(std::declval<KrylManager*>(),
                                                                     std::declval<KrylStatus_t&>()))>>
    : std::true_type {};

template <class P>
bool read(P* protocol, KrylManager* kryl, KrylStatus_t& status) {
    if constexpr (HasBody<P>::value) {
        return protocol->importKryl(kryl, status);
    } else {
        // To the protocol's closing tag, which stays for the list's walk to pass.
        if (kryl->reachSectionEnd(QStringLiteral("protocol"), 1, QString(), status)) {
            status = KrylOk;
            return true;
        }
        status = KrylFormatError;
        return false;
    }
}

template <class P>
bool write(P* protocol, KrylManager* kryl, KrylStatus_t& status) {
    if constexpr (HasBody<P>::value) {
        return protocol->exportKryl(kryl, status);
    } else {
        (void)protocol;
        (void)kryl;
        status = KrylFormatError;
        return false;
    }
}

ProtocolBodyIo& replacement() {
    static ProtocolBodyIo io;
    return io;
}

} // namespace

bool readProtocolBody(ProtocolWidget* protocol, KrylManager* kryl, KrylStatus_t& status) {
    if (replacement().read) {
        return replacement().read(protocol, kryl, status);
    }
    return read(protocol, kryl, status);
}

bool writeProtocolBody(ProtocolWidget* protocol, KrylManager* kryl, KrylStatus_t& status) {
    if (replacement().write) {
        return replacement().write(protocol, kryl, status);
    }
    return write(protocol, kryl, status);
}

void setProtocolBodyIo(ProtocolBodyIo io) {
    replacement() = std::move(io);
}

bool protocolBodyAvailable() {
    return HasBody<ProtocolWidget>::value;
}
