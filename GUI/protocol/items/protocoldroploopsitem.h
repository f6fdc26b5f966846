#ifndef PROTOCOLDROPLOOPSITEM_H
#define PROTOCOLDROPLOOPSITEM_H

#include "protocoldropitem.h"

// Base of the items that repeat the stimulus items placed before them: the loops' row colour
// and panel columns. Loops have no name and hold no data of their own.
class ProtocolDropLoopsItem : public ProtocolDropItem {
public:
    ProtocolDropLoopsItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding, int clamp,
                          int type);

    QString getName() override;
};

#endif
