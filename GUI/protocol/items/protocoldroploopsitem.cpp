/*
 * Sets the look shared by loop items: the loops group colour as the row background and the
 * relative widths of the five property-panel columns.
 */
#include "protocoldroploopsitem.h"

#include <QBrush>
#include <QGridLayout>

#include "protocolitemkinds.h"

ProtocolDropLoopsItem::ProtocolDropLoopsItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager,
                                             double holding, int clamp, int type)
    : ProtocolDropItem(lib, ctrlManager, holding, clamp, type) {
    setBackground(QBrush(protocolGroupColour(ProtocolItemGroup_t::Loops)));
    // Columns share the width as 2:3:1:2:2; the array and the loop bound must both stay at five.
    const int stretches[] = {2, 3, 1, 2, 2};
    for (int column = 0; column < 5; ++column) {
        propertyGrid->setColumnStretch(column, stretches[column]);
    }
}

QString ProtocolDropLoopsItem::getName() {
    return QString();
}
