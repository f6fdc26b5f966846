/*
 * Copies runtime items by switching on their type field, so a hold or rest item comes back as the
 * class its type names.
 */
#include "protocolitemcopy.h"

#include "protocolxrampitem.h"
#include "protocolxsinitem.h"
#include "protocolxsteptstepitem.h"

std::shared_ptr<ProtocolItem> copyProtocolItem(const ProtocolItem& source) {
    return copyProtocolItem(source, source.nextItem);
}

// Each copy is built from a pointer to source with the given link; a type outside the three listed
// values falls through to null.
std::shared_ptr<ProtocolItem> copyProtocolItem(const ProtocolItem& source, int nextItem) {
    switch (source.type) {
    case ProtocolItemStep:
        return std::make_shared<ProtocolXStepTStepItem>(&source, nextItem);
    case ProtocolItemRamp:
        return std::make_shared<ProtocolXRampItem>(&source, nextItem);
    case ProtocolItemSin:
        return std::make_shared<ProtocolXSinItem>(&source, nextItem);
    }
    return nullptr;
}
