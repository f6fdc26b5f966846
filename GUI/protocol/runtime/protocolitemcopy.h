#ifndef PROTOCOLITEMCOPY_H
#define PROTOCOLITEMCOPY_H

#include "protocolitem.h"

// A copy of the item in the class its type names: a hold or rest item comes back as a plain
// step with the same values. Null for a type without a class.
std::shared_ptr<ProtocolItem> copyProtocolItem(const ProtocolItem& source);
// The same with its own link.
std::shared_ptr<ProtocolItem> copyProtocolItem(const ProtocolItem& source, int nextItem);

#endif
