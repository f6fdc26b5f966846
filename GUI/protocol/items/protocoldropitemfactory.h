#ifndef PROTOCOLDROPITEMFACTORY_H
#define PROTOCOLDROPITEMFACTORY_H

class ProtocolDropItem;
class ProtocolItemCtrlManager;

namespace dvkCommLib {
class CommLib;
}

// The editable item of an item type id (palette id + 100), built as the section lists build
// it; null for ids without an item. The caller owns the result.
ProtocolDropItem* createProtocolDropItem(int itemType, dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager,
                                         double holding);

// Hold items and the three repeat loops follow the protocol's holding level; P/N does not.
bool protocolItemFollowsHold(int itemType);

#endif
