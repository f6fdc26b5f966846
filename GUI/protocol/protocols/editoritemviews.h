#ifndef EDITORITEMVIEWS_H
#define EDITORITEMVIEWS_H

#include <QVector>

#include "editoritemview.h"

class ProtocolDropItem;

// What the interpretation needs of an editor item, read through the item's getters: the type
// id, "Receive Data" and the values of its family. Fields of other families stay at their
// defaults; an item of an unexpected class gives its type id alone.
EditorItemView editorItemView(ProtocolDropItem* item);
// One view per item, in list order; null items are left out.
QVector<EditorItemView> editorItemViews(const QVector<ProtocolDropItem*>& items);

#endif
